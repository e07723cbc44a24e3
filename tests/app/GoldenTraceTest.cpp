// The headless demo of `make run` (tools/demo.jsonl, seed 1, a fresh data folder) traces the same
// bytes on every run, and those bytes hash to a pinned value: any change in game behaviour shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

/// FNV-1a 64 of the demo's trace file. It changes with game behaviour: after a change made on
/// purpose, put here the hash the failing test prints.
constexpr std::uint64_t kDemoTraceHash = 0x2d9a9e9c4c7c52b6ULL;

std::uint64_t Fnv1a64(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

/// Runs the demo the way `make run` does without a display, in its own fresh data folder, and
/// returns the trace it wrote (empty when the run failed; `output` then says why).
std::string RunDemo(std::string& output) {
    test::TempDir dir;
    int status = 0;
    const std::string args = "--headless --content " STACKFORT_SOURCE_DIR "/content --script " STACKFORT_SOURCE_DIR
                             "/tools/demo.jsonl --reset-progress --seed 1 --trace " +
                             (dir / "trace.jsonl") + " --data-dir " + (dir / "data");
    output = test::RunStackfort(args, status);
    if (status != 0) {
        output = "exit status " + std::to_string(status) + "\n" + output;
        return {};
    }
    std::ifstream in(dir / "trace.jsonl", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The first line where two traces part, for a failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(sa, la)), moreB = static_cast<bool>(std::getline(sb, lb));
        if (!moreA && !moreB) return "the traces are equal";
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(line) + ":\n  first:  " + (moreA ? la : "(end)") +
                   "\n  second: " + (moreB ? lb : "(end)");
    }
}

TEST(GoldenTraceTest, TheHashIsFnv1a64) {
    struct Case {
        const char* text;
        std::uint64_t hash;
    };
    const Case cases[] = {{"", 0xcbf29ce484222325ULL}, {"a", 0xaf63dc4c8601ec8cULL}, {"foobar", 0x85944171f73967e8ULL}};
    for (const Case& c : cases) EXPECT_EQ(Hex(Fnv1a64(c.text)), Hex(c.hash)) << '"' << c.text << '"';
}

TEST(GoldenTraceTest, TheDemoTracesTheSameBytesOnEveryRun) {
    std::string output;
    const std::string first = RunDemo(output);
    ASSERT_FALSE(first.empty()) << output;
    const std::string second = RunDemo(output);
    ASSERT_FALSE(second.empty()) << output;
    EXPECT_TRUE(first == second) << "two runs of the demo traced different bytes; " << FirstDifference(first, second);
}

TEST(GoldenTraceTest, TheDemoTraceHashesToThePinnedValue) {
    std::string output;
    const std::string trace = RunDemo(output);
    ASSERT_FALSE(trace.empty()) << output;
    // The demo has to reach the end of its level, or a broken start would pin a trace of nothing.
    EXPECT_NE(trace.find(R"("event":"LevelCompleted")"), std::string::npos)
        << "the demo did not win its level (" << trace.size() << " bytes of trace)";
    const std::uint64_t hash = Fnv1a64(trace);
    EXPECT_EQ(Hex(hash), Hex(kDemoTraceHash))
        << "the demo's game events changed (" << trace.size() << " bytes, hash " << Hex(hash)
        << "). If the new behaviour is meant, set kDemoTraceHash in tests/app/GoldenTraceTest.cpp to " << Hex(hash)
        << "; `make run` without a display prints these events.";
}

}  // namespace
}  // namespace sf
