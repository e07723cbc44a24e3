// A private copy of the shipped content folder in the temp folder, for tests that edit or break
// content files; removed again when the copy goes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sf::test {

class ContentCopy {
public:
    ContentCopy() {
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("stackfort-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(STACKFORT_CONTENT_DIR, _dir, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::string dir() const { return _dir.string(); }

    std::string Read(const std::string& file) const {
        std::ifstream in(_dir / file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(_dir / file) << text; }
    /// Replaces the first `from` in the file with `to`; fails the test when `from` is not there.
    void Edit(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = Read(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        text.replace(at, from.size(), to);
        Write(file, text);
    }

private:
    std::filesystem::path _dir;
};

}  // namespace sf::test
