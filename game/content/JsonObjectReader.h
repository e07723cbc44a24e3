// Reads one JSON object of a content file field by field. Each read checks presence, type and
// range and reports a fault with the field's JSON path; the reader reports every field it was
// never asked for as unknown when it goes, so typos in field names are caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/content/ContentFaults.h"

namespace sf {

class JsonObjectReader {
public:
    /// A value that is not an object is one fault; every read on it then fails quietly.
    JsonObjectReader(ContentFaults& faults, const nlohmann::ordered_json& value, std::string path);
    ~JsonObjectReader();
    JsonObjectReader(const JsonObjectReader&) = delete;
    JsonObjectReader& operator=(const JsonObjectReader&) = delete;

    bool valid() const { return _object != nullptr; }
    const std::string& path() const { return _path; }
    std::string PathOf(std::string_view key) const { return ContentFaults::Child(_path, key); }
    ContentFaults& faults() const { return _faults; }

    // Each returns true when `out` was set. A field marked optional may be absent, and then
    // keeps `out` as it was (its default).
    bool Int(std::string_view key, int32_t min, int32_t max, int32_t& out, bool optional = false);
    bool Float(std::string_view key, float min, float max, float& out, bool optional = false);
    bool Bool(std::string_view key, bool& out, bool optional = false);
    /// An id or a short name: 1 to 64 of A-Z a-z 0-9 _ . -
    bool Name(std::string_view key, std::string& out, bool optional = false);
    /// "#rrggbb".
    bool ColorHex(std::string_view key, Color& out, bool optional = false);
    /// [x, z] on the ground, read as (x, 0, z); each from min to max.
    bool GroundPoint(std::string_view key, float min, float max, Vec3& out, bool optional = false);
    /// [x, y, z], each from min to max.
    bool Vector3(std::string_view key, float min, float max, Vec3& out, bool optional = false);
    /// One of `names`; `out` is its index. `what` names the kind in messages ("an enemy type").
    bool Enum(std::string_view key, std::span<const std::string_view> names, const char* what, int32_t& out,
              bool optional = false);
    /// The member if it is an object (nullptr, with a fault unless optional and absent, otherwise).
    const nlohmann::ordered_json* Object(std::string_view key, bool optional = false);
    /// The member if it is an array of minCount to maxCount elements.
    const nlohmann::ordered_json* Array(std::string_view key, std::size_t minCount, std::size_t maxCount,
                                        bool optional = false);

    // The same checks for a value anywhere (array elements); `path` is the value's own.
    static bool ReadInt(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, int32_t min,
                        int32_t max, int32_t& out);
    static bool ReadFloat(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, float min,
                          float max, float& out);
    static bool ReadName(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, std::string& out);
    /// [x, z] on the ground, read as (x, 0, z).
    static bool ReadGroundPoint(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, float min,
                                float max, Vec3& out);
    /// "a string", "an object", "12.5", the string itself quoted...: what a message says was found.
    static std::string Describe(const nlohmann::ordered_json& v);
    static bool IsName(std::string_view text);

private:
    /// The member, or nullptr; marks the key as known and reports a missing required field.
    const nlohmann::ordered_json* Field(std::string_view key, bool optional);

    ContentFaults& _faults;
    const nlohmann::ordered_json* _object = nullptr;
    std::string _path;
    std::vector<std::string_view> _known;  ///< keys asked for; callers pass string literals
};

}  // namespace sf
