// The closing snapshot of the trace lists what the character carries, bottom to top: in the
// first shipped level it buys a pack and a boxed cannon at the pay zones and takes both.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/DevCommands.h"
#include "game/carrying/FollowingStack.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/level/Level.h"
#include "game/machines/Machine.h"
#include "game/player/Player.h"
#include "tests/app/ProcessRun.h"

namespace sf {
namespace {

using Json = nlohmann::json;

TEST(SnapshotStackTest, TheClosingSnapshotListsTheCarriedItemsBottomToTop) {
    test::TempDir dir;
    Screen::SetSize(1080, 1920);
    AppOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    test::MarkTutorialDone(options.dataDir);
    options.tracePath = dir / "trace.jsonl";
    options.seed = 3;
    {
        GameRun run(options);
        std::string error;
        ASSERT_TRUE(run.Start(error)) << error;
        Scene& scene = run.scene();
        auto frames = [&](auto done, int most) {
            for (int i = 0; i < most && !done(); ++i) run.Frame(1.0f / 60);
            return done();
        };
        ASSERT_TRUE(frames([&] { return scene.FindObjectOfType<Player>() != nullptr; }, 30));
        Player* player = scene.FindObjectOfType<Player>();
        ASSERT_TRUE(DevCommands::Run("money", {{"amount", 50}}));

        // One item from each machine: pay, wait for it at the output point, take it.
        for (const char* kind : {"Bullet", "Cannon"}) {
            SCOPED_TRACE(kind);
            const std::string machineName = std::string(kind) + "Machine";
            Machine* machine = scene.Find(machineName)->GetComponent<Machine>();
            const int carried = player->Stack().Count();
            ASSERT_TRUE(DevCommands::Run("goto", {{"object", std::string(kind) + "PayZone"}}));
            ASSERT_TRUE(frames([&] { return !machine->IsEmpty(); }, 400));
            player->GoTo(machine->transform().Find("OutputPoint0")->position());
            ASSERT_TRUE(frames([&] { return player->Stack().Count() == carried + 1; }, 120));
        }
        run.Finish();
    }
    std::ifstream in(dir / "trace.jsonl");
    std::vector<Json> snapshots;
    for (std::string line; std::getline(in, line);) {
        Json event = Json::parse(line);
        if (event["event"] == "Snapshot") snapshots.push_back(event);
    }
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["stack"], Json::array({"BulletPack", "Cannon"}));
    EXPECT_EQ(snapshots[0]["wallet"], 0) << "10 for the pack, 40 for the cannon";
}

}  // namespace
}  // namespace sf
