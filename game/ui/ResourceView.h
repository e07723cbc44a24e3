// The wallet's panel of counters, one per resource kind, and the scene's one owner of the
// list of kinds the wallet walks. An addition flies in as a handful of icon copies that pop
// up around the counter, and the number counts up as each one arrives; a subtraction drops
// the number at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/economy/Enums.h"

namespace sf {

class Image;
class ResourceData;
class ResourceViewElement;
class Transform;

class ResourceView : public Component {
public:
    static constexpr const char* kSecondInstanceWarning =
        "[Singleton] Trying to instantiate a second instance of a singleton class.";
    /// Copies per addition can never exceed this, whatever is authored: one tween sequence
    /// holds them all, and a sequence takes at most 16 children.
    static constexpr int kMaxCopiesPerAddition = 16;
    /// Icon copies and flights made when the panel starts, so that coins picked up in a burst
    /// (a careful player's run peaks at about 33 copies in 21 flights) fly without growing the
    /// pool in the middle of play; a larger peak still grows it.
    static constexpr int kKeptCopies = 48;
    static constexpr int kKeptFlights = 32;

    /// The registered panel; looked up in the active scene (and registered) when there is none.
    static ResourceView* Instance();
    /// The kinds of the registered panel, in order (empty without one).
    static const std::vector<const ResourceData*>& AllResourceData();

    /// The counter of `type`, created on first use; nullptr for a kind the panel does not list.
    ResourceViewElement* GetElement(ResourceType type);
    /// The first listed data of `type`, or nullptr.
    const ResourceData* GetResourceData(ResourceType type) const;

    const std::vector<ResourceViewElement*>& resourceViewElements() const { return _resourceViewElements; }
    /// The screen rectangle (pixels) the shown counters cover, laid out now; false when none
    /// is shown. Markers pinned to the screen keep clear of it: the counters draw above them.
    bool CountersScreenRect(Rect& out);
    /// Icon copies that have flown and wait for reuse.
    int idleCopyCount() const { return static_cast<int>(_flyResources.size()); }
    /// Icon copies put to use so far (idle or flying); the kept ones not yet flown are not counted.
    int createdCopyCount() const { return _createdCopies; }

    // Authored.
    void SetResourceViewElementParent(Transform* parent) { _resourceViewElementParent = parent; }
    void SetResourceParent(Transform* parent) { _resourceParent = parent; }
    void SetElementTemplate(Template elementTemplate) { _elementTemplate = std::move(elementTemplate); }
    void SetIconCopyTemplate(Template copyTemplate) { _iconCopyTemplate = std::move(copyTemplate); }
    /// True: additions fly in as icon copies; false: the number jumps at once.
    void SetResourceFly(bool fly) { _resourceFly = fly; }
    bool resourceFly() const { return _resourceFly; }
    void SetAutoHide(bool autoHide) { _autoHide = autoHide; }
    /// Most icon copies flown for one addition.
    void SetMaxSpawnCount(int32_t count) { _maxSpawnCount = count; }
    /// Amount one icon copy stands for at least.
    void SetMinAddedValueAtOneTime(int32_t value) { _minAddedValueAtOneTime = value; }
    /// Radius of the disc the copies appear in, in the parent's local units.
    void SetRandomRadius(float radius) { _randomRadius = radius; }
    /// Data assets; they outlive the panel.
    void SetAllResourceData(std::vector<const ResourceData*> data) { _allResourceData = std::move(data); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The copies of one addition, kept until every one has arrived.
    struct Flight {
        std::vector<Image*> copies;
        bool inUse = false;
    };

    void AddResourceCount(ResourceType type, int32_t value);
    void SubtractResource(ResourceType type, int32_t value);
    void SetResourceCount(ResourceType type, int32_t value);
    Routine AddResourceCountCor(Ref<ResourceViewElement> counter, int32_t value);
    Image* MakeCopy();
    Image* TakeCopy();
    int TakeFlight();
    void Landed(int flight);
    static void Reset();

    static inline Ref<ResourceView> _instance;
    static const bool _registered;

    Transform* _resourceViewElementParent = nullptr;
    Transform* _resourceParent = nullptr;
    Template _elementTemplate;
    bool _resourceFly = true;
    bool _autoHide = false;
    int32_t _maxSpawnCount = 15;
    int32_t _minAddedValueAtOneTime = 10;
    float _randomRadius = 100;
    Template _iconCopyTemplate;
    std::vector<const ResourceData*> _allResourceData;
    std::vector<ResourceViewElement*> _resourceViewElements;
    std::vector<Image*> _flyResources;
    /// Made at start, never flown yet: taken in the order they were made.
    std::vector<Image*> _keptCopies;
    size_t _nextKept = 0;
    Sequence _flySequence;
    std::vector<Flight> _flights;
    int _createdCopies = 0;
    bool _registeredHere = false;
    /// The wallet's events, while enabled.
    std::vector<ScopedConnection> _subscriptions;
};

}  // namespace sf
