// Fuzzes the content loader and checker with whole content folders: the shipped content with
// some files replaced. An input is the text of levels/01-first.json, or sections that each
// start with a line ">>> assets/NAME.json" or ">>> levels/NAME" (text before the first
// header still replaces levels/01-first.json). Every fault must be reported, never a crash.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/content/ContentDatabase.h"
#include "game/content/ContentLoader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = ">>> ";
constexpr std::string_view kDefaultFile = "levels/01-first.json";

// "assets/NAME" or "levels/NAME" with a plain file name: the input never writes elsewhere.
bool IsContentFile(std::string_view rel) {
    const bool folder = rel.starts_with("assets/") || rel.starts_with("levels/");
    if (!folder) return false;
    const std::string_view name = rel.substr(7);
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

struct Folder {
    fs::path root;
    std::map<std::string, std::string> shipped;  ///< relative path -> text
};

Folder& Scratch() {
    static Folder folder = [] {
        Folder f;
        std::string pattern = (fs::temp_directory_path() / "stackfort-fuzz-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        f.root = pattern;
        for (const char* sub : {"assets", "levels"}) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(fs::path(STACKFORT_CONTENT_DIR) / sub, ec)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                f.shipped[std::string(sub) + "/" + entry.path().filename().string()] = text.str();
            }
        }
        // Quiet: the faults are the point, and libFuzzer's own output is what matters.
        sf::Log::SetSink([](sf::LogLevel, std::string_view) {});
        std::atexit([] { std::filesystem::remove_all(Scratch().root); });
        return f;
    }();
    return folder;
}

void Write(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder& folder = Scratch();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::map<std::string, std::string> files = folder.shipped;
    std::string current(kDefaultFile);
    std::string text;
    bool any = false;
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        if (line.starts_with(kHeader) && IsContentFile(line.substr(kHeader.size()))) {
            if (any || !text.empty()) files[current] = text;
            current = std::string(line.substr(kHeader.size()));
            text.clear();
            any = true;
        } else {
            text.append(line);
            if (end < input.size()) text.push_back('\n');
        }
        start = end + 1;
    }
    files[current] = text;

    std::error_code ec;
    fs::remove_all(folder.root / "assets", ec);
    fs::remove_all(folder.root / "levels", ec);
    fs::create_directories(folder.root / "assets");
    fs::create_directories(folder.root / "levels");
    for (const auto& [rel, body] : files) Write(folder.root / rel, body);

    sf::ContentDatabase db;
    std::vector<std::string> errors;
    const bool ok = sf::ContentLoader::LoadAll(folder.root.string(), db, errors);
    // A load that fails says why; one that passes says nothing.
    if (ok != errors.empty()) std::abort();
    return 0;
}
