// A fresh folder per test, removed afterwards, with helpers for reading and writing raw files.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

// Makes a uniquely named folder under the system's temporary directory when constructed and
// deletes it with all its contents when destroyed. Paths built from it are useful only while the
// object lives, and copying is disabled because two owners would delete the same folder. The
// static read and write helpers take full paths, such as those operator/ gives, and pass bytes
// through unchanged in binary mode.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stackfort-prefs-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer;
        // afterwards pattern holds the real folder name.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    ~TempDir() {
        // With an error_code a failed removal is dropped; an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

    /// Files directly in the folder whose names start with prefix, sorted.
    std::vector<std::filesystem::path> FilesStartingWith(std::string_view prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        // directory_iterator gives no fixed order, so sorting makes results comparable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

private:
    std::filesystem::path _path;
};

}  // namespace sf
