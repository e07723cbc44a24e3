/*
 * Keeps a column of carried items trailing behind its carrier. Init builds the points and has to
 * run before Add, which asserts that a point is still free. Add appends an item and starts its
 * jump; the landing restarts the follow loop, which eases items towards the points of the same
 * index until the stack is empty. Items and their jump cancellers sit in two lists that share one
 * index, so a change to one needs the same change in the other.
 */
#include "game/carrying/FollowingStack.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/CancellationToken.h"
#include "game/common/ExtensionsAsync.h"

namespace sf {

void FollowingStack::Init(int maxCapacity) {
    _maxCapacity = maxCapacity;
    _stackPoints.clear();
    // A negative capacity cast to size_t would become a huge reservation, hence the clamp to 0.
    _stackPoints.reserve(static_cast<size_t>(std::max(maxCapacity, 0)));
    // Reserved up front so carrying a full stack never grows the list in play.
    _followResources.reserve(static_cast<size_t>(std::max(maxCapacity, 0)));
    _jumps.reserve(static_cast<size_t>(std::max(maxCapacity, 0)));
    Transform& start = StackStartPoint();
    for (int i = 0; i < maxCapacity; ++i) {
        GameObject* point = scene().CreateObject("stackPoint" + std::to_string(i), &start.gameObject());
        Transform& t = point->transform();
        t.SetLocalRotation(Quat::Identity());
        t.SetLocalScale(Vec3::One());
        // With the default spacing of 0.4, point 0 sits on the base and point 3 is 1.2 up in local
        // units.
        t.SetLocalPosition({0, _stackItemSize * static_cast<float>(i), 0});
        _stackPoints.push_back(&t);
    }
}

Transform& FollowingStack::StackStartPoint() const { return _stackStartPoint ? *_stackStartPoint : transform(); }

Transform& FollowingStack::StackPoint(int index) const {
    SF_ASSERT(index >= 0 && index < static_cast<int>(_stackPoints.size()), "no stack point of that index");
    return *_stackPoints[static_cast<size_t>(index)];
}

Transform& FollowingStack::GetMaxElementTransform() const {
    // The assertion below also fails when the stack has a top entry but its reference yields null.
    Resource* top = _followResources.empty() ? nullptr : _followResources.back().Get();
    SF_ASSERT(top, "the top of an empty stack");
    return top->transform();
}

bool FollowingStack::ContainBulletPacks() const {
    for (const Ref<Resource>& entry : _followResources)
        if (Resource* r = entry.Get(); r && r->IsBulletPack()) return true;
    return false;
}

bool FollowingStack::ContainCannons() const {
    for (const Ref<Resource>& entry : _followResources)
        if (Resource* r = entry.Get(); r && r->IsCannon()) return true;
    return false;
}

bool FollowingStack::ContainCannonsLvl(int cannonLvl) const {
    for (const Ref<Resource>& entry : _followResources)
        if (Resource* r = entry.Get(); r && r->IsCannon() && r->CannonLevel() == cannonLvl) return true;
    return false;
}

bool FollowingStack::TryRemoveCannonLvl(Resource*& outCannon, int cannonLvl) {
    // Searches from the top down: with cannon levels 1, 2, 1 from the bottom, asking for level 1
    // takes index 2.
    for (int i = Count() - 1; i >= 0; --i) {
        Resource* r = _followResources[static_cast<size_t>(i)].Get();
        if (r && r->IsCannon() && r->CannonLevel() == cannonLvl) {
            outCannon = r;
            Remove(i);
            return true;
        }
    }
    outCannon = nullptr;
    return false;
}

void FollowingStack::Add(Resource* resource) {
    SF_ASSERT(resource, "adding no item to the stack");
    // The limit here is the number of points built by Init, not the courier's current capacity,
    // which the courier checks itself.
    SF_ASSERT(Count() < static_cast<int>(_stackPoints.size()), "adding to a stack with no free stack point");
    _followResources.emplace_back(resource);
    _jumps.emplace_back();
    // The item is already appended, so Count() - 1 is its own index.
    StartRoutine(JumpIntoStack(resource, Count() - 1, _jumps.back().Token()));
}

Resource* FollowingStack::Peek(int index) const {
    SF_ASSERT(index >= 0 && index < Count(), "No such index in collection");
    return _followResources[static_cast<size_t>(index)].Get();
}

void FollowingStack::Remove(int index) {
    SF_ASSERT(index >= 0 && index < Count(), "No such index in collection");
    _followResources.erase(_followResources.begin() + index);
    // Cancel before erasing: afterwards this index belongs to the item above, or to none.
    _jumps[static_cast<size_t>(index)].Cancel();
    _jumps.erase(_jumps.begin() + index);
}

Routine FollowingStack::JumpIntoStack(Ref<Resource> resource, int index, CancellationToken token) {
    Task jump = ExtensionsAsync::JumpAsync(&resource->transform(), &StackPoint(index), token, kJumpHeight,
                                           _jumpInStackTime, true);
    co_await jump;
    RestartFollow();
}

void FollowingStack::RestartFollow() {
    // Two loops running together would ease each item twice per step.
    StopRoutine(_followRoutine);
    _followRoutine = StartRoutine(FollowRoutine());
}

Routine FollowingStack::FollowRoutine() {
    while (!_followResources.empty()) {
        const float capacity = static_cast<float>(std::max(_maxCapacity, 1));
        for (int i = 0; i < Count(); ++i) {
            Resource* item = _followResources[static_cast<size_t>(i)].Get();
            if (!item) continue;
            Transform& t = item->transform();
            const Transform& point = *_stackPoints[static_cast<size_t>(i)];
            // With capacity 4, items 0 to 3 read the curve at 1, 0.75, 0.5 and 0.25. The max above
            // keeps this from dividing by zero.
            const float f = _curve(1.0f - static_cast<float>(i) / capacity);
            // The factor is a share of the remaining gap: 1 lands on the point at once, while 0.5
            // leaves half the gap after one step and a quarter after two.
            t.SetPosition(Vec3::Lerp(t.position(), point.position(), Clamp01(f)));
            t.SetRotation(Quat::Slerp(t.rotation(), point.rotation(), Clamp01(f * _rotationCoefficient)));
        }
        co_await NextFixedStep{};
    }
}

}  // namespace sf
