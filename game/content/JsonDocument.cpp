#include "game/content/JsonDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <filesystem>
#include <vector>

namespace sf {

namespace {

// Deepest nesting of [ and { outside strings. Checked before parsing so that a hostile file
// cannot make the parser (or the value's destruction) recurse without bound.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// The parser's message without its "[json.exception.parse_error.101] " prefix. It quotes the
// bytes last read, which may be broken text: anything outside printable ASCII is escaped.
std::string ParseMessage(const char* what) {
    std::string s = what;
    const std::size_t close = s.find("] ");
    if (s.rfind("[json.exception.", 0) == 0 && close != std::string::npos) s = s.substr(close + 2);
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace

bool JsonDocument::Load(const std::string& path, ContentFaults& faults, nlohmann::ordered_json& out) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        faults.AddFileFault("not a readable file");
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

    // The parser keeps the last of two equal keys without a word; a field given twice is almost
    // always a slip, so the callback walks the paths and reports it.
    struct Frame {
        bool array = false;
        std::size_t next = 0;
        std::string path;
        std::string key;
        std::set<std::string> keys;
    };
    std::vector<Frame> stack;
    auto elementPath = [&stack]() -> std::string {
        if (stack.empty()) return "";
        Frame& top = stack.back();
        if (top.array) return ContentFaults::Child(top.path, top.next++);
        return ContentFaults::Child(top.path, top.key);
    };
    auto callback = [&](int, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
        using E = nlohmann::ordered_json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start: {
                Frame f;
                f.array = event == E::array_start;
                f.path = elementPath();
                stack.push_back(std::move(f));
                break;
            }
            case E::key: {
                Frame& top = stack.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second)
                    faults.Add(ContentFaults::Child(top.path, top.key), "this field is given twice");
                break;
            }
            case E::value: elementPath(); break;
            case E::object_end:
            case E::array_end: stack.pop_back(); break;
        }
        return true;
    };

    try {
        out = nlohmann::ordered_json::parse(text, callback);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        faults.Add("", "malformed JSON: " + ParseMessage(e.what()));
        return false;
    } catch (const std::exception& e) {
        faults.Add("", "malformed JSON: " + ParseMessage(e.what()));
        return false;
    }
    return true;
}

}  // namespace sf
