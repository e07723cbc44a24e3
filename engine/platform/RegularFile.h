// Reads a file given from outside (an input script, a content file) only when it is a regular
// file of bounded size, and otherwise says what it is: a directory, a named pipe that would
// block, a device that never ends, a symbolic-link loop, a missing file.
#pragma once

#include <cstddef>
#include <string>

namespace sf {

class RegularFile {
public:
    RegularFile() = delete;

    /// True when `path` is a regular file (after following links); otherwise false with
    /// `reason` ("is a directory", "is a named pipe (FIFO)", ...).
    static bool Check(const std::string& path, std::string& reason);
    /// Reads the whole file into `out` when it is a regular file of at most `maxBytes`;
    /// otherwise false with `reason`. The size is checked while reading as well, for files
    /// that grow or report no size.
    static bool Read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& reason);
};

}  // namespace sf
