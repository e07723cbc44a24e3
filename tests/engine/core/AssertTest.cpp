// The assert handler, and the misuse of references, scenes and events it catches.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace sf {
namespace {

// Carries a failed check out to the test as an exception. It keeps its own copies of the texts
// because the throw unwinds past the failing check, whose message may be a temporary string.
struct AssertFailure : std::runtime_error {
    explicit AssertFailure(const AssertInfo& info)
        : std::runtime_error(std::string(info.message)),
          expression(info.expression),
          file(info.file),
          line(info.line) {}
    std::string expression;
    std::string file;
    int line;
};

// Throwing leaves the failing check at once, so the code behind it does not run and the test can
// go on in the same process.
void ThrowingHandler(const AssertInfo& info) { throw AssertFailure(info); }

void ReturningHandler(const AssertInfo&) {}

class Passive : public Component {};

// `destroyed` must be set before the component is destroyed, as `OnDestroy` writes through it
// without a check.
class Counter : public Component {
public:
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

class AssertTest : public ::testing::Test {
protected:
    // The handler is shared by the whole process, so the old one is kept and put back for the
    // tests that follow. `TearDown` runs before the fixture's members are destroyed, so `scene` is
    // torn down under the restored handler.
    void SetUp() override { _previous = SetAssertHandler(&ThrowingHandler); }
    void TearDown() override { SetAssertHandler(_previous); }
    Scene scene;

private:
    AssertHandler _previous = nullptr;
};

TEST_F(AssertTest, HandlerHearsExpressionMessageAndPlace) {
    int evaluated = 0;
    SF_ASSERT(++evaluated == 1, "holds");
    EXPECT_EQ(evaluated, 1) << "the condition is evaluated once and a true one calls nothing";
    // Points at the `SF_ASSERT` two lines below. Adding or removing a line between them breaks the
    // comparison with `f.line`.
    const int line = __LINE__ + 2;
    try {
        SF_ASSERT(evaluated == 2, std::string("evaluated ") + std::to_string(evaluated));
        FAIL() << "a false condition must reach the handler";
    } catch (const AssertFailure& f) {
        EXPECT_STREQ(f.what(), "evaluated 1");
        EXPECT_EQ(f.expression, "evaluated == 2");
        EXPECT_NE(f.file.find("AssertTest.cpp"), std::string::npos) << f.file;
        EXPECT_EQ(f.line, line);
    }
}

TEST_F(AssertTest, SetAssertHandlerReturnsThePreviousOneAndNullRestoresTheDefault) {
    // Each call returns what the call before it installed. After `nullptr` the next call reports
    // `DefaultAssertHandler`, not null, and the last one leaves the throwing handler in place as
    // `SetUp` had it.
    EXPECT_EQ(SetAssertHandler(&ReturningHandler), &ThrowingHandler);
    EXPECT_EQ(SetAssertHandler(nullptr), &ReturningHandler);
    EXPECT_EQ(SetAssertHandler(&ThrowingHandler), &DefaultAssertHandler);
}

TEST_F(AssertTest, DefaultHandlerLogsThePlaceAndAborts) {
    // Without this the fixture's handler would throw, and an exception leaving the statement does
    // not count as a death.
    SetAssertHandler(nullptr);
    EXPECT_DEATH(SF_ASSERT(1 + 1 == 3, "arithmetic broke"),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3: arithmetic broke");
}

TEST_F(AssertTest, AHandlerThatReturnsStillStopsTheProgram) {
    // The code after a check relies on it; carrying on would dereference what it guards.
    SetAssertHandler(&ReturningHandler);
    // The empty pattern accepts any output, so the exit status decides. Had the check let
    // execution continue, `exit(0)` would end the child process successfully, which a death test
    // counts as a failure.
    EXPECT_DEATH(
        {
            SF_ASSERT(false, "must not go on");
            std::fprintf(stderr, "went on past a failed check\n");
            std::exit(0);
        },
        "");
}

TEST_F(AssertTest, FollowingAnEmptyOrDestroyedRefFails) {
    Ref<GameObject> empty;
    EXPECT_THROW((void)empty->name(), AssertFailure);
    EXPECT_THROW((void)(*empty).name(), AssertFailure);
    EXPECT_EQ(empty.Get(), nullptr) << "Get and the bool test stay the way to ask";
    EXPECT_FALSE(empty);

    GameObject* go = scene.CreateObject("target");
    Ref<GameObject> ref(go);
    Ref<Passive> comp(go->AddComponent<Passive>());
    EXPECT_EQ(ref->name(), "target");
    EXPECT_EQ(&(*comp).gameObject(), go);
    scene.Destroy(go);
    // `Destroy` marks the object and the frame carries it out. After that `go` dangles, while both
    // refs, including the one to the component, must notice that their target is gone.
    scene.Frame(1.0f / 60);
    EXPECT_THROW((void)ref->name(), AssertFailure);
    EXPECT_THROW((void)comp->gameObject(), AssertFailure);
}

TEST_F(AssertTest, AComponentOutsideAnObjectFailsInsteadOfFollowingNull) {
    Passive loose;
    EXPECT_THROW((void)loose.gameObject(), AssertFailure);
    EXPECT_THROW((void)loose.transform(), AssertFailure);
    EXPECT_THROW((void)loose.scene(), AssertFailure);
}

TEST_F(AssertTest, InstantiatingAnEmptyTemplateFailsAndCreatesNothing) {
    GameObject* parent = scene.CreateObject("parent");
    Template empty{"missing", nullptr};
    // All three ways to instantiate are tried, as each must refuse the null build function before
    // it makes an object. The count of 1 below is `parent` alone.
    EXPECT_THROW(scene.Instantiate(empty), AssertFailure);
    EXPECT_THROW(scene.Instantiate(empty, parent), AssertFailure);
    EXPECT_THROW(scene.Instantiate(empty, Vec3{1, 2, 3}, Quat::Identity()), AssertFailure);
    EXPECT_EQ(scene.ObjectCount(), 1);
    EXPECT_EQ(parent->transform().childCount(), 0);
    // The scene builds normally afterwards: no build was left half open.
    bool awake = false;
    // `flag` is assigned after `AddComponent` returns, so `Awake` has to wait until the build
    // function is done; run any earlier it would write through null. A build left open by the
    // failures above would keep it from running at all.
    struct Waker : Component {
        bool* flag = nullptr;
        void Awake() override { *flag = true; }
    };
    scene.Instantiate(Template{"fine", [&](GameObject& root) { root.AddComponent<Waker>()->flag = &awake; }});
    EXPECT_TRUE(awake);
}

TEST_F(AssertTest, ObjectsOfAnotherSceneAreNotDestroyedOrAdopted) {
    Scene other;
    GameObject* stranger = other.CreateObject("stranger");
    GameObject* local = scene.CreateObject("local");
    EXPECT_THROW(scene.Destroy(stranger), AssertFailure);
    // Both scenes get a frame because destruction happens there: an object wrongly queued in
    // either one would be missing from the counts below.
    scene.Frame(1.0f / 60);
    other.Frame(1.0f / 60);
    EXPECT_EQ(other.ObjectCount(), 1);
    EXPECT_EQ(scene.ObjectCount(), 1);

    // The check must come before any link is changed, so the object still has no parent after the
    // throw. The same holds for creating a child under a foreign parent.
    EXPECT_THROW(stranger->transform().SetParent(&local->transform()), AssertFailure);
    EXPECT_EQ(stranger->transform().parent(), nullptr);
    EXPECT_THROW(scene.CreateObject("child", stranger), AssertFailure);
    EXPECT_EQ(stranger->transform().childCount(), 0);
    // `other` is a local and dies before the fixture's scene, so the fixture's scene is made the
    // active one first.
    scene.MakeActive();
}

TEST_F(AssertTest, ChildIndexOutOfRangeFails) {
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    // Valid indices run from 0 to `childCount() - 1`. With one child, 1 and -1 are the nearest
    // values outside on either side.
    EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
    EXPECT_THROW(parent->transform().GetChild(1), AssertFailure);
    EXPECT_THROW(parent->transform().GetChild(-1), AssertFailure);
}

TEST_F(AssertTest, DestroyingTwiceIsAllowedAndDestroysOnce) {
    // Not misuse: two systems may both decide an object is done in the same frame.
    int destroyed = 0;
    GameObject* go = scene.CreateObject("twice");
    go->AddComponent<Counter>()->destroyed = &destroyed;
    scene.Destroy(go);
    scene.Destroy(go);
    // The delay of 0.1 s is about 6 frames, so this request comes due well after the object is
    // gone. The ten extra frames below last about 0.17 s and pass that moment.
    scene.Destroy(go, 0.1f);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.ObjectCount(), 0);
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);  // the delayed one finds nothing
    EXPECT_EQ(destroyed, 1);
}

TEST_F(AssertTest, SubscribingNothingFailsAtAddNotAtRaise) {
    struct Target {
        void On(int) {}
    };
    Event<int> ev;
    int key = 0;
    // The cast gives the null pointer a type, so that the member function overload is chosen. Each
    // of the three calls has one empty part and the rest valid, which shows that each part is
    // checked.
    EXPECT_THROW(ev.Add(static_cast<Target*>(nullptr), &Target::On), AssertFailure);
    Target t;
    EXPECT_THROW(ev.Add(&t, static_cast<void (Target::*)(int)>(nullptr)), AssertFailure);
    EXPECT_THROW(ev.Add(&key, Event<int>::Callback{}), AssertFailure);
    // A refused `Add` must leave no entry behind, or the `Raise` below would call through it.
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Raise(1);  // nothing to call, nothing to crash on
}

}  // namespace
}  // namespace sf
