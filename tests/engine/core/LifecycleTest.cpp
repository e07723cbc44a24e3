// Life-cycle order, activation, destruction and templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace sf {
namespace {

// Shared by all Recorders and holding "tag:Callback" entries in call order. It is global so that
// entries outlive the components that wrote them, which lets a test read OnDestroy after the
// object is gone.
std::vector<std::string> g_log;

class Recorder : public Component {
public:
    // Read at the moment of each callback. Adding a Recorder to an active object outside a Build
    // runs Awake at once, so a tag set afterwards misses "r:Awake" and "r:OnEnable"; tests that
    // need the tag there set it inside Build or while the object is inactive.
    std::string tag = "r";
    void Awake() override { g_log.push_back(tag + ":Awake"); }
    void OnEnable() override { g_log.push_back(tag + ":OnEnable"); }
    void Start() override { g_log.push_back(tag + ":Start"); }
    void Update() override { g_log.push_back(tag + ":Update"); }
    void LateUpdate() override { g_log.push_back(tag + ":LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(tag + ":FixedUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ":OnDestroy"); }
};

// Overrides no callback, so lookups and references can be tested without adding to the log.
class Passive : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    // The scene is new for each test but the log is not, so it has to be emptied here.
    void SetUp() override { g_log.clear(); }
    Scene scene;
};

TEST_F(LifecycleTest, FullOrderOverOneObjectsLife) {
    GameObject* go = scene.CreateObject("a");
    go->AddComponent<Recorder>();
    // On an active object both calls happen inside AddComponent; Start is left to the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    g_log.clear();
    // Two frames of 1/60 s: the first has no fixed step (0.0167 < 0.02), the second has one.
    scene.Frame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
    g_log.clear();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    g_log.clear();
    scene.Destroy(go);
    EXPECT_TRUE(g_log.empty()) << "destroy is deferred to the end of the frame";
    // The object may still get its updates before the destruction at the end of this frame, so
    // only the last two entries are checked.
    scene.Frame(1.0f / 60);
    EXPECT_EQ(g_log.back(), "r:OnDestroy");
    EXPECT_EQ(g_log[g_log.size() - 2], "r:OnDisable");
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndAreCapped) {
    GameObject* go = scene.CreateObject("a");
    go->AddComponent<Recorder>();
    int fixed = 0;
    for (int i = 0; i < 60; ++i) {
        g_log.clear();
        scene.Frame(1.0f / 60);
        // The log is emptied every frame, so the count is carried in `fixed`; each comparison adds
        // 0 or 1.
        for (auto& l : g_log) fixed += l == "r:FixedUpdate";
    }
    EXPECT_EQ(fixed, 50) << "one second is fifty 0.02 s steps";
    g_log.clear();
    // One second would hold fifty steps of 0.02 s, so without the cap this single frame would run
    // them all.
    scene.Frame(1.0f);  // a long hitch runs at most five steps
    fixed = 0;
    for (auto& l : g_log) fixed += l == "r:FixedUpdate";
    EXPECT_EQ(fixed, 5) << "the cap on fixed steps per frame";
}

TEST_F(LifecycleTest, TemplateFieldsAreSetBeforeAwake) {
    std::string seenInAwake;
    struct Reader : Component {
        std::string value;
        std::string* out = nullptr;
        void Awake() override { *out = value; }
    };
    // The builder runs first and Awake only after it returns. If Awake ran inside AddComponent,
    // `out` would still be null when Reader writes through it.
    Template t{"thing", [&](GameObject& root) {
                   auto* r = root.AddComponent<Reader>();
                   r->out = &seenInAwake;
                   r->value = "authored";
               }};
    GameObject* g = scene.Instantiate(t);
    EXPECT_EQ(g->name(), "thing");
    EXPECT_EQ(seenInAwake, "authored");
}

TEST_F(LifecycleTest, DeactivationPropagatesAndAwakeWaitsForFirstActivation) {
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    // Done before the component is added: the child is then inactive through its parent, Awake is
    // held back, and the tag set below is in place when it runs.
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    r->tag = "c";
    EXPECT_TRUE(g_log.empty()) << "an inactive object's component sleeps until activated";
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    g_log.clear();
    // The child's own flag goes off first, which logs its one OnDisable. Turning the parent off
    // and on afterwards changes nothing for it, because that flag stays off.
    child->SetActive(false);
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:OnDisable"})) << "a child already inactive is not disabled twice";
    g_log.clear();
    parent->SetActive(true);
    EXPECT_TRUE(g_log.empty()) << "the child stays inactive by itself";
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesAndStartWaits) {
    GameObject* go = scene.CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Drops the Awake and OnEnable from AddComponent along with whatever disabling logged, so the
    // next frame is judged alone.
    g_log.clear();
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    scene.Frame(1.0f / 60);
    // Time gathers while the component is disabled: the two frames make 0.033 s, enough for one
    // fixed step. Fixed steps run ahead of the pending Start, so FixedUpdate is logged before it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnEnable", "r:FixedUpdate", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        Scene* s = nullptr;
        bool done = false;
        void Update() override {
            // Update runs every frame; the flag keeps the second frame from spawning another
            // object and mixing its entries into the log.
            if (done) return;
            done = true;
            // Build holds Awake back until the lambda returns, so the tag is already "late" in the
            // first entry.
            s->Build([&] { s->CreateObject("late")->AddComponent<Recorder>()->tag = "late"; });
        }
    };
    auto* sp = scene.CreateObject("s")->AddComponent<Spawner>();
    sp->s = &scene;
    scene.Frame(1.0f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:LateUpdate"}))
        << "late update still reaches it, its Start and Update wait for the next frame";
    g_log.clear();
    scene.Frame(1.0f / 60);
    // The second frame brings the total to 0.033 s, so a fixed step is due, and it comes before
    // Start here as well.
    EXPECT_EQ(g_log[0], "late:FixedUpdate");
    EXPECT_EQ(g_log[1], "late:Start");
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAndDelayedDestroyWaits) {
    GameObject* go = scene.CreateObject("a");
    auto* p = go->AddComponent<Passive>();
    Ref<GameObject> ref(go);
    Ref<Passive> cref(p);
    // The transform is reached through the object rather than added by hand, yet a reference to it
    // must empty together with the other two.
    Ref<Transform> tref(&go->transform());
    scene.Destroy(go, 0.5f);
    // 29 frames are 0.483 s, short of the 0.5 s delay. The two frames after the check reach 0.517
    // s, which leaves room for rounding at exactly thirty.
    for (int i = 0; i < 29; ++i) scene.Frame(1.0f / 60);
    EXPECT_TRUE(ref.IsValid());
    scene.Frame(1.0f / 60);
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(ref.IsValid());
    EXPECT_FALSE(cref.IsValid());
    EXPECT_FALSE(tref.IsValid());
    EXPECT_EQ(ref.Get(), nullptr);
    // A fresh object that may reuse the memory is not mistaken for the old one.
    GameObject* other = scene.CreateObject("b");
    EXPECT_FALSE(ref.IsValid());
    EXPECT_TRUE(Ref<GameObject>(other).IsValid());
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndDestroyInOnDestroyIsSafe) {
    // Asks for another destruction while the scene is already carrying one out. Only one frame is
    // run, so the request must be served in that same frame for `other` to be gone.
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override {
            if (next) gameObject().scene().Destroy(next);
        }
    };
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    GameObject* other = scene.CreateObject("o");
    parent->AddComponent<Chain>()->next = other;
    Ref<GameObject> c(child), o(other);
    scene.Destroy(parent);
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(c.IsValid());
    EXPECT_FALSE(o.IsValid());
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST_F(LifecycleTest, ATreeHearsOnDisableThenOnDestroyBeforeAnyOfItIsFreed) {
    // Holds its child through a Ref, so it can tell whether the child still exists without
    // touching freed memory.
    struct Watcher : Recorder {
        Ref<Recorder> child;
        void OnDisable() override {
            Recorder::OnDisable();
            // Unsubscribing from a child's event here must find the child still in memory.
            g_log.push_back(child.IsValid() ? "child still there" : "child gone");
        }
    };
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    scene.Build([&] {
        parent->AddComponent<Watcher>()->tag = "p";
        child->AddComponent<Recorder>()->tag = "c";
    });
    // Set after Build, since the child's Recorder does not exist before it.
    parent->GetComponent<Watcher>()->child = child->GetComponent<Recorder>();
    g_log.clear();
    scene.Destroy(parent);
    scene.Frame(1.0f / 60);
    // The frame's ordinary updates come earlier in the log, so only the five teardown entries are
    // compared. Disabling goes from parent to child, destroying from child to parent.
    std::vector<std::string> tail(g_log.end() - 5, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p:OnDisable", "child still there", "c:OnDisable", "c:OnDestroy",
                                              "p:OnDestroy"}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeListsActiveInCreationOrder) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c");
    auto* pa = a->AddComponent<Passive>();
    b->AddComponent<Passive>();
    auto* pc = c->AddComponent<Passive>();
    // The inactive object drops out of both the search by type and the search by name below.
    b->SetActive(false);
    auto found = scene.FindObjectsOfType<Passive>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], pa);
    EXPECT_EQ(found[1], pc);
    EXPECT_EQ(scene.Find("c"), c);
    EXPECT_EQ(scene.Find("b"), nullptr);
}

TEST_F(LifecycleTest, SingleLoadReplacesObjectsButKeepsMarkedOnes) {
    int loads1 = 0;
    scene.RegisterScene(0, "Loader", [](Scene& s) { s.CreateObject("loader"); });
    scene.RegisterScene(1, "Main", [&](Scene& s) {
        s.CreateObject("main");
        ++loads1;
    });
    scene.LoadSceneImmediate(0);
    GameObject* kept = scene.CreateObject("services");
    scene.CreateObject("child", kept);
    scene.DontDestroyOnLoad(kept);
    // Only queues the load: the old scene's objects stay findable until the next frame carries it
    // out.
    auto op = scene.LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(scene.Find("loader"), nullptr);
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(scene.Find("loader"), nullptr);
    EXPECT_NE(scene.Find("main"), nullptr);
    EXPECT_NE(scene.Find("services"), nullptr);
    // Only the parent was marked, and its child is kept with it.
    EXPECT_NE(scene.Find("child"), nullptr);
    EXPECT_EQ(scene.activeSceneIndex(), 1);
    EXPECT_EQ(scene.activeSceneName(), "Main");
    scene.LoadSceneImmediate(0, LoadSceneMode::Additive);
    EXPECT_NE(scene.Find("main"), nullptr) << "additive keeps what is there";
    // An additive load leaves the active scene as it was, and the count below shows that Main's
    // builder did not run again.
    EXPECT_EQ(scene.activeSceneIndex(), 1);
    EXPECT_EQ(loads1, 1);
}

TEST_F(LifecycleTest, TransformWorldPoseAndReparenting) {
    GameObject* p = scene.CreateObject("p");
    GameObject* c = scene.CreateObject("c", p);
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(Quat::Euler(0, 90, 0));
    c->transform().SetLocalPosition({0, 0, 1});
    Vec3 w = c->transform().position();
    // The yaw turns the local offset (0, 0, 1) into (1, 0, 0), and adding the parent's (10, 0, 0)
    // gives x = 11.
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    EXPECT_NEAR(c->transform().forward().x, 1, 1e-4) << "a yaw of 90 turns +z towards +x";
    // Passing true keeps the world pose. With no parent, local and world are the same, so the
    // local x goes from 0 to 11.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 11, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().x, 11, 1e-4);
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// A component's first use of a system can come from another system's call (a routine, a
// camera event): the new one joins without the frame's walk over the systems going astray.
struct Late : ISceneSystem {
    explicit Late(Scene&) {}
    int frames = 0;
    void OnEndOfFrame() override { ++frames; }
};
// Each N is a type of its own, so each one takes a separate place in the scene's list of systems.
template <int N> struct Filler : ISceneSystem {
    explicit Filler(Scene&) {}
};
struct Adder : ISceneSystem {
    explicit Adder(Scene& s) : scene(&s) {}
    Scene* scene;
    // Runs every frame, but from the second on GetOrAddSystem finds the existing systems, so the
    // list grows only in the first.
    void OnAfterUpdate(float) override {
        // Enough new ones that the list has to grow and move.
        scene->GetOrAddSystem<Filler<1>>();
        scene->GetOrAddSystem<Filler<2>>();
        scene->GetOrAddSystem<Filler<3>>();
        scene->GetOrAddSystem<Filler<4>>();
        scene->GetOrAddSystem<Late>();
    }
};

TEST(SceneSystemsTest, ASystemAddedDuringAFramesCallsTakesPartInTheRestOfThatFrame) {
    Scene scene;
    scene.AddSystem<Adder>(scene);
    scene.AddSystem<Filler<0>>(scene);  // one after the adder, walked after the list has moved
    scene.Frame(1.0f / 60);
    Late* late = scene.GetSystem<Late>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->frames, 1) << "its end of frame ran in the frame that added it";
    scene.Frame(1.0f / 60);
    // Exactly one more: the second frame reused the same Late and called it once.
    EXPECT_EQ(late->frames, 2);
}

}  // namespace
}  // namespace sf
