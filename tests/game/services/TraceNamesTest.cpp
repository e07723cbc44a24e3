// The trace's event names as the code emits them and as docs/ARCHITECTURE.md lists them for the
// tools that read the trace: the two sets must be the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace sf {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Every literal event name passed to Trace::Emit or Trace::EmitJson under `folder`.
std::set<std::string> EmittedNames(const std::filesystem::path& folder) {
    static const std::regex kEmit(R"re(Trace::Emit(?:Json)?\(\s*"([A-Za-z]+)")re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = ReadFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), kEmit), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

/// The backticked names of the paragraph that lists the trace's events.
std::set<std::string> DocumentedNames(const std::string& doc) {
    const std::string start = "Trace event names and fields are read by tools and tests:";
    const auto from = doc.find(start);
    if (from == std::string::npos) return {};
    const auto to = doc.find("\n\n", from);
    const std::string paragraph = doc.substr(from, to == std::string::npos ? std::string::npos : to - from);
    static const std::regex kName("`([A-Za-z]+)`");
    std::set<std::string> names;
    for (std::sregex_iterator it(paragraph.begin(), paragraph.end(), kName), end; it != end; ++it)
        names.insert((*it)[1]);
    names.erase("TraceNamesTest");  // the paragraph names this test too
    return names;
}

TEST(TraceNamesTest, EveryEmittedEventIsListedInTheArchitectureAndEveryListedOneIsEmitted) {
    const std::filesystem::path root = STACKFORT_SOURCE_DIR;
    std::set<std::string> emitted = EmittedNames(root / "game");
    emitted.merge(EmittedNames(root / "app"));
    const std::set<std::string> listed = DocumentedNames(ReadFile(root / "docs" / "ARCHITECTURE.md"));
    ASSERT_GT(emitted.size(), 20u) << "the scan found the Trace::Emit calls";
    ASSERT_FALSE(listed.empty()) << "the trace paragraph of docs/ARCHITECTURE.md was found";
    for (const std::string& name : emitted) EXPECT_TRUE(listed.count(name)) << name << " is emitted but not listed";
    for (const std::string& name : listed) EXPECT_TRUE(emitted.count(name)) << name << " is listed but never emitted";
}

}  // namespace
}  // namespace sf
