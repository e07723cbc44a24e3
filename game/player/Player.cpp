#include "game/player/Player.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderHooks.h"
#include "engine/tween/TweenManager.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/cannons/CannonUpgrader.h"
#include "game/carrying/FollowingStack.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"
#include "game/ui/MyButton.h"

namespace sf {

namespace {

/// Removes the first entry that refers to `upgrader`; false when there is none.
bool RemoveOnce(std::vector<Ref<CannonUpgrader>>& list, const CannonUpgrader* upgrader) {
    // Takes out one entry per call, so an upgrader entered twice needs two exits. The order of the
    // rest is kept, which merging (from the front) and picking up (from the back) rely on.
    auto it =
        std::find_if(list.begin(), list.end(), [upgrader](const Ref<CannonUpgrader>& r) { return r == upgrader; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

/// The upgrader whose own zone `other` is; the cannon's range and body do not count.
CannonUpgrader* UpgraderZone(const Collider& other) {
    CannonUpgrader* upgrader = other.GetComponent<CannonUpgrader>();
    return upgrader && upgrader->IsZone(other) ? upgrader : nullptr;
}

}  // namespace

void Player::SetMoneyPool(MoneyPool* pool) { _moneyPool = pool; }
void Player::SetDropButton(MyButton* button) { _dropButton = button; }
void Player::SetMergeButton(MyButton* button) { _mergeButton = button; }
void Player::SetPickUpButton(MyButton* button) { _pickUpButton = button; }

void Player::SetTriggerVolume(Collider* volume) {
    // Kept here too, as this class's own trigger handlers compare against it after calling the
    // base.
    _triggerVolume = volume;
    ResourceCourier::SetTriggerVolume(volume);
}

void Player::Awake() {
    // One draw of a black disc where the character stands, on the first frame the main camera
    // renders; the character draws nothing after it.
    _creationPosition = transform().position();
    _creationRotation = transform().rotation();
    // The pose is stored above because the character may have moved by the time the disc is drawn.
    _creationDisc = RenderHooks::beginCameraRendering().Add(this, &Player::DrawCreationDisc);
}

void Player::DrawCreationDisc(Camera& camera) {
    if (!camera.isMain) return;
    Draw::PushMatrix(Mat4::TRS(_creationPosition, _creationRotation, Vec3::One()));
    Draw::Disc({0, 0, 0}, Vec3::Forward(), 1, Color::Black());
    Draw::PopMatrix();
    // Reached for the main camera alone; a different camera rendering first leaves the connection
    // in place.
    _creationDisc.Disconnect();
}

void Player::Start() {
    ResourceCourier::Start();
    HideButtonsFast();
    SubscribeButtons();
    _started = true;
}

void Player::OnEnable() {
    // The first subscription waits for Start; a re-enabled character listens again.
    if (_started) SubscribeButtons();
}

void Player::OnDisable() {
    _onDropClick.Disconnect();
    _onMergeClick.Disconnect();
    _onPickUpClick.Disconnect();
    _onGamepadButton.Disconnect();
}

void Player::SubscribeButtons() {
    if (MyButton* b = _dropButton.Get()) _onDropClick = b->OnClick.Add(this, &Player::DeployCannon);
    if (MyButton* b = _mergeButton.Get()) _onMergeClick = b->OnClick.Add(this, &Player::MergeCannons);
    if (MyButton* b = _pickUpButton.Get()) _onPickUpClick = b->OnClick.Add(this, &Player::PickUpCannon);
    _onGamepadButton = Input::OnGamepadButton.Add(this, &Player::PressActionButton);
}

void Player::PressActionButton(GamepadButton button) {
    if (button != GamepadButton::A) return;
    // The button on screen, as a finger would press it: the first one shown, in this order.
    for (const Ref<MyButton>& ref : {_dropButton, _mergeButton, _pickUpButton}) {
        MyButton* b = ref.Get();
        if (!b || !b->IsInteractable() || !b->gameObject().activeInHierarchy()) continue;
        b->ClickButton();
        return;
    }
}

Transform& Player::MoneyTakePoint() const { return _moneyTakePoint ? *_moneyTakePoint : transform(); }

void Player::OnTriggerEnter(Collider& self, Collider& other) {
    ResourceCourier::OnTriggerEnter(self, other);
    const bool reach = _moneyReachVolume && &self == _moneyReachVolume;
    if (_triggerVolume && &self != _triggerVolume && !reach) return;
    // A pickup has a solid body collider and an always-on pickup trigger; only the trigger
    // counts, so one touch is one touch. The wider reach only draws pickups still lying.
    if (Money* money = other.GetComponent<Money>();
        money && money->IsPickupCollider(other) && !(reach && money->IsCollected())) {
        money->JumpToCollector(&MoneyTakePoint(), kCollectFlightTime);
        OnCollectMoney.Raise();
    }
    if (reach) return;
    if (other.GetComponent<CannonDeployZone>()) {
        _inDeployZone = true;
        RefreshButtonsStates();
    }
    if (CannonUpgrader* upgrader = UpgraderZone(other)) {
        _pickableCannonsList.emplace_back(upgrader);
        // Merging is decided here, for the levels carried at this moment.
        if (upgrader->CanBeUpgraded() && Stack().ContainCannonsLvl(upgrader->Level()))
            _upgradableCannonsList.emplace_back(upgrader);
        RefreshButtonsStates();
    }
}

void Player::OnTriggerExit(Collider& self, Collider& other) {
    ResourceCourier::OnTriggerExit(self, other);
    if (_triggerVolume && &self != _triggerVolume) return;
    if (other.GetComponent<CannonDeployZone>()) {
        _inDeployZone = false;
        RefreshButtonsStates();
    }
    if (CannonUpgrader* upgrader = UpgraderZone(other)) {
        // Both removals run before the results are combined; written inside the || below, a hit in
        // the first list would skip the second.
        const bool upgradable = RemoveOnce(_upgradableCannonsList, upgrader);
        const bool pickable = RemoveOnce(_pickableCannonsList, upgrader);
        // A pick-up switches the zone off, and a switched-off volume reports the character's
        // exit; that upgrader has already left both lists, and the buttons stay hidden until
        // the refresh after the action.
        if (upgradable || pickable) RefreshButtonsStates();
    }
}

void Player::DropGoneUpgraders() {
    auto gone = [](const Ref<CannonUpgrader>& r) { return !r.IsValid(); };
    std::erase_if(_upgradableCannonsList, gone);
    std::erase_if(_pickableCannonsList, gone);
}

void Player::RefreshButtonsStates() {
    DropGoneUpgraders();
    if (MyButton* b = _mergeButton.Get()) b->Show(!_upgradableCannonsList.empty());
    if (MyButton* b = _pickUpButton.Get()) b->Show(!_pickableCannonsList.empty() && !StackIsFull());
    // A deployed cannon in reach rules out deploying, even inside a zone, so the deploy and
    // pick-up buttons aren't shown together by a refresh.
    if (MyButton* b = _dropButton.Get())
        b->Show(_inDeployZone && _pickableCannonsList.empty() && Stack().ContainCannons());
}

void Player::HideButtons() {
    for (MyButton* b : {_dropButton.Get(), _mergeButton.Get(), _pickUpButton.Get()})
        if (b) b->Show(false);
}

void Player::HideButtonsFast() {
    for (MyButton* b : {_dropButton.Get(), _mergeButton.Get(), _pickUpButton.Get()})
        if (b) b->HideFast();
}

void Player::RefreshButtonsLater() {
    // The 1.4 s outlast the 0.2 s moves of deploying and merging, so the buttons normally return
    // after the cannon has arrived.
    Invoke(kRefreshDelay, [this] { RefreshButtonsStates(); });
}

void Player::DeployCannon() {
    FollowingStack& stack = Stack();
    for (int i = stack.Count() - 1; i >= 0; --i) {
        Resource* item = stack.Peek(i);
        Cannon* cannon = Cannon::FromResource(item);
        if (!cannon) continue;
        Transform& t = cannon->transform();
        t.SetRotation(Quat::Identity());
        TweenManager& tweens = scene().tweens();
        tweens.LocalRotate(t, {0, -90, 0}, kDeployRotateTime);
        const Vec3 dropPoint = _resDropPoint ? _resDropPoint->position() : transform().position();
        tweens.Move(t, dropPoint, kDeployMoveTime).OnComplete([deployed = Ref<Cannon>(cannon)] {
            if (Cannon* c = deployed.Get()) c->UnpackCannon();
        });
        stack.Remove(i);
        OnDropResource.Raise();
        Trace::Emit("CannonDeployed", "id", cannon->TraceId(), "level", cannon->CannonLevel());
        break;  // one cannon per press
    }
    HideButtons();
    if (stack.Count() == 0) OnDropAllResources.Raise();
    RefreshButtonsLater();
}

void Player::MergeCannons() {
    DropGoneUpgraders();
    FollowingStack& stack = Stack();
    for (size_t k = 0; k < _upgradableCannonsList.size(); ++k) {
        CannonUpgrader* upgrader = _upgradableCannonsList[k].Get();
        Resource* item = nullptr;
        if (!stack.TryRemoveCannonLvl(item, upgrader->Level())) continue;
        Cannon* carried = Cannon::FromResource(item);
        _upgradableCannonsList.erase(_upgradableCannonsList.begin() + static_cast<std::ptrdiff_t>(k));
        upgrader->UpgradeSettings();
        upgrader->AddBullets(carried->CurrentBulletsCount());
        // The raised cannon is worth both purchases at the bin.
        if (Cannon* raised = upgrader->GetCannon()) raised->SetPaidPrice(raised->PaidPrice() + carried->PaidPrice());
        Transform& t = carried->transform();
        TweenManager& tweens = scene().tweens();
        tweens.Scale(t, 0, kMergeTime).SetEase(Ease::InCirc);
        tweens.Move(t, upgrader->transform().position(), kMergeTime)
            .OnComplete(
                [self = Ref<Player>(this), target = Ref<CannonUpgrader>(upgrader), merged = Ref<Cannon>(carried)] {
                    if (CannonUpgrader* u = target.Get()) u->UpgradeView();
                    if (Player* p = self.Get()) p->OnDropResource.Raise();
                    if (Cannon* c = merged.Get()) c->scene().Destroy(&c->gameObject(), kMergedDestroyDelay);
                });
        Cannon* raised = upgrader->GetCannon();
        Trace::Emit("CannonMerged", "id", raised->TraceId(), "level", raised->CannonLevel(), "bullets",
                    raised->CurrentBulletsCount(), "merged", carried->TraceId());
        GameSounds::Play(GameSound::Merge);
        break;  // one merge per press
    }
    HideButtons();
    if (stack.Count() == 0) OnDropAllResources.Raise();
    RefreshButtonsLater();
}

void Player::PickUpCannon() {
    DropGoneUpgraders();
    // The button can still be up when the stack filled after the last refresh.
    if (!_pickableCannonsList.empty() && !StackIsFull()) {
        CannonUpgrader* upgrader = _pickableCannonsList.back().Get();
        // Both lists lose the upgrader before its zone is switched off by PickUpCannon(), so the
        // exit that follows finds nothing to remove and doesn't bring the buttons back early.
        _pickableCannonsList.pop_back();
        RemoveOnce(_upgradableCannonsList, upgrader);
        Cannon* cannon = upgrader->PickUpCannon();
        cannon->transform().SetRotation(Quat::Identity());
        cannon->PackCannon();
        Stack().Add(cannon);
        // Raised after the cannon is on the stack, so listeners see it there; AnimatorSwitch turns
        // the carrying pose on.
        OnTakeResource.Raise();
        Trace::Emit("CannonPickedUp", "id", cannon->TraceId());
    }
    HideButtons();
    RefreshButtonsLater();
}

void Player::StartThrowMoney(Transform* moneyTarget) {
    if (MoneyPool* pool = _moneyPool.Get()) pool->Take()->PayJump(MoneyTakePoint().position(), moneyTarget);
}

bool Player::GoTo(std::string_view objectName) {
    // "CannonMachine/PickupMarker" names a child: several machines have a child of that name.
    size_t slash = objectName.find('/');
    // Without a slash the position is npos, so substr gives the whole name and the loop below is
    // skipped.
    GameObject* root = scene().Find(objectName.substr(0, slash));
    Transform* target = root ? &root->transform() : nullptr;
    // Each pass goes one level down: for "A/B", A is found above, "A/" is cut off and B is looked
    // up under A. A missing step makes the target null and ends the walk.
    while (target && slash != std::string_view::npos) {
        objectName.remove_prefix(slash + 1);
        slash = objectName.find('/');
        target = target->Find(objectName.substr(0, slash));
    }
    if (!target) return false;
    GoTo(target->position());
    return true;
}

void Player::GoTo(Vec3 groundPoint) {
    // Keeps the character's own height: from y = 1, a target of (3, 0, 5) puts it at (3, 1, 5).
    transform().SetPosition({groundPoint.x, transform().position().y, groundPoint.z});
    // Standing still where it was put, not sliding on with an old velocity.
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity({});
}

}  // namespace sf
