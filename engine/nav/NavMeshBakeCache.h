// Baked navigation meshes kept on disk between runs, one file per bake input, so a level the
// player has started before installs its mesh without baking it again. A file is outside input:
// one that is damaged, truncated, written by another version or for another input is ignored
// (the caller bakes afresh and the file is written again), never handed to Detour unchecked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sf {

class NavMeshBakeCache {
public:
    NavMeshBakeCache() = delete;

    /// Version of the file layout and of the bake that fills it; a file of another is ignored.
    static constexpr uint32_t kFormatVersion = 1;
    /// Bytes; a bigger file is not read (a level's tile is a few tens of kilobytes).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    /// The folder the files live in, made when the first file is written; empty (the default,
    /// as in tests and benchmarks) keeps nothing on disk.
    static void SetFolder(std::string folder);
    static const std::string& folder();

    /// The file kept for the bake input `key` (its bytes), or "" when no folder is set.
    static std::string PathFor(std::span<const unsigned char> key);
    /// The kept Detour tile and its polygon count for `key`. False when there is none or it
    /// fails a check; `reason` then says why ("" for no file at all).
    static bool Load(std::span<const unsigned char> key, std::vector<unsigned char>& tile, int& polygons,
                     std::string& reason);
    /// Keeps a tile for `key`: written to a temporary file and renamed over the old one, so a
    /// reader sees a whole file or none. False with `reason` when it could not be written.
    static bool Store(std::span<const unsigned char> key, std::span<const unsigned char> tile, int polygons,
                      std::string& reason);

    /// Whether `tile` is a whole Detour tile of this Detour version: its header's counts add up
    /// to its size and its polygons and detail meshes point inside it. False with `reason`.
    static bool CheckTile(std::span<const unsigned char> tile, std::string& reason);
    /// 64-bit FNV-1a of `bytes`.
    static uint64_t Hash(std::span<const unsigned char> bytes);
};

}  // namespace sf
