#include "game/content/JsonDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/RegularFile.h"

namespace sf {

namespace {

// Deepest nesting of [ and { outside strings. Checked before parsing so that a hostile file
// cannot make the parser (or the value's destruction) recurse without bound.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// Where the parser stopped, as an editor shows it: "line 3 column 10". `position` counts bytes
// from 1 (one past the text at its end); columns count characters, so UTF-8 text is not skewed.
std::string Place(const std::string& text, std::size_t position) {
    const std::size_t stop = std::min(position == 0 ? 0 : position - 1, text.size());
    int line = 1, column = 1;
    const std::size_t start = text.rfind("\xef\xbb\xbf", 0) == 0 ? 3 : 0;  // a byte order mark is no column
    for (std::size_t i = start; i < stop; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xc0) != 0x80) {
            ++column;  // not a continuation byte: a character starts here
        }
    }
    return "line " + std::to_string(line) + " column " + std::to_string(column);
}

// Builds the document from the parser's events. The parser's own DOM keeps the last of two equal
// keys without a word; a field given twice is almost always a slip, so it is reported with its path.
// A parse failure becomes our own message at its place: the parser's wording is not for designers
// and may quote broken bytes.
class DocumentBuilder final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    using Json = nlohmann::ordered_json;

    DocumentBuilder(const std::string& text, ContentFaults& faults, Json& root)
        : _text(text), _faults(faults), _root(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(std::move(v)); }
    bool binary(binary_t& v) override { return Put(Json::binary(std::move(v))); }  // not in JSON text
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& top = _stack.back();
        if (!top.keys.insert(key).second) _faults.Add(ContentFaults::Child(top.path, key), "this field is given twice");
        top.key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        // 406: well-formed, but beyond what a double holds ("1e400").
        constexpr int kNumberOverflow = 406;
        _faults.AddFileFault(Place(_text, position) + ": " +
                             (e.id == kNumberOverflow ? "a number too large to read" : "not valid JSON"));
        return false;
    }

private:
    struct Frame {
        Json* value = nullptr;
        std::string path;
        std::string key;  ///< the member being read, in an object
        std::set<std::string> keys;
    };

    // The slot of the next value: the root, the next element of an array or the current member.
    // Only the innermost open container grows, so the pointers on the stack stay valid.
    Json& Slot(std::string* path) {
        if (_stack.empty()) {
            if (path) path->clear();
            return _root;
        }
        Frame& top = _stack.back();
        if (top.value->is_array()) {
            if (path) *path = ContentFaults::Child(top.path, top.value->size());
            top.value->push_back(nullptr);
            return top.value->back();
        }
        if (path) *path = ContentFaults::Child(top.path, top.key);
        return (*top.value)[top.key];  // a key given twice keeps its first place and its last value
    }
    bool Put(Json&& v) {
        Slot(nullptr) = std::move(v);
        return true;
    }
    bool Open(Json&& v) {
        Frame f;
        f.value = &Slot(&f.path);
        *f.value = std::move(v);
        _stack.push_back(std::move(f));
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    const std::string& _text;
    ContentFaults& _faults;
    Json& _root;
    std::vector<Frame> _stack;
};

}  // namespace

bool JsonDocument::Load(const std::string& path, ContentFaults& faults, nlohmann::ordered_json& out) {
    std::error_code ec;
    if (std::string reason; !RegularFile::Check(path, reason)) {
        faults.AddFileFault("not a readable file: it " + reason);
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        faults.AddFileFault("cannot read the file: " + ec.message());
        return false;
    }
    if (size > kMaxBytes) {
        faults.AddFileFault("the file is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MiB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.AddFileFault(std::string("cannot read the file: ") + std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        faults.AddFileFault("cannot read the file");
        return false;
    }
    return Parse(text.str(), faults, out);
}

bool JsonDocument::Parse(const std::string& text, ContentFaults& faults, nlohmann::ordered_json& out) {
    if (IsBlank(text)) {
        faults.Add("", "the file is empty");
        return false;
    }
    if (NestingDepth(text) > kMaxDepth) {
        faults.Add("", "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }

    nlohmann::ordered_json doc;
    DocumentBuilder builder(text, faults, doc);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) return false;
    out = std::move(doc);
    return true;
}

}  // namespace sf
