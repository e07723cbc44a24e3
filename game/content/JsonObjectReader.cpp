/*
 * Checks the fields of one JSON object and turns what is wrong into faults with a path. A keyed
 * read first goes through Field, which notes the key as known and finds the value; the value is
 * then checked, often by a static Read function that also serves array elements. A read that fails
 * leaves the caller's variable as it was. The destructor compares the object's keys with those
 * noted, so ask for each allowed field before the reader goes, and look at the faults only after
 * that. The fault list and the JSON value must outlive the reader.
 */
#include "game/content/JsonObjectReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sf {

namespace {

// Six significant digits, enough for bounds: the float 0.05f widened to double prints as 0.05, not
// as 0.05000000074505806.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Shortest(double v) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer. The
    // shortest form of a double needs at most 24 characters, so the buffer cannot run out.
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

std::string Range(double min, double max) { return Number(min) + " to " + Number(max); }

// A wrong type or length is one fault for the whole value; with the right length, each bad entry
// gets its own. `out` may be partly filled on failure, so callers pass a local array and copy it
// only on success.
bool ReadPoint(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, std::size_t n, float min,
               float max, float* out, const char* shape) {
    if (!v.is_array() || v.size() != n) {
        f.Add(path, std::string("expected ") + shape + ", found " + JsonObjectReader::Describe(v));
        return false;
    }
    bool ok = true;
    // The read stands before `&& ok`, so it still runs after an earlier entry failed: ["a", "b"]
    // gives two faults, at index 0 and index 1.
    for (std::size_t i = 0; i < n; ++i)
        ok = JsonObjectReader::ReadFloat(f, v[i], ContentFaults::Child(path, i), min, max, out[i]) && ok;
    return ok;
}

}  // namespace

JsonObjectReader::JsonObjectReader(ContentFaults& faults, const nlohmann::ordered_json& value, std::string path)
    : _faults(faults), _path(std::move(path)) {
    // The fault uses _path, because the parameter was moved from above. With _object left null,
    // later reads fail without adding more.
    if (value.is_object())
        _object = &value;
    else
        _faults.Add(_path, "expected an object, found " + Describe(value));
}

// Unknown fields can be told only here, once the caller has asked for what it wants.
JsonObjectReader::~JsonObjectReader() {
    if (!_object) return;
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        if (std::find(_known.begin(), _known.end(), it.key()) != _known.end()) continue;
        std::string reason = "unknown field";
        // With "name" and "speed" asked for, a stray "sped" reads "unknown field; the fields here
        // are name, speed". If nothing was asked for, there is no list to show.
        if (!_known.empty()) {
            reason += "; the fields here are ";
            for (std::size_t i = 0; i < _known.size(); ++i) {
                if (i) reason += ", ";
                reason += _known[i];
            }
        }
        _faults.Add(PathOf(it.key()), reason);
    }
}

const nlohmann::ordered_json* JsonObjectReader::Field(std::string_view key, bool optional) {
    // Noted before the lookup, so that an absent optional field still shows in the list of allowed
    // ones. A key read twice is noted once. Only a view is stored, so the key's text must live as
    // long as the reader.
    if (std::find(_known.begin(), _known.end(), key) == _known.end()) _known.push_back(key);
    if (!_object) return nullptr;
    auto it = _object->find(key);
    if (it == _object->end()) {
        // Reported at the object's own path, since the missing field has no place in the file. A
        // field present with the value null does not count as absent: it goes on to the type
        // check, even when optional.
        if (!optional) _faults.Add(_path, "missing field \"" + std::string(key) + "\"");
        return nullptr;
    }
    // Points into the document, so it is good only while the document stays unchanged.
    return &*it;
}

std::string JsonObjectReader::Describe(const nlohmann::ordered_json& v) {
    switch (v.type()) {
        case nlohmann::ordered_json::value_t::null: return "null";
        case nlohmann::ordered_json::value_t::object: return "an object";
        case nlohmann::ordered_json::value_t::array: {
            // What it holds, so that a point of one number reads as that.
            if (v.empty()) return "an empty array";
            // [1, 2] reads "an array of 2 numbers", and [1, "a"] reads "an array of 2 entries".
            const bool numbers = std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_number(); });
            if (v.size() == 1) return numbers ? "an array of one number" : "an array of one entry";
            return "an array of " + std::to_string(v.size()) + (numbers ? " numbers" : " entries");
        }
        case nlohmann::ordered_json::value_t::string:
            return "the text " + ContentFaults::Quote(v.get_ref<const std::string&>());
        case nlohmann::ordered_json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case nlohmann::ordered_json::value_t::number_integer: return std::to_string(v.get<int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned: return std::to_string(v.get<uint64_t>());
        case nlohmann::ordered_json::value_t::number_float: {
            const double d = v.get<double>();
            if (!std::isfinite(d)) return "a number too large to read";
            // As written: the shortest form that reads back as the same number (3.0000001 is not "3").
            if (d != std::trunc(d)) return Shortest(d);
            // Shown as written with a fraction: "found 60" for 60.5 rounded would mislead.
            char buf[48];
            // Below 1e15 a whole value keeps its ".0", so 60.0 reads "60.0"; from there on %g
            // keeps it short, as in "1e+20".
            std::snprintf(buf, sizeof buf, std::fabs(d) < 1e15 ? "%.1f" : "%g", d);
            return buf;
        }
        default: return "nothing";
    }
}

// Plain ASCII ranges instead of isalnum, so the locale has no say. The length is in bytes, and a
// letter such as é fails because its UTF-8 bytes are outside the ranges.
bool JsonObjectReader::IsName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The parser stores a number as signed, unsigned or floating, and each form needs its own
// comparison before it is narrowed to 32 bits.
bool JsonObjectReader::ReadInt(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, int32_t min,
                               int32_t max, int32_t& out) {
    bool inRange = false;
    int64_t value = 0;
    // is_number_integer is true for unsigned values too, so they are kept out here and handled
    // below.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        value = v.get<int64_t>();
        inRange = value >= min && value <= max;
    } else if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // Compared with max before the cast: with a max of 100, 18446744073709551615 is refused
        // here, though the cast would turn it into -1.
        inRange = u <= static_cast<uint64_t>(max) && static_cast<int64_t>(u) >= min;
        value = static_cast<int64_t>(u);
    } else if (v.is_number_float()) {
        // Tools write whole numbers as 60.0; that is still the whole number 60.
        const double d = v.get<double>();
        // 60.0 passes and 60.5 does not. The cast comes only after the range test, because
        // converting a double that does not fit the integer is undefined.
        inRange = std::isfinite(d) && d == std::trunc(d) && d >= min && d <= max;
        if (inRange) value = static_cast<int64_t>(d);
    }
    if (!inRange) {
        f.Add(path, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
                        Describe(v));
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool JsonObjectReader::ReadFloat(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path, float min,
                                 float max, float& out) {
    if (v.is_number()) {
        // Compared as the float it becomes: the bounds are floats, so the documented 0.05
        // (a double a little above the float 0.05f) would otherwise miss its own minimum.
        const double d = v.get<double>();
        // A double beyond the float range, such as 1e300, is stopped before the cast, which would
        // be undefined for it. Whole numbers in the file are accepted as well.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
            const float value = static_cast<float>(d);
            if (value >= min && value <= max) {
                out = value;
                return true;
            }
        }
    }
    f.Add(path, "expected a number from " + Range(min, max) + ", found " + Describe(v));
    return false;
}

bool JsonObjectReader::ReadName(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path,
                                std::string& out) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (v.is_string() && IsName(v.get_ref<const std::string&>())) {
        out = v.get<std::string>();
        return true;
    }
    f.Add(path, "expected a name of 1 to 64 letters, digits, '_', '-' or '.', found " + Describe(v));
    return false;
}

// False means either an absent field or a bad one; only the fault list tells them apart. The `&&`
// keeps a missing field from being checked, and so reported, a second time.
bool JsonObjectReader::Int(std::string_view key, int32_t min, int32_t max, int32_t& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    return v && ReadInt(_faults, *v, PathOf(key), min, max, out);
}

bool JsonObjectReader::Float(std::string_view key, float min, float max, float& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    return v && ReadFloat(_faults, *v, PathOf(key), min, max, out);
}

bool JsonObjectReader::Bool(std::string_view key, bool& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    if (!v) return false;
    // Strict: 1, 0 and "true" are refused.
    if (!v->is_boolean()) {
        _faults.Add(PathOf(key), "expected true or false, found " + Describe(*v));
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonObjectReader::Name(std::string_view key, std::string& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    return v && ReadName(_faults, *v, PathOf(key), out);
}

bool JsonObjectReader::ColorHex(std::string_view key, Color& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    if (!v) return false;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        // Length, '#' and six hex digits are settled first, so stoul has valid input and cannot
        // throw. "#ff8000" gives 0xff8000. isxdigit needs the cast, as a negative char is
        // undefined for it.
        if (s.size() == 7 && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            out = Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
            return true;
        }
    }
    _faults.Add(PathOf(key), "expected a colour \"#rrggbb\", found " + Describe(*v));
    return false;
}

bool JsonObjectReader::ReadGroundPoint(ContentFaults& f, const nlohmann::ordered_json& v, const std::string& path,
                                       float min, float max, Vec3& out) {
    // Read into a local pair so that one good coordinate beside a bad one does not change `out`.
    float xz[2] = {};
    if (!ReadPoint(f, v, path, 2, min, max, xz, "a ground point [x, z]")) return false;
    out = {xz[0], 0, xz[1]};
    return true;
}

bool JsonObjectReader::GroundPoint(std::string_view key, float min, float max, Vec3& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    return v && ReadGroundPoint(_faults, *v, PathOf(key), min, max, out);
}

bool JsonObjectReader::Vector3(std::string_view key, float min, float max, Vec3& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    if (!v) return false;
    float xyz[3] = {};
    if (!ReadPoint(_faults, *v, PathOf(key), 3, min, max, xyz, "a vector [x, y, z]")) return false;
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

// The match is exact, case included, and gives the position in `names`: with {"red", "blue"},
// "blue" sets 1. The order of `names` must therefore agree with what the caller makes of the
// index.
bool JsonObjectReader::Enum(std::string_view key, std::span<const std::string_view> names, const char* what,
                            int32_t& out, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    if (!v) return false;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                out = static_cast<int32_t>(i);
                return true;
            }
    }
    // Reached for a wrong type and for an unknown text alike; the message lists the accepted
    // names.
    std::string reason = std::string("expected ") + what + " (";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) reason += ", ";
        reason += names[i];
    }
    _faults.Add(PathOf(key), reason + "), found " + Describe(*v));
    return false;
}

// Checks only that the member is an object. Its fields are left to the caller, and the pointer
// still belongs to the document.
const nlohmann::ordered_json* JsonObjectReader::Object(std::string_view key, bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    if (!v) return nullptr;
    if (!v->is_object()) {
        _faults.Add(PathOf(key), "expected an object, found " + Describe(*v));
        return nullptr;
    }
    return v;
}

const nlohmann::ordered_json* JsonObjectReader::Array(std::string_view key, std::size_t minCount, std::size_t maxCount,
                                                      bool optional) {
    const nlohmann::ordered_json* v = Field(key, optional);
    if (!v) return nullptr;
    if (!v->is_array()) {
        _faults.Add(PathOf(key), "expected an array, found " + Describe(*v));
        return nullptr;
    }
    // Both bounds are inclusive, and a minCount of 0 lets an empty array through. The entries
    // themselves are not checked.
    if (v->size() < minCount || v->size() > maxCount) {
        _faults.Add(PathOf(key), "expected " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                                     " entries, found " + std::to_string(v->size()));
        return nullptr;
    }
    return v;
}

}  // namespace sf
