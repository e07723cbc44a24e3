#include "game/assistants/Assistant.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/assistants/GoToBulletsMachine.h"
#include "game/assistants/GoToCannon.h"
#include "game/assistants/TakeBullets.h"
#include "game/assistants/TryFindCannon.h"
#include "game/assistants/Wait.h"
#include "game/assistants/WaitNearCannon.h"
#include "game/cannons/BulletRecharger.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/IReceiver.h"
#include "game/common/Helper.h"
#include "game/common/StateMachine.h"
#include "game/machines/Machine.h"

namespace sf {
namespace {

constexpr float kStateTimer = 3;  // seconds of each waiting state

}  // namespace

Assistant::Assistant() = default;
Assistant::~Assistant() = default;

int Assistant::Speed() {
    static const int id = Animator::StringToHash("Speed");
    return id;
}

void Assistant::SetBulletMachineTarget(Transform* target) { _bulletMachineTarget = target; }
void Assistant::SetMachine(Machine* machine) { _machine = machine; }
Machine* Assistant::BulletMachine() const { return _machine.Get(); }

void Assistant::SetVolume(Collider* volume) {
    _volume = volume;
    SetTriggerVolume(volume);
}

void Assistant::SetComponentEnableState(bool isEnabled) {
    SetEnabled(isEnabled);
    // Off, nothing of it may touch a machine or a cannon; switched on again, the volume's fresh
    // contacts start the exchanges where it stands.
    if (_volume) _volume->SetEnabled(isEnabled);
    if (!isEnabled) {
        if (_agent) _agent->SetEnabled(false);
        // A disabled component hears no trigger exit: exchanges begun by contacts from before
        // it was switched off (it stands in the machine's volume from the first step) end here.
        StopCollectRoutine();
        StopReceiveRoutine();
        if (IsRoutineRunning(_productionRoutine)) StopRoutine(_productionRoutine);
        return;
    }
    BuildStateMachine();
    if (IsRoutineRunning(_productionRoutine)) StopRoutine(_productionRoutine);
    _productionRoutine = StartRoutine(BulletsProductionRoutine());
}

void Assistant::SetViewEnableState(bool isEnabled) {
    if (_assistantView) _assistantView->SetActive(isEnabled);
}

bool Assistant::IsViewShown() const { return _assistantView && _assistantView->activeSelf(); }

const IState* Assistant::CurrentState() const { return _stateMachine ? _stateMachine->CurrentState() : nullptr; }

void Assistant::BuildStateMachine() {
    auto machine = std::make_unique<StateMachine>();
    auto goToMachine = std::make_unique<GoToBulletsMachine>(*this, _agent);
    auto takeBullets = std::make_unique<TakeBullets>();
    auto findCannon = std::make_unique<TryFindCannon>(*this);
    auto wait = std::make_unique<Wait>(*this, kStateTimer);
    auto goToCannon = std::make_unique<GoToCannon>(*this, _agent);
    auto waitNearCannon = std::make_unique<WaitNearCannon>(*this, kStateTimer);

    machine->AddTransition(*goToMachine, *takeBullets, [this] { return ReachedDestination(); });
    machine->AddTransition(*takeBullets, *findCannon, [this] { return HasBullets(); });
    machine->AddTransition(*findCannon, *wait, [this] { return !HasCannonTarget; });
    machine->AddTransition(*findCannon, *goToCannon, [this] { return HasCannonTarget; });
    machine->AddTransition(*wait, *findCannon, [this] { return TimeOut(); });
    machine->AddTransition(*goToCannon, *waitNearCannon, [this] { return ReachedDestination(); });
    machine->AddTransition(*waitNearCannon, *goToMachine, [this] { return TimeOut(); });

    // The old states go only after the new machine has taken over from them.
    std::vector<std::unique_ptr<IState>> old = std::move(_states);
    _states.clear();
    IState* first = goToMachine.get();
    _states.push_back(std::move(goToMachine));
    _states.push_back(std::move(takeBullets));
    _states.push_back(std::move(findCannon));
    _states.push_back(std::move(wait));
    _states.push_back(std::move(goToCannon));
    _states.push_back(std::move(waitNearCannon));
    _stateMachine = std::move(machine);
    _stateMachine->SetState(*first);
}

void Assistant::TryFindCannons() {
    std::vector<Cannon*> deployed = scene().FindObjectsOfType<Cannon>();
    std::erase_if(deployed, [](const Cannon* cannon) { return !cannon->IsDeployed(); });
    if (deployed.empty()) {
        HasCannonTarget = false;
        return;
    }
    // Neither its bullets nor its distance count: any deployed cannon will do.
    const Cannon* chosen = deployed[static_cast<size_t>(Random::Range(0, static_cast<int>(deployed.size())))];
    CurrentTarget = chosen->transform().position();
    HasCannonTarget = true;
}

void Assistant::SetTargetToBulletMachine() {
    if (Transform* target = _bulletMachineTarget.Get()) CurrentTarget = target->position();
}

bool Assistant::ReachedDestination() const {
    return Vec3::Distance(transform().position(), CurrentTarget) < kReachDistance;
}

bool Assistant::HasBullets() const { return Stack().ContainBulletPacks(); }

bool Assistant::Exchanges(const Collider& other) {
    // Packs are for cannons: passing the bin, it keeps them (the bin would pay for packs the
    // machine made for free).
    return !other.GetComponent<IReceiver>() || other.GetComponent<BulletRecharger>();
}

void Assistant::OnTriggerEnter(Collider& self, Collider& other) {
    if (Exchanges(other)) ResourceCourier::OnTriggerEnter(self, other);
}

void Assistant::OnTriggerExit(Collider& self, Collider& other) {
    if (Exchanges(other)) ResourceCourier::OnTriggerExit(self, other);
}

void Assistant::OnEnable() {
    _subscriptions.emplace_back(OnTakeResource.Add(this, &Assistant::OnCarryLayer));
    _subscriptions.emplace_back(OnDropAllResources.Add(this, &Assistant::OffCarryLayer));
}

void Assistant::OnDisable() { _subscriptions.clear(); }

void Assistant::Update() {
    if (_stateMachine) _stateMachine->Tick();
    if (_animator && _agent) {
        const float top = _agent->speed;
        _animator->SetFloat(Speed(), top > 0 ? _agent->velocity().Length() / top : 0);
    }
}

void Assistant::OnCarryLayer() {
    if (_animator) _animator->SetLayerWeight(kCarryLayer, 1);
}

void Assistant::OffCarryLayer() {
    if (_animator) _animator->SetLayerWeight(kCarryLayer, 0);
}

Routine Assistant::BulletsProductionRoutine() {
    // Whether or not the assistant is near: the machine never stands idle with nothing to take.
    while (true) {
        if (Machine* machine = _machine.Get(); machine && machine->IsEmpty()) machine->TryProduce();
        co_await Helper::GetWait(_bulletSpawnTimer);
    }
}

}  // namespace sf
