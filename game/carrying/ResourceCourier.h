// Carrier base of the character and the assistants. Standing in a source's trigger volume it
// takes items onto its stack at a steady pace; standing in a receiver's it hands them over one
// at a time, each hand-over after a filling timer ring (shown on the character only).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace sf {

class Collider;
class FollowingStack;
class GameObject;
class IReceiver;
class ISource;
class Image;
class Transform;
class UpgradableParameters;

class ResourceCourier : public Component {
public:
    /// Metres per second below which a courier counts as standing still (the character's
    /// stop eases its speed down within a few physics steps).
    static constexpr float kStillSpeed = 0.3f;

    /// An item was added to the stack (a take from a source, or the character's pick-up).
    Event<> OnTakeResource;
    /// An item left the stack (a hand-over, or the character's deploy and merge).
    Event<> OnDropResource;
    /// The stack was left empty: a receive routine ended, was stopped with the stack empty, or
    /// a cannon action of the character emptied it.
    Event<> OnDropAllResources;

    /// The stack holds as many items as the current capacity allows.
    bool StackIsFull() const;
    /// The top item's transform; only asked when the stack is full (not empty).
    Transform& MaxResourceTransform() const;
    /// The carried stack on this object (looked up on first use or at start).
    FollowingStack& Stack() const;
    /// The upgradable values on this object (looked up on first use or at start).
    UpgradableParameters& Parameters() const;
    /// True for the character; the character's class answers it.
    virtual bool IsPlayer() const { return false; }

    void StopCollectRoutine();
    /// Hides the ring and ends a running receive routine; raises OnDropAllResources when a
    /// routine was held and the stack is empty.
    void StopReceiveRoutine();
    void HideFillImage();

    bool IsCollecting() const { return IsRoutineRunning(_collectResourcesRoutine); }
    bool IsReceiving() const { return IsRoutineRunning(_receiveResourcesRoutine); }

    // Authored.
    /// Seconds the timer ring fills before each hand-over attempt.
    void SetDelayBeforeReceive(float seconds) { _delayBeforeReceive = seconds; }
    /// Seconds between entering a source's volume and the first take.
    void SetDelayBeforeCollect(float seconds) { _delayBeforeCollect = seconds; }
    /// Seconds of pause after every take attempt and every hand-over attempt.
    void SetDelayBetweenInteractions(float seconds) { _delayBetweenInteractions = seconds; }
    /// The timer ring (a filled image, 0..1); the character's only.
    void SetFillWaitCircle(Image* ring);
    /// The ring's holder, shown while the ring fills; the character's only.
    void SetWaitCircleBase(GameObject* holder);
    /// When set, only contacts of this collider count (the object may also carry a solid body
    /// collider that touches the same volumes).
    void SetTriggerVolume(Collider* volume) { _courierVolume = volume; }

    /// Finds the parameters and the stack and builds the stack points. A subclass's own start
    /// calls this first.
    void Start() override;
    /// A subclass's own handlers call these first.
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    Routine CollectResources(ISource* source, Ref<Component> sourceComponent);
    Routine ReceiveResources(IReceiver* receiver, Ref<Component> receiverComponent);
    /// Fills the ring over `seconds`; with `still` set, any step of the courier empties it again.
    Routine FillTimer(float seconds, bool still);
    bool CountsContact(const Collider& self) const;

    float _delayBeforeReceive = 0.5f;
    float _delayBeforeCollect = 0.5f;
    float _delayBetweenInteractions = 0.2f;
    Ref<Image> _fillWaitCircle;
    Ref<GameObject> _waitCircleBase;
    mutable UpgradableParameters* _parameters = nullptr;  ///< on this object
    RoutineHandle _collectResourcesRoutine;
    RoutineHandle _receiveResourcesRoutine;
    bool _isPlayer = false;
    mutable FollowingStack* _stack = nullptr;  ///< on this object
    Collider* _courierVolume = nullptr;        ///< on this object
};

}  // namespace sf
