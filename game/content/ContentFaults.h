// The faults found in one content file, each added to a shared list as "file: path: reason",
// where path is the JSON pointer of the place ("/" for the whole document).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class ContentFaults {
public:
    /// `file` is relative to the content folder ("levels/01-first.json").
    ContentFaults(std::string_view file, std::vector<std::string>& errors);

    /// `path` is a JSON pointer; empty means the whole document.
    void Add(std::string_view path, std::string_view reason);
    /// A fault of the file itself, outside its JSON: "file: reason".
    void AddFileFault(std::string_view reason);
    const std::string& file() const { return _file; }
    int count() const { return _count; }

    /// The JSON pointer of a member or an element below `path`.
    static std::string Child(std::string_view path, std::string_view key);
    static std::string Child(std::string_view path, std::size_t index);
    /// Authored text made safe to print: quoted, control bytes escaped, long text shortened.
    static std::string Quote(std::string_view text);

private:
    std::string _file;
    std::vector<std::string>& _errors;
    int _count = 0;
};

}  // namespace sf
