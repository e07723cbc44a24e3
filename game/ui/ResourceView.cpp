/*
 * Turns the wallet's events into counters on screen. Sets and subtractions go straight to the
 * counter of that kind, while an addition starts a routine that splits the amount over icon
 * copies, each adding its share when it arrives. Copies and flight records are pooled: a flight
 * holds its copies until the whole addition has finished, then Landed hands them back for reuse.
 * One panel at a time is registered, and it lends its list of kinds to ResourceHandler by pointer,
 * so the list is withdrawn when that panel is destroyed.
 */
#include "game/ui/ResourceView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/MyVibration.h"
#include "game/ui/ResourceViewElement.h"
#include "game/ui/UiSprite.h"

namespace sf {

namespace {
constexpr float kMinCopyDelay = 0.1f;        ///< seconds
constexpr float kMaxCopyDelay = 0.4f;        ///< seconds
constexpr float kCopyPopDuration = 0.2f;     ///< seconds
constexpr float kCopyFlyDuration = 0.6f;     ///< seconds
constexpr float kCopyShrinkDuration = 0.2f;  ///< seconds
}  // namespace

const bool ResourceView::_registered = StaticState::Register(&ResourceView::Reset);

void ResourceView::Reset() { _instance.Reset(); }

// Also serves callers that come before the panel's Awake: the panel found in the scene is
// registered here just as Awake would do it, and Awake then sees itself as the live one and
// carries on.
ResourceView* ResourceView::Instance() {
    (void)_registered;
    if (ResourceView* live = _instance.Get()) return live;
    Scene* scene = Scene::Active();
    ResourceView* found = scene ? scene->FindObjectOfType<ResourceView>() : nullptr;
    if (found) {
        _instance = found;
        found->_registeredHere = true;
        ResourceHandler::SetAllResourceData(&found->_allResourceData);
    }
    return found;
}

const std::vector<const ResourceData*>& ResourceView::AllResourceData() {
    static const std::vector<const ResourceData*> kNone;
    ResourceView* view = Instance();
    return view ? view->_allResourceData : kNone;
}

void ResourceView::Awake() {
    // A second panel stays unregistered, so the wallet keeps walking the first one's list and
    // Start builds no pool for the second.
    if (ResourceView* live = _instance.Get(); live && live != this) {
        Log::Info(kSecondInstanceWarning);
        return;
    }
    _instance = this;
    _registeredHere = true;
    ResourceHandler::SetAllResourceData(&_allResourceData);
    _flyResources.reserve(static_cast<size_t>(std::max<int>(_maxSpawnCount, kKeptCopies)));
}

void ResourceView::OnDestroy() {
    // The reference may no longer resolve while its panel is being destroyed, so _registeredHere
    // records that this panel had registered. If another live panel holds the registration by now,
    // its list must stay in place.
    if (_instance.Get() == this || (_registeredHere && !_instance.IsValid())) {
        _instance.Reset();
        ResourceHandler::SetAllResourceData(nullptr);
    }
    _registeredHere = false;
}

void ResourceView::OnEnable() {
    _subscriptions.emplace_back(ResourceHandler::OnValueAdded.Add(this, &ResourceView::AddResourceCount));
    _subscriptions.emplace_back(ResourceHandler::OnValueSet.Add(this, &ResourceView::SetResourceCount));
    _subscriptions.emplace_back(ResourceHandler::OnValueSubtracted.Add(this, &ResourceView::SubtractResource));
}

void ResourceView::OnDisable() { _subscriptions.clear(); }

bool ResourceView::CountersScreenRect(Rect& out) {
    UiTree::LayoutScreen(scene());
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (ResourceViewElement* element : _resourceViewElements) {
        // Hidden counters are skipped so that they do not widen the rectangle. The first one shown
        // sets the bounds outright, as the zero starting values would otherwise pull the union to
        // the screen's origin; with none shown, out is left untouched.
        if (!element || !element->gameObject().activeInHierarchy()) continue;
        const Rect r = RectTransform::Of(element->gameObject()).worldRect();
        x0 = any ? std::min(x0, r.x) : r.x;
        y0 = any ? std::min(y0, r.y) : r.y;
        x1 = any ? std::max(x1, r.x + r.width) : r.x + r.width;
        y1 = any ? std::max(y1, r.y + r.height) : r.y + r.height;
        any = true;
    }
    if (any) out = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

// Subscribed first, loaded second: every counter starts at the saved total.
void ResourceView::Start() {
    // Only the registered panel fills the pool, and only once. Loading the totals below happens in
    // either case.
    if (_resourceFly && _keptCopies.empty() && _instance.Get() == this) {
        _keptCopies.reserve(kKeptCopies);
        for (int i = 0; i < kKeptCopies; ++i) _keptCopies.push_back(MakeCopy());
        _flights.reserve(kKeptFlights);
        for (int i = 0; i < kKeptFlights; ++i) _flights.emplace_back().copies.reserve(kMaxCopiesPerAddition);
    }
    ResourceHandler::LoadAllData();
}

const ResourceData* ResourceView::GetResourceData(ResourceType type) const {
    for (const ResourceData* data : _allResourceData)
        if (data && data->Type() == type) return data;
    return nullptr;
}

ResourceViewElement* ResourceView::GetElement(ResourceType type) {
    for (ResourceViewElement* element : _resourceViewElements)
        if (element->Type() == type) return element;
    const ResourceData* data = GetResourceData(type);
    // A kind this panel does not list has no counter to show it on.
    if (!data) return nullptr;
    // Without an authored parent the counters hang under the panel itself.
    GameObject* parent = _resourceViewElementParent ? &_resourceViewElementParent->gameObject() : &gameObject();
    GameObject* root = scene().Instantiate(_elementTemplate, parent);
    auto* element = root->GetComponentInChildren<ResourceViewElement>(true);
    element->Init(data, _autoHide);
    element->gameObject().SetName(std::string(Enums::Name(type)) + " View Element");
    _resourceViewElements.push_back(element);
    return element;
}

void ResourceView::AddResourceCount(ResourceType type, int32_t value) {
    ResourceViewElement* counter = GetElement(type);
    if (!counter) return;
    StartRoutine(AddResourceCountCor(counter, value));
}

void ResourceView::SubtractResource(ResourceType type, int32_t value) {
    if (ResourceViewElement* counter = GetElement(type)) counter->SubtractResource(value);
}

void ResourceView::SetResourceCount(ResourceType type, int32_t value) {
    if (ResourceViewElement* counter = GetElement(type)) counter->SetResourceCount(value);
}

// Takes a Ref because the counter may be destroyed during the one-frame wait or while copies are
// in the air; it is resolved anew after each such gap.
Routine ResourceView::AddResourceCountCor(Ref<ResourceViewElement> counterRef, int32_t value) {
    if (ResourceViewElement* c = counterRef.Get()) c->SetCanvasShow(true);
    co_await NextFrame{};
    ResourceViewElement* counter = counterRef.Get();
    if (!counter) co_return;
    if (!_resourceFly) {
        counter->AddResource(value);
        co_return;
    }

    // One copy per started _minAddedValueAtOneTime, within both caps. With the defaults, 25 gives
    // ceil(2.5) = 3 copies, and 200 would give 20 but is held to 15.
    int copies = static_cast<int>(std::ceil(static_cast<float>(value) / static_cast<float>(_minAddedValueAtOneTime)));
    copies = std::min({copies, static_cast<int>(_maxSpawnCount), kMaxCopiesPerAddition});
    if (copies <= 0) co_return;  // nothing to fly in
    const int32_t step = static_cast<int32_t>(std::floor(static_cast<float>(value) / static_cast<float>(copies)));
    // The last copy carries the remainder, so the shares add up to the exact value: 25 over 3
    // copies is 8, 8 and 9.
    const int32_t lastStep = value - step * (copies - 1);

    // Rectangles are laid out when drawn; bring the icon's position up to date first (it is on
    // a screen canvas: the world canvases, a bar per enemy, need no walk).
    UiTree::LayoutScreen(scene());
    // Read once for the whole addition: the copies head for where the icon was at launch, even if
    // the counter moves meanwhile.
    const Vec3 target = counter->ResourceIconPosition();
    const ResourceData* data = counter->resourceData();
    const UiSprite icon = data ? UiSprite::Named(data->ResourceIcon()) : UiSprite{};

    TweenManager& tweens = scene().tweens();
    // Kept as an index, not a reference, because another addition may grow _flights and move its
    // elements before this one lands.
    const int flight = TakeFlight();
    Sequence overall = tweens.CreateSequence(gameObject());
    for (int i = 0; i < copies; ++i) {
        Image* copy = TakeCopy();
        icon.ApplyTo(*copy);
        // The shrink begun on arrival is not part of the overall sequence, so a copy can return to
        // the pool with it unfinished. Left alive, it could scale down and hide the copy in its
        // new flight.
        tweens.Kill(copy->gameObject(), false);
        _flights[static_cast<size_t>(flight)].copies.push_back(copy);

        Transform& t = copy->transform();
        t.SetLocalScale({0, 0, 0});
        const Vec2 p = Random::InsideUnitCircle() * _randomRadius;
        t.SetLocalPosition({p.x, p.y, 0});
        // Shown only after scale and position are set, so the copy does not flash at its previous
        // place.
        copy->gameObject().SetActive(true);

        Sequence seq = tweens.CreateSequence(copy->gameObject());
        seq.Append(tweens.Scale(t, 1.0f, kCopyPopDuration).SetEase(Ease::OutCirc));
        // The move is joined to the pop, so both start together and the copy is at full size after
        // 0.2 of its 0.6 seconds in flight.
        seq.Join(tweens.Move(t, target, kCopyFlyDuration).SetEase(Ease::InBack));
        seq.SetDelay(Random::Range(kMinCopyDelay, kMaxCopyDelay));
        const int32_t amount = i == copies - 1 ? lastStep : step;
        seq.OnComplete([this, copy, counterRef, amount] {
            Transform& ct = copy->transform();
            Tween shrink = scene().tweens().Scale(ct, 0.0f, kCopyShrinkDuration).SetEase(Ease::InCirc);
            shrink.OnComplete([this, copy] {
                copy->gameObject().SetActive(false);
                if (_resourceParent) copy->transform().SetParent(_resourceParent, false);
            });
            if (ResourceViewElement* c = counterRef.Get()) c->AddResource(amount);
            MyVibration::Haptic(MyHapticTypes::LightImpact);
        });
        _flySequence = seq;
        // All the copies are inserted at time 0; only their random delays spread them out. The
        // overall sequence thus completes with the slowest copy.
        overall.Insert(0, seq);
    }
    overall.OnComplete([this, flight] { Landed(flight); });
}

// The root is hidden here, while a flight later activates the image's own object, so the template
// needs its Image on the root for the copy to be seen.
Image* ResourceView::MakeCopy() {
    GameObject* parent = _resourceParent ? &_resourceParent->gameObject() : &gameObject();
    GameObject* root = scene().Instantiate(_iconCopyTemplate, parent);
    root->SetActive(false);
    root->transform().SetLocalPosition({0, 0, 0});
    return root->GetComponentInChildren<Image>(true);
}

// Landed copies are reused first, then kept ones that have not flown, and only then is a new one
// made. The count rises for the last two cases: a first addition of 3 copies brings it to 3, and
// another 3 after those have landed leave it there.
Image* ResourceView::TakeCopy() {
    if (!_flyResources.empty()) {
        Image* copy = _flyResources.back();
        _flyResources.pop_back();
        return copy;
    }
    ++_createdCopies;
    if (_nextKept < _keptCopies.size()) return _keptCopies[_nextKept++];
    return MakeCopy();
}

// Returns the index of the first free record, adding one when all are in use. Records are never
// removed, so an index stays valid until Landed frees it.
int ResourceView::TakeFlight() {
    for (size_t i = 0; i < _flights.size(); ++i)
        if (!_flights[i].inUse) {
            _flights[i].inUse = true;
            return static_cast<int>(i);
        }
    Flight& f = _flights.emplace_back();
    f.copies.reserve(kMaxCopiesPerAddition);
    f.inUse = true;
    return static_cast<int>(_flights.size() - 1);
}

void ResourceView::Landed(int flight) {
    Flight& f = _flights[static_cast<size_t>(flight)];
    for (Image* copy : f.copies) {
        copy->gameObject().SetActive(false);
        copy->transform().SetLocalPosition({0, 0, 0});
        _flyResources.push_back(copy);
    }
    // Clearing keeps the vector's capacity, so the next addition to use this record fills it
    // without allocating.
    f.copies.clear();
    f.inUse = false;
}

}  // namespace sf
