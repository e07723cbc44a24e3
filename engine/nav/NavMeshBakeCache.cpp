/*
 * Keeps baked tiles under a name made from the hash of their bake input, with a full copy of that
 * input inside to settle a real match. Store writes header, input and tile; Load checks the same
 * layout from the header inward and fills its outputs after the last check. CheckTile walks the
 * tile's own counts and indices, because a matching hash shows unchanged bytes, not indices Detour
 * can follow. While the shared folder is empty, Load and Store return false with an empty reason.
 */
#include "engine/nav/NavMeshBakeCache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/platform/RegularFile.h"

namespace sf {

namespace {

// The file: this header, then the bake input (the key) byte for byte, then the Detour tile.
// Native byte order: the file is a cache of this machine, and a file of another byte order
// fails the magic.
constexpr char kMagic[8] = {'S', 'F', 'N', 'A', 'V', 'B', 'A', 'K'};
// Written and read as raw bytes, so the order and width of the fields are the file format. They
// pack without padding: 8 + 4 + 4 + 8 + 8 + 4 + 4 + 4 + 4 = 48.
struct FileHeader {
    char magic[8];
    uint32_t formatVersion;
    uint32_t detourVersion;
    uint64_t keyHash;
    uint64_t tileHash;
    uint32_t keySize;
    uint32_t tileSize;
    int32_t polygons;
    uint32_t reserved;
};
static_assert(sizeof(FileHeader) == 48);

std::string& Folder() {
    static std::string folder;
    return folder;
}

// The subtraction comes after the offset test so it cannot wrap, and the copy is there because an
// offset need not be aligned for T. With 100 bytes, an 8-byte T at offset 96 has 4 left and is
// refused.
template <typename T> bool ReadAt(std::span<const unsigned char> bytes, std::size_t offset, T& out) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

}  // namespace

void NavMeshBakeCache::SetFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& NavMeshBakeCache::folder() { return Folder(); }

// The result goes into file names and headers, so an algorithm that gives other values leaves the
// kept files unfound. An empty input gives the starting value.
uint64_t NavMeshBakeCache::Hash(std::span<const unsigned char> bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Two inputs with the same hash share one file, and Load tells them apart by the stored input. The
// name takes 4 + 16 + 4 characters and a terminator, 25 of the 32.
std::string NavMeshBakeCache::PathFor(std::span<const unsigned char> key) {
    if (Folder().empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "nav-%016llx.bin", static_cast<unsigned long long>(Hash(key)));
    return Folder() + "/" + name;
}

bool NavMeshBakeCache::Load(std::span<const unsigned char> key, std::vector<unsigned char>& tile, int& polygons,
                            std::string& reason) {
    reason.clear();
    const std::string path = PathFor(key);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    std::string file;
    if (!RegularFile::Read(path, kMaxFileBytes, file, reason)) return false;
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    FileHeader h{};
    if (!ReadAt(bytes, 0, h)) {
        reason = "shorter than its header";
        return false;
    }
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        reason = "not a navigation cache file";
        return false;
    }
    if (h.formatVersion != kFormatVersion || h.detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION)) {
        reason = "written by another version";
        return false;
    }
    // Widened before adding, so two large 32-bit sizes do not wrap where size_t is 64 bits. The
    // match is exact: an input of 100 and a tile of 2000 need 48 + 100 + 2000 = 2148. The two
    // subspans below rely on it.
    if (bytes.size() != sizeof(FileHeader) + std::size_t{h.keySize} + std::size_t{h.tileSize}) {
        reason = "its size does not match its header (truncated?)";
        return false;
    }
    const std::span<const unsigned char> storedKey = bytes.subspan(sizeof(FileHeader), h.keySize);
    // Lengths are compared before memcmp, which would otherwise read past a shorter stored input.
    if (h.keyHash != Hash(key) || storedKey.size() != key.size() ||
        std::memcmp(storedKey.data(), key.data(), key.size()) != 0) {
        reason = "baked from another input";
        return false;
    }
    const std::span<const unsigned char> storedTile = bytes.subspan(sizeof(FileHeader) + h.keySize, h.tileSize);
    if (h.tileHash != Hash(storedTile)) {
        reason = "damaged (its hash does not match)";
        return false;
    }
    if (h.polygons <= 0) {
        reason = "no polygons";
        return false;
    }
    if (!CheckTile(storedTile, reason)) return false;
    dtMeshHeader tileHeader{};
    ReadAt(storedTile, 0, tileHeader);
    // Off-mesh connections take up polygons of their own and are not counted: 120 polygons with 20
    // connections must be stored as 100.
    if (h.polygons != tileHeader.polyCount - tileHeader.offMeshConCount) {
        reason = "its polygon count does not match its tile";
        return false;
    }
    tile.assign(storedTile.begin(), storedTile.end());
    polygons = h.polygons;
    return true;
}

bool NavMeshBakeCache::Store(std::span<const unsigned char> key, std::span<const unsigned char> tile, int polygons,
                             std::string& reason) {
    reason.clear();
    const std::string path = PathFor(key);
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    if (ec) {
        reason = "cannot make " + Folder() + ": " + ec.message();
        return false;
    }
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.formatVersion = kFormatVersion;
    h.detourVersion = static_cast<uint32_t>(DT_NAVMESH_VERSION);
    h.keyHash = Hash(key);
    h.tileHash = Hash(tile);
    h.keySize = static_cast<uint32_t>(key.size());
    h.tileSize = static_cast<uint32_t>(tile.size());
    h.polygons = polygons;
    // A temporary file per process, renamed over the kept one: a reader never sees half a file.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        reason = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(key.data(), 1, key.size(), f) == key.size() &&
              std::fwrite(tile.data(), 1, tile.size(), f) == tile.size();
    // fclose comes first so the file is closed even after a failed write; it also flushes the
    // buffer, so a full disk may show up only here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        reason = "cannot write " + path;
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool NavMeshBakeCache::CheckTile(std::span<const unsigned char> tile, std::string& reason) {
    dtMeshHeader h{};
    if (!ReadAt(tile, 0, h)) {
        reason = "tile shorter than its header";
        return false;
    }
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
        reason = "not a Detour tile of this version";
        return false;
    }
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // The upper bound keeps the int products below from overflowing: 1,048,576 vertices of 12
    // bytes make 12,582,912.
    for (int c : counts)
        if (c < 0 || c > (1 << 20)) {
            reason = "tile counts out of range";
            return false;
        }
    // Off-mesh polygons come after the ground ones, and only ground polygons have a detail mesh.
    // With 120 polygons and 20 connections, offMeshBase and detailMeshCount must both be 100.
    const int groundPolys = h.polyCount - h.offMeshConCount;
    if (h.polyCount <= 0 || h.vertCount <= 0 || groundPolys < 0 || h.offMeshBase != groundPolys ||
        h.detailMeshCount != groundPolys) {
        reason = "tile counts do not agree";
        return false;
    }
    // The sections as Detour lays them out (and reads them back without checking).
    const std::size_t header = dtAlign4(sizeof(dtMeshHeader));
    const std::size_t verts = dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.vertCount);
    const std::size_t polys = dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount);
    const std::size_t links = dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount);
    const std::size_t detailMeshes = dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const std::size_t detailVerts = dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount);
    const std::size_t detailTris = dtAlign4(4 * h.detailTriCount);
    const std::size_t bvNodes = dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount);
    const std::size_t offMesh = dtAlign4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    if (tile.size() != header + verts + polys + links + detailMeshes + detailVerts + detailTris + bvNodes + offMesh) {
        reason = "tile size does not match its counts";
        return false;
    }
    // With the exact size proven, the ReadAt calls in the loops stay inside the tile, so their
    // results need no test.
    const std::size_t polyAt = header + verts;
    const std::size_t detailAt = polyAt + polys + links;
    const std::size_t trisAt = detailAt + detailMeshes + detailVerts;
    const std::size_t bvAt = trisAt + detailTris;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p{};
        ReadAt(tile, polyAt + static_cast<std::size_t>(i) * sizeof(dtPoly), p);
        if (p.vertCount < 1 || p.vertCount > DT_VERTS_PER_POLYGON) {
            reason = "a polygon with a bad corner count";
            return false;
        }
        for (int v = 0; v < p.vertCount; ++v) {
            // Without the external flag, neis holds 0 for no neighbour or the neighbour's index
            // plus one, so a value equal to polyCount is legal: of 10 polygons, 10 names the last
            // and 11 is outside.
            const bool outside = (p.neis[v] & DT_EXT_LINK) == 0 && p.neis[v] > h.polyCount;
            if (p.verts[v] >= h.vertCount || outside) {
                reason = "a polygon points outside the tile";
                return false;
            }
        }
        if (i >= groundPolys) continue;
        dtPolyDetail d{};
        ReadAt(tile, detailAt + static_cast<std::size_t>(i) * sizeof(dtPolyDetail), d);
        // Widened first, so where size_t is 64 bits a base near the 32-bit maximum cannot wrap
        // back into range.
        if (std::size_t{d.vertBase} + d.vertCount > static_cast<std::size_t>(h.detailVertCount) ||
            std::size_t{d.triBase} + d.triCount > static_cast<std::size_t>(h.detailTriCount)) {
            reason = "a detail mesh points outside the tile";
            return false;
        }
        // A triangle is four bytes, three corner indices and a flag byte. Indices count the
        // polygon's corners first, then its detail vertices: with 4 corners and 3 detail vertices,
        // 0 to 6 are valid.
        for (int t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tile[trisAt + (std::size_t{d.triBase} + t) * 4 + k] >= p.vertCount + d.vertCount) {
                    reason = "a detail triangle points outside the tile";
                    return false;
                }
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n{};
        ReadAt(tile, bvAt + static_cast<std::size_t>(i) * sizeof(dtBVNode), n);
        // A leaf holds a polygon index; a negative value is how many nodes to skip when the box is
        // missed. The skip may land just past the end but no further: node 6 of 10 may hold -4,
        // not -5. The 64-bit negation also covers the smallest int.
        const bool bad = n.i >= 0 ? n.i >= h.polyCount : -static_cast<int64_t>(n.i) > h.bvNodeCount - i;
        if (bad) {
            reason = "a bounding-volume node points outside the tile";
            return false;
        }
    }
    return true;
}

}  // namespace sf
