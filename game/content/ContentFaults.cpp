#include "game/content/ContentFaults.h"

#include <cstdio>

namespace sf {

namespace {

// Control bytes and DEL are escaped, so a message never carries terminal control sequences from
// a file (or a file name) to the console.
void AppendSafe(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
}

}  // namespace

ContentFaults::ContentFaults(std::string_view file, std::vector<std::string>& errors) : _errors(errors) {
    AppendSafe(_file, file);  // file names come from the folder listing and may hold anything
}

void ContentFaults::Add(std::string_view path, std::string_view reason) {
    std::string line = _file;
    line += ": ";
    if (path.empty())
        line += "/";
    else
        line += path;
    line += ": ";
    AppendSafe(line, reason);
    _errors.push_back(std::move(line));
    ++_count;
}

void ContentFaults::AddFileFault(std::string_view reason) {
    std::string line = _file + ": ";
    AppendSafe(line, reason);
    _errors.push_back(std::move(line));
    ++_count;
}

std::string ContentFaults::Child(std::string_view path, std::string_view key) {
    std::string out(path);
    out.push_back('/');
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped.push_back(c);
    }
    if (escaped.size() > 64) escaped = escaped.substr(0, 64) + "...";
    AppendSafe(out, escaped);
    return out;
}

std::string ContentFaults::Child(std::string_view path, std::size_t index) {
    return std::string(path) + "/" + std::to_string(index);
}

std::string ContentFaults::Quote(std::string_view text) {
    constexpr std::size_t kMax = 48;
    std::string out = "\"";
    AppendSafe(out, text.substr(0, kMax));
    if (text.size() > kMax) out += "...";
    out += "\"";
    return out;
}

}  // namespace sf
