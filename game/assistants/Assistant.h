// A hired worker that ferries bullet packs on its own: a courier (taking from the bullet
// machine and handing to cannons through the courier's trigger exchange) walked by a six-state
// machine between the machine's standing point and the deployed cannons, with a timer that has
// the machine make a free pack whenever none is waiting there. Off and hidden until hired.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/routine/Routine.h"
#include "game/assistants/IUpgradable.h"
#include "game/carrying/ResourceCourier.h"

namespace sf {

class Animator;
class Collider;
class GameObject;
class IState;
class Machine;
class NavAgent;
class StateMachine;
class Transform;

class Assistant : public ResourceCourier, public IUpgradable {
public:
    /// Metres (3D) from CurrentTarget at which a walk counts as arrived.
    static constexpr float kReachDistance = 1.3f;
    /// Layer of the animator that holds the carrying pose.
    static constexpr int kCarryLayer = 1;

    /// Id of the animation parameter "Speed".
    static int Speed();

    Assistant();
    ~Assistant() override;

    /// The last cannon search found a cannon.
    bool HasCannonTarget = false;
    /// Where it walks to.
    Vec3 CurrentTarget{};
    /// Seconds left in the waiting state it is in.
    float Timer = 0;

    /// On: a new state machine entering GoToBulletsMachine and the production routine started
    /// (a routine of an earlier switch-on is stopped first). Off: behaviour, walking and the
    /// trigger volume stop.
    void SetComponentEnableState(bool isEnabled) override;
    void SetViewEnableState(bool isEnabled) override;

    /// Chooses a deployed cannon at random (CurrentTarget, HasCannonTarget); false HasCannonTarget without one.
    void TryFindCannons();
    /// CurrentTarget = the standing point in front of the bullet machine.
    void SetTargetToBulletMachine();

    // The transitions' conditions.
    bool ReachedDestination() const;
    bool HasBullets() const;
    bool TimeOut() const { return Timer <= 0; }

    /// The state it is in; nullptr while it has never been switched on.
    const IState* CurrentState() const;
    bool IsViewShown() const;

    float BulletSpawnTimer() const { return _bulletSpawnTimer; }
    Machine* BulletMachine() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Only a cannon's recharger among the receivers: the courier's exchange otherwise.
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

    void OnCarryLayer();
    void OffCarryLayer();

    // Authored.
    void SetAgent(NavAgent* agent) { _agent = agent; }
    void SetAnimator(Animator* animator) { _animator = animator; }
    /// The visual, a child of this object.
    void SetAssistantView(GameObject* view) { _assistantView = view; }
    /// The spot in front of the bullet machine, inside its collect volume.
    void SetBulletMachineTarget(Transform* target);
    /// The bullet machine the production timer drives.
    void SetMachine(Machine* machine);
    /// Seconds between the production timer's checks.
    void SetBulletSpawnTimer(float seconds) { _bulletSpawnTimer = seconds; }
    /// The trigger volume that touches machines and cannons; switched with the behaviour.
    void SetVolume(Collider* volume);

private:
    void BuildStateMachine();
    static bool Exchanges(const Collider& other);
    Routine BulletsProductionRoutine();

    NavAgent* _agent = nullptr;            ///< on this object
    Animator* _animator = nullptr;         ///< on this object
    GameObject* _assistantView = nullptr;  ///< a child of this object
    Ref<Transform> _bulletMachineTarget;
    Ref<Machine> _machine;
    float _bulletSpawnTimer = 15;  ///< seconds
    Collider* _volume = nullptr;   ///< on this object
    std::unique_ptr<StateMachine> _stateMachine;
    std::vector<std::unique_ptr<IState>> _states;
    RoutineHandle _productionRoutine;
    /// The courier's take and empty-stack events, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
