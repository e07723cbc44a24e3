/*
 * Writes trace events to a temporary file and reads them back as text, checking that they keep
 * their order, carry time and frame, and are ignored while no file is open.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/Trace.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

TEST(TraceTest, WritesOneOrderedLinePerEventOnlyWhileOpen) {
    auto path = std::filesystem::temp_directory_path() / ("trace-" + std::to_string(::getpid()) + ".jsonl");
    TestWorld world;
    Trace::Emit("Ignored", "x", 1);  // not open: nothing happens
    ASSERT_TRUE(Trace::Open(path.string()));
    // Three steps give frame 3 and a time of 0.05, so one step lasts a sixtieth of a second.
    world.Step(3);
    Trace::Emit("EnemyKilled", "id", 7);
    Trace::Emit("Money", "total", 15, "delta", 5);
    Trace::Close();
    std::ifstream in(path);
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    // A third line would mean that the event sent before opening had been written after all.
    EXPECT_FALSE(std::getline(in, c));
    EXPECT_EQ(a, R"({"t":0.05,"frame":3,"event":"EnemyKilled","id":7})");
    EXPECT_EQ(b, R"({"t":0.05,"frame":3,"event":"Money","total":15,"delta":5})");
    std::filesystem::remove(path);
    EXPECT_FALSE(Trace::Open("/nonexistent-dir/x/trace.jsonl"));
    EXPECT_FALSE(Trace::Enabled());
}

}  // namespace
}  // namespace sf
