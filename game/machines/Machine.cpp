/*
 * Tracks each item from its making to its pick-up in two lists: a reservation is added when the
 * item is made, and an arrival when the view reports it at rest. TryProduce reserves a point and
 * hands the item to the view, whose event leads to AddResourceToOutputList, and TryGetResource
 * removes the item from both lists. Reservations therefore bound the capacity, while arrivals
 * decide what can be taken. OnEnable has to run before the first TryProduce, which refuses without
 * a view.
 */
#include "game/machines/Machine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "game/cannons/BubblesPool.h"
#include "game/cannons/BulletCountBubble.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletPackSettings.h"
#include "game/cannons/BulletPool.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/carrying/Resource.h"
#include "game/machines/ISourceView.h"
#include "game/player/Rescaler.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"

namespace sf {
namespace {

// Items are numbered across the run so the trace can follow one from its making to its arrival.
int s_lastItemTraceId = 0;
// The bool only gives the registration a place to run during static initialisation; TryProduce
// names it so that it counts as used.
const bool s_itemTraceIdReset = StaticState::Register([] { s_lastItemTraceId = 0; });

}  // namespace

void Machine::SetObjectToScale(Rescaler* marker) { _objectToScale = marker; }
void Machine::SetBulletPool(BulletPool* pool) { _bulletPool = pool; }
void Machine::SetBubblesPool(BubblesPool* pool) { _bubblesPool = pool; }

void Machine::OnEnable() {
    _view = GetComponent<ISourceView>();
    SF_ASSERT(_view, "a machine needs a view on its own object");
    _resourceArrived = _view->OnResourceAnimationEnd.Add(this, &Machine::AddResourceToOutputList);
    _view->Init(this);
}

void Machine::OnDisable() { _resourceArrived.Disconnect(); }

// The result points into the vector, so it is good only until a reservation is added or erased.
const Machine::Reservation* Machine::Find(const Resource* resource) const {
    for (const Reservation& r : _outputResourcesToSpawnPoints)
        if (r.resource == resource) return &r;
    return nullptr;
}

bool Machine::IsReserved(const Transform* point) const {
    for (const Reservation& r : _outputResourcesToSpawnPoints)
        if (r.point == point) return true;
    return false;
}

Transform* Machine::OutputPointOf(const Resource* resource) const {
    const Reservation* r = resource ? Find(resource) : nullptr;
    return r ? r->point : nullptr;
}

void Machine::AddResourceToOutputList(Resource* resource) {
    _outputResources.emplace_back(resource);
    Trace::Emit("ItemReady", "machine", gameObject().name(), "item", resource ? resource->TraceId() : 0);
}

bool Machine::TryProduce(int32_t paid) {
    (void)s_itemTraceIdReset;
    // Items in flight count too: with three points, two items at rest and one travelling give 3 >=
    // 3 and a refusal.
    if (!_view || IsFull()) return false;  // never enabled: no view to show the item

    // The point is chosen before the item is made, so a refusal never leaves an item behind.
    auto free = std::find_if(_outputPoints.begin(), _outputPoints.end(),
                             [this](const Transform* point) { return !IsReserved(point); });
    if (free == _outputPoints.end()) return false;  // only with an output point listed twice

    GameObject* obj = scene().Instantiate(_itemTemplate, _spawnPoint ? &_spawnPoint->gameObject() : nullptr);
    Resource* item = obj->GetComponent<Resource>();
    SF_ASSERT(item, "a machine's item template makes no carriable item");
    item->SetResourceSettings(_settings);
    item->SetPaidPrice(paid);
    if (auto* cannon = dynamic_cast<Cannon*>(item)) {
        cannon->Init(_bulletPool.Get(), dynamic_cast<const CannonSettings*>(_settings));
        // The bubble follows the cannon from now on and shows itself when it is deployed.
        if (BubblesPool* bubbles = _bubblesPool.Get(); bubbles && cannon->Settings()) {
            BulletCountBubble* bubble = bubbles->Take();
            bubble->Init(cannon);
            bubble->Hide();
        }
    } else if (auto* pack = dynamic_cast<BulletPack*>(item)) {
        pack->Init(dynamic_cast<const BulletPackSettings*>(_settings));
    }

    Transform* point = *free;
    // Counted up before use, so the first item is 1 and 0 is left to mean no item in the trace.
    item->SetTraceId(++s_lastItemTraceId);
    // Reserved before the view gets the item, so the point is already taken and OutputPointOf
    // answers even if the view reports the arrival at once.
    _outputResourcesToSpawnPoints.push_back({item, point});
    Trace::Emit("ItemProduced", "machine", gameObject().name(), "item", item->TraceId());
    GameSounds::Play(GameSound::ItemProduced);
    _view->AnimateMachineWork();
    _view->ShowResourceRoute(item, point);
    if (Rescaler* marker = _objectToScale.Get()) {
        marker->DoRescale = true;
        marker->ScaleOriginal();
    }
    return true;
}

bool Machine::TryGetResource(Resource*& resource, bool isPlayer) {
    resource = nullptr;
    if (_interactOnlyWithPlayer && !isPlayer) return false;
    if (_outputResources.empty()) return false;

    // With A, B and C reserved and only A and B arrived, in that order, B is handed out while A
    // and C keep their points.
    Resource* newest = _outputResources.back().Get();
    _outputResources.pop_back();
    // Erasing the reservation is what frees the point for the next TryProduce.
    std::erase_if(_outputResourcesToSpawnPoints, [newest](const Reservation& r) { return r.resource == newest; });
    // Reservations are tested here, not arrivals, so the marker stays up while an item is still
    // travelling.
    if (_outputResourcesToSpawnPoints.empty())
        if (Rescaler* marker = _objectToScale.Get()) {
            marker->DoRescale = false;
            marker->ScaleZero();
        }
    resource = newest;
    return resource != nullptr;
}

}  // namespace sf
