// Start-up: the loader scene opens the game scene after its first frame; marked objects survive.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/flow/DontDestroyOnLoadGameObject.h"
#include "game/flow/Loader.h"
#include "game/flow/PrefabBasedLevelHolder.h"

namespace sf {
namespace {

// Drives a bare Scene by hand through a start-up of two registered scenes. The build callbacks run
// when their scene is loaded, so mainLoads counts the loads of scene 1, and loader points at the
// component made by scene 0. Tests load scene 0 directly and then call Frame, which is where the
// switch to scene 1 happens.
class SceneStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.RegisterScene(0, "Loading", [this](Scene& s) {
            loader = s.CreateObject("Loader")->AddComponent<Loader>();
            GameObject* services = s.CreateObject("PublisherServices");
            services->AddComponent<DontDestroyOnLoadGameObject>();
            // The child carries no marker of its own, so its survival has to come from its parent.
            // LoadingArt is an unmarked root and shows the opposite case.
            s.CreateObject("ConsentScreen", services);
            s.CreateObject("LoadingArt");
        });
        scene.RegisterScene(1, "Main", [this](Scene& s) {
            ++mainLoads;
            s.CreateObject("LevelHolder")->AddComponent<PrefabBasedLevelHolder>();
        });
    }

    Scene scene;
    // A Ref can be asked whether its object still exists, which a raw pointer could not answer
    // after the scene change.
    Ref<Loader> loader;
    int mainLoads = 0;
};

TEST_F(SceneStartupTest, TheGameSceneReplacesTheLoaderSceneAfterTheFirstFrame) {
    scene.LoadSceneImmediate(0);
    EXPECT_EQ(scene.activeSceneIndex(), 0);
    EXPECT_EQ(mainLoads, 0) << "nothing is loaded before the loader's first frame";
    EXPECT_EQ(scene.targetFrameRate(), 0) << "the loading frame is not paced: the level's first frame follows at once";

    scene.Frame(1.0f / 60);
    EXPECT_EQ(scene.activeSceneIndex(), 1);
    EXPECT_EQ(mainLoads, 1);
    EXPECT_NE(scene.FindObjectOfType<PrefabBasedLevelHolder>(), nullptr);
    EXPECT_FALSE(loader.IsValid());
    EXPECT_EQ(scene.Find("LoadingArt"), nullptr);

    scene.Frame(1.0f / 60);
    EXPECT_EQ(mainLoads, 1) << "the game scene is loaded once";
}

TEST_F(SceneStartupTest, AnObjectMarkedToSurviveKeepsItselfAndItsChildren) {
    scene.LoadSceneImmediate(0);
    GameObject* services = scene.Find("PublisherServices");
    ASSERT_NE(services, nullptr);
    Ref<GameObject> kept(services);

    scene.Frame(1.0f / 60);
    ASSERT_TRUE(kept.IsValid());
    // Scene 1 never creates this name, and the address matches too, so it is the same object and
    // not a rebuilt one.
    EXPECT_EQ(scene.Find("PublisherServices"), services);
    EXPECT_NE(scene.Find("ConsentScreen"), nullptr);
}

}  // namespace
}  // namespace sf
