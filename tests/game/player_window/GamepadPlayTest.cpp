// A game controller in play, through SDL's virtual joystick (no device needed, no window): plugged
// in during play it steers the character like the floating joystick (the dead zone, the knob
// at the ring at full tilt, halfway at half tilt), A presses the action button on screen
// (deploy, else merge, else pick up) and the click's haptic tick is felt as the controller's
// rumble; unplugged, the character stops.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/input/TouchSourceSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/sdl/SdlGamepad.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "game/cannons/CannonDeployZone.h"
#include "tests/game/cannons/UpgradableCannonKit.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

using cannon_test::BuiltCannon;
using cannon_test::CannonLevels;
using cannon_test::MakeCannon;

/// A virtual controller with every standard axis and button, counting its rumbles.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Stackfort test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            if (low > 0 || high > 0) ++static_cast<VirtualPad*>(self)->rumbles;
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
    }
    /// The left stick, -1..1 each way, y up as the player sees it.
    void Stick(float x, float y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED);
    }

    int index = -1;
    SDL_Joystick* joystick = nullptr;
    int rumbles = 0;
};

struct GamepadFixture : player_test::PlayerFixture {
    GamepadFixture() {
        sources = &world.scene().GetOrAddSystem<TouchSourceSystem>();
        // What the game's joystick sets when it wakes with the touch system in place.
        sources->gamepad().radius = TouchInput::kDefaultMaxTouchShift;
        TouchInput::Instance()->OnTouchStay.Add(this, [this](Vec2 offset) { lastOffset = offset; });
        Haptics::SetDevice(&haptics);
    }
    ~GamepadFixture() { Haptics::SetDevice(nullptr); }

    /// One frame as the window runs it: SDL's events, the stick, then the game's frame.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                gamepad.HandleEvent(e, &sources->gamepad());
                haptics.HandleEvent(e);
            }
            gamepad.Poll(sources->gamepad());
            world.Step();
        }
    }
    float Speed() const {
        const Vec3 v = body->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    SdlGamepad gamepad;  // started before the pad is plugged in: a controller arriving in play
    SdlHaptics haptics;
    TouchSourceSystem* sources = nullptr;
    Vec2 lastOffset{};
};

TEST(GamepadPlayTest, TheLeftStickSteersLikeTheFloatingJoystickAndUnpluggingStops) {
    GamepadFixture f;
    f.Frame(5);
    EXPECT_FALSE(f.gamepad.connected());
    VirtualPad pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    f.Frame(2);
    ASSERT_TRUE(f.gamepad.connected()) << "plugged in during play";

    pad.Stick(0.15f, 0);  // inside the dead zone
    f.Frame(30);
    EXPECT_LT(f.Speed(), 0.01f);
    EXPECT_NEAR(f.character->transform().position().x, 0, 1e-3f);

    pad.Stick(1, 0);  // full tilt to the right
    f.Frame(60);
    const float maxShift = TouchInput::Instance()->MaxTouchShift();
    EXPECT_NEAR(f.lastOffset.Length(), maxShift, 0.5f) << "the knob at the ring";
    EXPECT_NEAR(f.lastOffset.y, 0, 0.5f);
    EXPECT_NEAR(f.Speed(), f.parameters->Speed(), 0.05f) << "full speed";
    const Vec3 after = f.character->transform().position();
    EXPECT_GT(after.x, 3.5f) << "a second to the right";
    EXPECT_LT(std::fabs(after.z), 1.0f) << "only the turn from facing up the screen";
    EXPECT_GT(f.body->velocity().x / f.Speed(), 0.999f) << "running straight right by now";

    pad.Stick(0, 0.6f);  // half of the tilt past the dead zone, up the screen
    f.Frame(60);
    EXPECT_NEAR(f.lastOffset.Length(), maxShift * 0.5f, 0.5f) << "the knob halfway";
    EXPECT_GT(f.character->transform().position().z, after.z + 2) << "up the screen is forward";
    EXPECT_NEAR(f.Speed(), f.parameters->Speed(), 0.05f) << "the joystick runs at one speed";

    pad.Unplug();
    f.Frame(2);
    EXPECT_FALSE(f.gamepad.connected());
    f.Frame(60);
    EXPECT_LT(f.Speed(), 0.05f) << "unplugged, the finger lifts and the character stops";
}

TEST(GamepadPlayTest, APressesDeployElseMergeBeforePickUpAndTheClickRumbles) {
    GamepadFixture f;
    VirtualPad pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    f.Frame(2);
    ASSERT_TRUE(f.gamepad.connected());
    f.haptics.Reopen();  // the test pad has rumble
    ASSERT_TRUE(f.haptics.hasDevice());
    CannonLevels levels;

    // Merge and pick up both shown: A merges.
    BuiltCannon deployed = MakeCannon(f.world.scene(), &levels.level[0], levels.list, {1.5f, 0, 0});
    f.Frame();
    deployed.cannon->UnpackCannon();
    ASSERT_GE(f.world.StepUntil([&] { return deployed.cannon->IsDeployed(); }, 2), 0);
    BuiltCannon carried = MakeCannon(f.world.scene(), &levels.level[0], levels.list, {20, 0, 20});
    f.stack->Add(carried.cannon);
    f.Frame(40);
    ASSERT_TRUE(f.mergeButton->IsInteractable());
    ASSERT_TRUE(f.pickUpButton->IsInteractable());
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    f.Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    f.Frame(2);
    EXPECT_EQ(deployed.cannon->Settings(), &levels.level[1]) << "merged, not picked up";
    EXPECT_EQ(f.stack->Count(), 0);
    EXPECT_GE(pad.rumbles, 1) << "the button's tick, felt in the hands";

    // Carrying a box on a deploy zone: A deploys.
    f.world.StepSeconds(1.6f);
    GameObject* zone = nullptr;
    f.world.scene().Build([&] {
        zone = f.world.Create("DeployZone");
        zone->transform().SetPosition({-6, 0, 0});
        auto* volume = zone->AddComponent<SphereCollider>();
        volume->SetIsTrigger(true);
        volume->SetRadius(1.5f);
        zone->AddComponent<CannonDeployZone>();
    });
    f.player->GoTo(Vec3{-6, 0, 0});
    BuiltCannon boxed = MakeCannon(f.world.scene(), &levels.level[0], levels.list, {20, 0, 20});
    f.stack->Add(boxed.cannon);
    f.Frame(40);
    ASSERT_TRUE(f.dropButton->IsInteractable());
    // The rumble is timed by the wall clock, which a test's frames do not wait for: let the
    // first tick end, or SDL takes the same tick again for the one still playing.
    SDL_Delay(60);
    f.Frame();
    const int rumbles = pad.rumbles;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    f.Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    f.Frame(20);
    EXPECT_EQ(f.stack->Count(), 0) << "deployed";
    EXPECT_GT(pad.rumbles, rumbles);

    // Every action hides the buttons for a while: A then presses nothing.
    SDL_Delay(60);
    f.Frame();
    ASSERT_FALSE(f.dropButton->IsInteractable() || f.mergeButton->IsInteractable() || f.pickUpButton->IsInteractable());
    const int clicks = pad.rumbles;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    f.Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    f.Frame(3);
    EXPECT_EQ(pad.rumbles, clicks);
    EXPECT_GE(f.world.StepUntil([&] { return boxed.cannon->IsDeployed(); }, 3), 0) << "it unfolds on the zone";
    EXPECT_EQ(f.stack->Count(), 0) << "and was not picked up again";
}

}  // namespace
}  // namespace sf
