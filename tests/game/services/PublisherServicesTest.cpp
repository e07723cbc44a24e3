// Publisher service hooks: what reaches the services in use, and the desktop stand-in's behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/CustomConsoleCommands.h"
#include "game/services/DesktopPublisherServices.h"
#include "game/services/IPublisherServices.h"
#include "game/services/PellatonManualStart.h"

namespace sf {
namespace {

// Records the calls the game makes, in order.
class RecordingServices final : public IPublisherServices {
public:
    // Each entry is the method's name, followed by its argument where there is one, so comparing
    // the list with an expected one checks calls, order and arguments together.
    void StartLauncher() override { calls.push_back("StartLauncher"); }
    void SetUserId(std::string userId) override { calls.push_back("SetUserId " + userId); }
    void OpenMediationDebugger() override { calls.push_back("OpenMediationDebugger"); }
    void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override {
        calls.push_back("ShowInterstitial " + std::string(placement));
        // Continues at once, as if the advert had been closed immediately. The callback must not
        // be empty, because calling an empty std::function throws.
        onClosed();
    }
    bool IsInterstitialReady() const override { return true; }
    std::vector<std::string> calls;
};

class PublisherServicesTest : public ::testing::Test {
protected:
    // The current services are a global pointer to an object local to a test, so it is reset to
    // keep it from reaching the next test.
    void TearDown() override { IPublisherServices::SetCurrent(nullptr); }
};

// The start with an id must pass the id on before it starts the launcher. The start without one
// must not send a user id at all.
TEST_F(PublisherServicesTest, HooksReachTheServicesInUse) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* name;
        void (*hook)();
        Calls expected;
    };
    const Case cases[] = {
        {"manual start", [] { PellatonManualStart::StartSDK(); }, {"StartLauncher"}},
        {"manual start with id", [] { PellatonManualStart::StartSDK("u-42"); }, {"SetUserId u-42", "StartLauncher"}},
        {"mediation debugger", [] { CustomConsoleCommands::OpenMediationDebugger(); }, {"OpenMediationDebugger"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder per case keeps the lists apart, and SetCurrent replaces the pointer to
        // the one that has just gone out of scope.
        RecordingServices services;
        IPublisherServices::SetCurrent(&services);
        c.hook();
        EXPECT_EQ(services.calls, c.expected);
    }
}

// Passing null does not leave the game without services: Current() then returns the desktop
// implementation, so callers get a usable reference either way.
TEST_F(PublisherServicesTest, WithoutAChoiceTheDesktopServicesAreUsed) {
    RecordingServices services;
    IPublisherServices::SetCurrent(&services);
    EXPECT_EQ(&IPublisherServices::Current(), &services);
    IPublisherServices::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<DesktopPublisherServices*>(&IPublisherServices::Current()), nullptr);
}

// The desktop never has an advert ready, yet asking for one still runs the continuation, before
// the call returns. Game flow that waits for the close therefore doesn't hang.
TEST_F(PublisherServicesTest, DesktopInterstitialShowsNothingAndContinuesAtOnceExactlyOnce) {
    DesktopPublisherServices desktop;
    LogCapture log;
    EXPECT_FALSE(desktop.IsInterstitialReady());
    int closed = 0;
    desktop.ShowInterstitial("Next Level", [&closed] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("Next Level", LogLevel::Info));
    EXPECT_EQ(log.ErrorCount(), 0);
    desktop.ShowInterstitial("Restart", nullptr);  // an empty continuation is harmless
    // Still 1: the second call had its own empty continuation and did not run the earlier one
    // again.
    EXPECT_EQ(closed, 1);
}

// Each call must leave exactly one info line that contains the call's name or its argument. That
// includes the plain readiness query.
TEST_F(PublisherServicesTest, DesktopServicesWriteOneLinePerCall) {
    struct Case {
        const char* name;
        void (*call)(DesktopPublisherServices&);
        const char* fragment;
    };
    const Case cases[] = {
        {"launcher", [](DesktopPublisherServices& d) { d.StartLauncher(); }, "StartLauncher"},
        {"user id", [](DesktopPublisherServices& d) { d.SetUserId("u-7"); }, "u-7"},
        {"debugger", [](DesktopPublisherServices& d) { d.OpenMediationDebugger(); }, "OpenMediationDebugger"},
        {"interstitial", [](DesktopPublisherServices& d) { d.ShowInterstitial("Restart", [] {}); }, "Restart"},
        {"ready", [](DesktopPublisherServices& d) { (void)d.IsInterstitialReady(); }, "IsInterstitialReady"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopPublisherServices desktop;
        // Created after the services object, so only the call itself is counted and nothing logged
        // during construction.
        LogCapture log;
        c.call(desktop);
        // An assertion rather than an expectation, because the checks below index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_NE(log.Lines()[0].text.find(c.fragment), std::string::npos);
    }
}

}  // namespace
}  // namespace sf
