// The character the user steers: a courier (takes from machines, hands to receivers) that also
// collects the money pickups it touches, throws money into pay zones and handles the three
// cannon actions (deploy, merge, pick up), each on a button shown only while it is possible. It
// can be put on a named object's spot (the developer command "goto").
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/input/Input.h"
#include "game/carrying/ResourceCourier.h"

namespace sf {

class Camera;
class CannonUpgrader;
class MoneyPool;
class MyButton;
class Transform;

class Player : public ResourceCourier {
public:
    static constexpr float kCollectFlightTime = 0.7f;   ///< seconds a touched pickup flies
    static constexpr float kRefreshDelay = 1.4f;        ///< seconds from a cannon action to its buttons' return
    static constexpr float kDeployRotateTime = 0.15f;   ///< seconds a deployed cannon turns to its pose
    static constexpr float kDeployMoveTime = 0.2f;      ///< seconds a deployed cannon moves to the drop point
    static constexpr float kMergeTime = 0.2f;           ///< seconds a merged cannon shrinks and flies
    static constexpr float kMergedDestroyDelay = 1.5f;  ///< seconds from a merge's arrival to the merged box's end

    /// Raised each time the character touches a money pickup.
    Event<> OnCollectMoney;

    bool IsPlayer() const override { return true; }

    /// Throws a worthless coin from the money take point into `moneyTarget` (paying).
    void StartThrowMoney(Transform* moneyTarget);
    /// Puts the character on the ground point of the active object of that name, or of a child
    /// named by a path "Parent/Child"; false when there is none (the developer command "goto").
    bool GoTo(std::string_view objectName);
    void GoTo(Vec3 groundPoint);

    Transform& MoneyTakePoint() const;

    /// Shows the buttons of the cannon actions possible now and hides the others.
    void RefreshButtonsStates();
    /// The deploy button: the topmost carried cannon goes to the drop point and unfolds there.
    void DeployCannon();
    /// The merge button: one carried cannon folds into the first deployed one of its level in reach.
    void MergeCannons();
    /// The pick-up button: the deployed cannon reached last is packed onto the stack.
    void PickUpCannon();

    bool InDeployZone() const { return _inDeployZone; }
    /// Deployed cannons in reach that a carried cannon can be merged into, in order of reach.
    const std::vector<Ref<CannonUpgrader>>& UpgradableCannons() const { return _upgradableCannonsList; }
    /// Deployed cannons in reach, in order of reach.
    const std::vector<Ref<CannonUpgrader>>& PickableCannons() const { return _pickableCannonsList; }

    // Authored.
    void SetDropButton(MyButton* button);
    void SetMergeButton(MyButton* button);
    void SetPickUpButton(MyButton* button);
    /// Where a deployed cannon is placed.
    void SetResDropPoint(Transform* point) { _resDropPoint = point; }
    void SetMoneyTakePoint(Transform* point) { _moneyTakePoint = point; }
    void SetMoneyPool(MoneyPool* pool);
    /// The trigger volume that touches things; the body's solid collider touches nothing.
    void SetTriggerVolume(Collider* volume);
    /// A wider volume that draws pickups within its reach to the character (walking right over
    /// a coin is not needed); only money counts in it.
    void SetMoneyReachVolume(Collider* volume) { _moneyReachVolume = volume; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    void SubscribeButtons();
    /// A game controller's A presses the action button on screen (deploy, merge, pick up).
    void PressActionButton(GamepadButton button);
    void HideButtons();
    void HideButtonsFast();
    void RefreshButtonsLater();
    /// Forgets upgraders whose cannon is gone.
    void DropGoneUpgraders();
    void DrawCreationDisc(Camera& camera);

    Ref<MyButton> _dropButton;
    Ref<MyButton> _mergeButton;
    Ref<MyButton> _pickUpButton;
    Transform* _resDropPoint = nullptr;     ///< a child of the character
    Transform* _moneyTakePoint = nullptr;   ///< a child of the character
    Collider* _triggerVolume = nullptr;     ///< on the character's own object
    Collider* _moneyReachVolume = nullptr;  ///< on this object
    Ref<MoneyPool> _moneyPool;
    bool _inDeployZone = false;
    bool _started = false;
    std::vector<Ref<CannonUpgrader>> _upgradableCannonsList;
    std::vector<Ref<CannonUpgrader>> _pickableCannonsList;
    ScopedConnection _onDropClick;
    ScopedConnection _onMergeClick;
    ScopedConnection _onPickUpClick;
    ScopedConnection _onGamepadButton;
    ScopedConnection _creationDisc;
    Vec3 _creationPosition{};
    Quat _creationRotation{};
};

}  // namespace sf
