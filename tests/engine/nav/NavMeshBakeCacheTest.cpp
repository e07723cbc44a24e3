// Navigation bakes kept on disk: a good file is used in place of a bake, and a file that is
// damaged, cut short, of another version or of another input is baked over, never trusted.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeCache.h"

using namespace sf;

namespace {

using Bytes = std::vector<unsigned char>;
// Parse depends on this layout: key size at byte 32, tile size at 36, polygon count at 40, then
// the key from byte 48 and the tile right behind it.
constexpr std::size_t kHeaderBytes = 48;  // the file's header, before the key

const NavMeshFloor kFloor{{0, 0, 0}, {20, 20}};
const NavMeshObstacle kWall{{0, 1, 0}, {12, 2, 1}, 0};
// This level has to bake to a polygon count other than the wall's, because the first test tells
// the two tiles apart by that number alone.
const NavMeshObstacle kPillars[] = {{{-5, 1, 3}, {2, 2, 2}, 0}, {{5, 1, -3}, {2, 2, 2}, 30}};

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies the four bytes out instead of casting, since an offset into a byte vector need not be
// aligned. The value is read in the machine's own byte order, and the caller makes sure that at +
// 4 lies within the bytes.
uint32_t U32At(const Bytes& b, std::size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

/// The parts of a kept file: its key (the bake input) and its tile.
struct KeptFile {
    Bytes bytes, key, tile;
    int polygons = 0;
};

// A missing file or one shorter than the header comes back with an empty key and tile and 0
// polygons. The two sizes in the header are used as they stand, so beyond that length check it
// expects a whole file.
KeptFile Parse(const std::string& path) {
    KeptFile f;
    f.bytes = ReadAll(path);
    if (f.bytes.size() < kHeaderBytes) return f;
    const uint32_t keySize = U32At(f.bytes, 32), tileSize = U32At(f.bytes, 36);
    std::memcpy(&f.polygons, f.bytes.data() + 40, 4);
    f.key.assign(f.bytes.begin() + kHeaderBytes, f.bytes.begin() + kHeaderBytes + keySize);
    f.tile.assign(f.bytes.begin() + kHeaderBytes + keySize, f.bytes.begin() + kHeaderBytes + keySize + tileSize);
    return f;
}

/// Where a tile's first polygon starts: after its header and its vertices.
std::size_t PolyOffset(const Bytes& tile) {
    dtMeshHeader h{};
    std::memcpy(&h, tile.data(), sizeof h);
    // Detour rounds the header up to a multiple of 4 bytes and stores a vertex as three floats, 12
    // bytes. With 10 vertices the first polygon starts 120 bytes after the rounded header.
    return (sizeof(dtMeshHeader) + 3) / 4 * 4 + static_cast<std::size_t>(h.vertCount) * 12;
}

class NavMeshBakeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/stackfort-navcache-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        _dir = dir;
        NavMeshBakeCache::SetFolder(_dir + "/navcache");
        // The memory cache outlives a single test, so a bake left by an earlier one could answer
        // here without the disk being touched.
        NavMesh::ClearBakeCache();
    }
    void TearDown() override {
        // The folder is set for the whole process, so it is unset before the directory goes and
        // later tests do not write into it.
        NavMeshBakeCache::SetFolder({});
        NavMesh::ClearBakeCache();
        // With an error code remove_all reports a failure instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    /// Bakes the wall level afresh (nothing kept in memory) and returns its kept file's path.
    std::string BakeWall(int& polygons) {
        NavMesh::ClearBakeCache();
        const auto mesh = NavMesh::Bake(kFloor, std::span(&kWall, 1));
        // A failed bake gives -1, which no real polygon count equals. The path stays empty when no
        // .bin file turned up. With several .bin files the one listed last would win, so this is
        // called while the wall's is the only one.
        polygons = mesh ? mesh->polygonCount() : -1;
        std::string path;
        for (const auto& e : std::filesystem::directory_iterator(_dir + "/navcache"))
            if (e.path().extension() == ".bin") path = e.path().string();
        return path;
    }

    /// The kept file that is not `path`.
    std::string OtherFile(const std::string& path) const {
        // Takes any entry whatever its extension, so after a single bake it would also find a
        // leftover temporary file, and after a second level is baked it finds that level's file.
        // Directory order is unspecified, so the answer is definite only with at most one other
        // entry.
        for (const auto& e : std::filesystem::directory_iterator(_dir + "/navcache"))
            if (e.path().string() != path) return e.path().string();
        return {};
    }

    std::string _dir;
};

TEST_F(NavMeshBakeCacheTest, ABakeIsKeptAndALaterRunUsesTheKeptTile) {
    int polygons = 0;
    const std::string path = BakeWall(polygons);
    ASSERT_FALSE(path.empty()) << "the bake was written";
    KeptFile wall = Parse(path);
    EXPECT_EQ(wall.polygons, polygons);
    EXPECT_EQ(NavMeshBakeCache::PathFor(wall.key), path);
    EXPECT_EQ(OtherFile(path), "") << "no temporary file left behind";

    // Another level's tile kept under the wall's input: the next bake of the wall installs
    // it, which shows the file is read in place of baking.
    NavMesh::ClearBakeCache();
    const auto pillars = NavMesh::Bake(kFloor, kPillars);
    ASSERT_TRUE(pillars);
    // If both levels had the same count, the last comparison of this test would pass whether the
    // tile came from disk or from a fresh bake.
    ASSERT_NE(pillars->polygonCount(), polygons);
    const KeptFile other = Parse(OtherFile(path));
    ASSERT_FALSE(other.tile.empty());
    std::string reason;
    // The pillars' own polygon count goes in with their tile, so the file agrees with itself and
    // only its key belongs to the wall.
    ASSERT_TRUE(NavMeshBakeCache::Store(wall.key, other.tile, other.polygons, reason)) << reason;
    NavMesh::ClearBakeCache();
    const auto fromDisk = NavMesh::Bake(kFloor, std::span(&kWall, 1));
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->polygonCount(), pillars->polygonCount());
}

TEST_F(NavMeshBakeCacheTest, ABadFileIsBakedOverAndWrittenAgain) {
    int polygons = 0;
    const std::string path = BakeWall(polygons);
    ASSERT_FALSE(path.empty());
    const KeptFile good = Parse(path);
    // The polygon cases below overwrite fields of the first polygon, so it must lie wholly inside
    // the tile or they would write past its end.
    ASSERT_GT(good.tile.size(), PolyOffset(good.tile) + sizeof(dtPoly));
    // The pillars' file, to stand in for a file of another input.
    NavMesh::ClearBakeCache();
    ASSERT_TRUE(NavMesh::Bake(kFloor, kPillars));
    const Bytes foreign = ReadAll(OtherFile(path));
    ASSERT_FALSE(foreign.empty());

    // Tiles with a good file hash whose insides are wrong: only the tile check stops them.
    auto storeTile = [&](std::function<void(Bytes&)> change, int polys) {
        // Everything is captured by copy, so a case owns its key and tile and starts from the good
        // tile whatever ran before it. The path argument goes unused because Store works out the
        // file from the key.
        return [change, polys, key = good.key, tile = good.tile](const std::string&) {
            Bytes t = tile;
            change(t);
            std::string reason;
            NavMeshBakeCache::Store(key, t, polys, reason);
        };
    };
    auto writeBytes = [](std::function<void(Bytes&)> change, const Bytes& from) {
        // Also captures by copy. The change is made to a fresh copy of the bytes and written
        // straight to the path, past Store, so the hash in the file is not brought up to date.
        return [change, from](const std::string& p) {
            Bytes b = from;
            change(b);
            WriteAll(p, b);
        };
    };
    auto none = [](Bytes&) {};
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    const std::size_t poly = PolyOffset(good.tile);
    // Byte 4 of a Detour tile is its version and byte 28 its vertex count. Filling a corner with
    // 0xff makes vertex 65535. Filling a neighbour with 0x7f makes 0x7f7f, 32639, which lacks the
    // 0x8000 bit of an outside link and so names a polygon within the tile that is not there.
    const Case cases[] = {
        {"empty", writeBytes([](Bytes& b) { b.clear(); }, good.bytes)},
        {"cut short", writeBytes([](Bytes& b) { b.resize(b.size() - 10); }, good.bytes)},
        {"cut inside the header", writeBytes([](Bytes& b) { b.resize(20); }, good.bytes)},
        {"a byte too many", writeBytes([](Bytes& b) { b.push_back(0); }, good.bytes)},
        {"not a cache file", writeBytes([](Bytes& b) { std::memcpy(b.data(), "PK\3\4", 4); }, good.bytes)},
        {"another format version", writeBytes([](Bytes& b) { b[8] ^= 0x40; }, good.bytes)},
        {"a flipped byte in the tile", writeBytes([](Bytes& b) { b[b.size() - 7] ^= 0x10; }, good.bytes)},
        {"baked from another input", writeBytes(none, foreign)},
        {"a text file", writeBytes([](Bytes& b) { b.assign(5000, 'x'); }, good.bytes)},
        {"its polygon count is another", storeTile(none, polygons + 1)},
        {"a tile of another Detour version", storeTile([](Bytes& t) { t[4] ^= 1; }, polygons)},
        {"a tile count that overruns it", storeTile([](Bytes& t) { t[28] += 1; }, polygons)},
        {"a polygon corner outside the tile",
         storeTile([poly](Bytes& t) { std::memset(t.data() + poly + offsetof(dtPoly, verts), 0xff, 2); }, polygons)},
        {"a polygon with no corners",
         storeTile([poly](Bytes& t) { t[poly + offsetof(dtPoly, vertCount)] = 0; }, polygons)},
        {"a neighbour outside the tile",
         storeTile([poly](Bytes& t) { std::memset(t.data() + poly + offsetof(dtPoly, neis), 0x7f, 2); }, polygons)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(path);
        // Without this the wall would be answered from memory and the spoilt file never opened.
        NavMesh::ClearBakeCache();
        const auto mesh = NavMesh::Bake(kFloor, std::span(&kWall, 1));
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->polygonCount(), polygons);
        // The straight line between the two points is exactly 12 long and crosses the wall, so
        // only a path that goes round it is longer.
        EXPECT_GT(mesh->PathLength({0, 0, -6}, {0, 0, 6}), 12) << "walks around the wall";
        // Comparing whole files relies on the same input baking to the same bytes each time. It
        // also means the next case starts from a good file again.
        EXPECT_EQ(ReadAll(path), good.bytes) << "written again";
    }
}

TEST_F(NavMeshBakeCacheTest, AFolderThatCannotHoldTheFileOnlyCostsABake) {
    // A directory where the file should be: nothing to read, nothing written, the bake goes on.
    int polygons = 0;
    // The file's name depends on the bake input, so a first bake is needed to learn where to put
    // the directory.
    const std::string path = BakeWall(polygons);
    ASSERT_FALSE(path.empty());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    NavMesh::ClearBakeCache();
    const auto mesh = NavMesh::Bake(kFloor, std::span(&kWall, 1));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->polygonCount(), polygons);
    // The directory must still be there: a failed write may not delete or replace what stands in
    // its place.
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(NavMeshBakeCacheCheckTest, OnlyAWholeTileOfThisDetourPasses) {
    NavMesh::ClearBakeCache();
    const auto mesh = NavMesh::Bake(kFloor, std::span(&kWall, 1));
    ASSERT_TRUE(mesh);
    // Detour's public getTile is the const one and the other overload is private, so the mesh is
    // made const before the call.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh->detour())->getTile(0);
    ASSERT_TRUE(tile && tile->data);
    const Bytes good(tile->data, tile->data + tile->dataSize);
    std::string reason;
    EXPECT_TRUE(NavMeshBakeCache::CheckTile(good, reason)) << reason;
    Bytes shorter(good.begin(), good.end() - 4);
    // The three bad inputs are a tile 4 bytes short, one cut to 10 bytes, which is less than its
    // header, and no bytes at all. The reason is filled in on refusal.
    EXPECT_FALSE(NavMeshBakeCache::CheckTile(shorter, reason));
    EXPECT_FALSE(NavMeshBakeCache::CheckTile(Bytes(good.begin(), good.begin() + 10), reason));
    EXPECT_FALSE(NavMeshBakeCache::CheckTile({}, reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
