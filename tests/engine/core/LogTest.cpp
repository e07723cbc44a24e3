// The log from two threads at once (the start-up prepares the game beside the window's opening):
// every line reaches the sink whole, once, in its thread's order; and a capture made on one
// thread keeps that thread's lines only, passing the other's on instead of swallowing them.
#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace sf {
namespace {

struct Logged {
    LogLevel level;
    std::string text;
};

/// Collects every line in a plain vector: the log calls a sink for one line at a time.
class CollectingSink {
public:
    CollectingSink() {
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~CollectingSink() { Log::SetSink(std::move(_previous)); }
    CollectingSink(const CollectingSink&) = delete;
    CollectingSink& operator=(const CollectingSink&) = delete;

    std::vector<Logged> lines;

private:
    Log::Sink _previous;
};

TEST(LogTest, LinesFromTwoThreadsAtOnceEachArriveWholeOnceAndInTheirThreadsOrder) {
    constexpr int kLines = 3000;
    // Long enough that a line written in pieces, or two at once, would show.
    const std::string tail(200, 'x');
    CollectingSink sink;
    std::latch go(2);
    auto logLines = [&](char name) {
        go.arrive_and_wait();
        for (int i = 0; i < kLines; ++i) {
            if (i % 3 == 0)
                Log::ErrorF(name, ' ', i, ' ', tail);
            else
                Log::InfoF(name, ' ', i, ' ', tail);
        }
    };
    std::thread a(logLines, 'a');
    std::thread b(logLines, 'b');
    a.join();
    b.join();

    ASSERT_EQ(sink.lines.size(), 2u * kLines);
    int next[2] = {0, 0};
    for (const Logged& line : sink.lines) {
        ASSERT_TRUE(line.text.starts_with("a ") || line.text.starts_with("b ")) << line.text;
        int& expected = next[line.text[0] - 'a'];
        ASSERT_EQ(line.text, std::string(1, line.text[0]) + ' ' + std::to_string(expected) + ' ' + tail);
        EXPECT_EQ(line.level, expected % 3 == 0 ? LogLevel::Error : LogLevel::Info) << line.text;
        ++expected;
    }
    EXPECT_EQ(next[0], kLines);
    EXPECT_EQ(next[1], kLines);
}

TEST(LogTest, ACaptureOnOneThreadKeepsItsLinesAndPassesAnotherThreadsLinesOn) {
    CollectingSink sink;
    std::promise<void> captured;
    std::promise<void> otherLogged;
    std::vector<std::string> kept;
    std::thread worker([&] {
        {
            LogCapture capture;
            Log::Info("worker, captured");
            captured.set_value();
            otherLogged.get_future().wait();
            for (const LogCapture::Line& line : capture.Lines()) kept.push_back(line.text);
        }
        Log::Error("worker, after its capture");
    });
    captured.get_future().wait();
    Log::Error("main, while the worker captures");
    otherLogged.set_value();
    worker.join();

    EXPECT_EQ(kept, std::vector<std::string>{"worker, captured"});
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0].text, "main, while the worker captures");
    EXPECT_EQ(sink.lines[0].level, LogLevel::Error);
    EXPECT_EQ(sink.lines[1].text, "worker, after its capture");
}

}  // namespace
}  // namespace sf
