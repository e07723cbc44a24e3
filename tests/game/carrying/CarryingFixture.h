// A courier built by hand (parameters, stack, courier, trigger volume) and small fake sources
// and receivers, for the stack, courier and bin tests.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/IReceiver.h"
#include "game/carrying/ISource.h"
#include "game/carrying/ResourceCourier.h"
#include "game/upgrades/UpgradableParameters.h"
#include "support/TestWorld.h"

namespace sf::carrying_test {

/// A courier whose "is the character" answer the test chooses.
class TestCourier : public ResourceCourier {
public:
    bool IsPlayer() const override { return player; }
    void OnTriggerEnter(Collider& self, Collider& other) override {
        enteredAt = static_cast<float>(Time::time());
        ResourceCourier::OnTriggerEnter(self, other);
    }
    bool player = false;
    float enteredAt = -1;  ///< game time of the last enter reported to the courier
};

/// Hands out its items last first; counts the asks.
class FakeSource : public Component, public ISource {
public:
    bool TryGetResource(Resource*& resource, bool isPlayer) override {
        ++asks;
        askedByPlayer = isPlayer;
        if (items.empty()) {
            resource = nullptr;
            return false;
        }
        resource = items.back();
        items.pop_back();
        return true;
    }
    std::vector<Resource*> items;
    int asks = 0;
    bool askedByPlayer = false;
};

/// Takes bullet packs only (as a cannon's recharger does) and records every offer with its time.
class FakeRecharger : public Component, public IReceiver {
public:
    bool TryTransferToMe(Resource* resource) override {
        offers.push_back(resource);
        offerTimes.push_back(static_cast<float>(Time::time()));
        if (!resource || !resource->IsBulletPack()) return false;
        scene().Destroy(&resource->gameObject());
        return true;
    }
    std::vector<Resource*> offers;
    std::vector<float> offerTimes;
};

class CarryingFixture {
public:
    static constexpr float kBeforeCollect = 0.5f;
    static constexpr float kBetween = 0.2f;
    static constexpr float kBeforeReceive = 0.5f;

    /// Misuse checks throw here instead of ending the program, so a routine that breaks one
    /// ends (and the test fails) while the rest of the suite runs on.
    CarryingFixture() : _previousHandler(SetAssertHandler(&CountAndThrow)) {
        failedChecks() = 0;
        packSettings.Cost = 3;
        packSettings.Amount = 10;
        cannon1Settings.Cost = 20;
        cannon1Settings.Level = 1;
        cannon2Settings.Cost = 50;
        cannon2Settings.Level = 2;
    }

    /// A courier at the origin with room for `capacity` items (stack points for `maxCapacity`).
    ~CarryingFixture() {
        SetAssertHandler(_previousHandler);
        EXPECT_EQ(failedChecks(), 0) << "a misuse check failed during the test";
    }
    CarryingFixture(const CarryingFixture&) = delete;
    CarryingFixture& operator=(const CarryingFixture&) = delete;

    static int& failedChecks() {
        static int count = 0;
        return count;
    }
    [[noreturn]] static void CountAndThrow(const AssertInfo& info) {
        ++failedChecks();
        throw std::logic_error(std::string(info.message));
    }

    /// With `body` it gets a dynamic body, so real trigger contacts reach it.
    TestCourier* MakeCourier(bool player, int capacity = 3, int maxCapacity = 5, bool body = false) {
        world.scene().Build([&] {
            GameObject* go = world.Create("Courier");
            Upgrade capacityLine;
            capacityLine.StartValue = static_cast<float>(capacity);
            capacityLine.UpgradeStep = 1;
            capacityLine.MaxLevel = maxCapacity - capacity;
            go->AddComponent<UpgradableParameters>()->SetUpgrades(Upgrade{}, Upgrade{}, capacityLine, Upgrade{},
                                                                  Upgrade{});
            stack = go->AddComponent<FollowingStack>();
            stack->SetStackItemSize(0.4f);
            courier = go->AddComponent<TestCourier>();
            courier->player = player;
            courier->SetDelayBeforeCollect(kBeforeCollect);
            courier->SetDelayBetweenInteractions(kBetween);
            courier->SetDelayBeforeReceive(kBeforeReceive);
            if (body) go->AddComponent<Rigidbody>();
            volume = go->AddComponent<SphereCollider>();
            volume->SetIsTrigger(true);
            courier->SetTriggerVolume(volume);
        });
        courier->OnTakeResource.Add(this, [this] { ++taken; });
        courier->OnDropResource.Add(this, [this] { ++dropped; });
        courier->OnDropAllResources.Add(this, [this] { ++droppedAll; });
        world.Step();  // Start: the stack points are built
        return courier;
    }

    /// A station (source or receiver) far from the courier, so only the test's calls touch it.
    template <typename T> T* MakeStation(const std::string& name, Vec3 position = {100, 0, 0}) {
        T* station = nullptr;
        world.scene().Build([&] {
            GameObject* go = world.Create(name);
            go->transform().SetPosition(position);
            station = go->AddComponent<T>();
            auto* trigger = go->AddComponent<SphereCollider>();
            trigger->SetIsTrigger(true);
            stationVolumes.push_back(trigger);
        });
        return station;
    }
    Collider& VolumeOf(Component* station) const { return *station->GetComponent<SphereCollider>(); }

    BulletPack* Pack(const std::string& name = "pack", Vec3 at = {5, 0, 0}) {
        auto* p = world.Create(name)->AddComponent<BulletPack>();
        p->Init(&packSettings);
        p->SetResourceSettings(&packSettings);
        p->SetPaidPrice(packSettings.Cost);  // bought at its price
        p->transform().SetPosition(at);
        return p;
    }
    Cannon* MakeCannon(int level = 1, const std::string& name = "cannon", Vec3 at = {5, 0, 0}) {
        auto* c = world.Create(name)->AddComponent<Cannon>();
        const CannonSettings* s = level == 2 ? &cannon2Settings : &cannon1Settings;
        c->Init(nullptr, s);
        c->SetResourceSettings(s);
        c->SetPaidPrice(s->Cost);
        c->transform().SetPosition(at);
        return c;
    }

    void Enter(Component* station) { courier->OnTriggerEnter(*volume, VolumeOf(station)); }
    void Leave(Component* station) { courier->OnTriggerExit(*volume, VolumeOf(station)); }

    TestWorld world;
    BulletPackSettings packSettings;
    CannonSettings cannon1Settings;
    CannonSettings cannon2Settings;
    TestCourier* courier = nullptr;
    FollowingStack* stack = nullptr;
    SphereCollider* volume = nullptr;
    std::vector<SphereCollider*> stationVolumes;
    int taken = 0, dropped = 0, droppedAll = 0;

private:
    AssertHandler _previousHandler;
};

}  // namespace sf::carrying_test
