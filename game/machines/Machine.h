// A production machine: the pay zone (or an assistant) asks it to make an item, its view carries
// the item to a free output point, and couriers take finished items from there, newest first.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnection.h"
#include "game/carrying/ISource.h"

namespace sf {

class BubblesPool;
class BulletPool;
class ISourceView;
class Rescaler;
class Resource;
struct ResourceSettings;
class Transform;

class Machine : public Component, public ISource {
public:
    /// Makes one item and reserves the first free output point for it; false (and nothing made)
    /// when every point is taken or promised. `paid` is the money charged for it (the bin pays
    /// that back); an assistant's production is free.
    bool TryProduce(int32_t paid = 0);
    /// Hands out the item that arrived last; assistants get nothing from a player-only machine.
    bool TryGetResource(Resource*& resource, bool isPlayer) override;

    /// Every output point is taken or promised.
    bool IsFull() const { return _outputResourcesToSpawnPoints.size() >= _outputPoints.size(); }
    /// Nothing can be taken right now (items may still be on their way).
    bool IsEmpty() const { return _outputResources.empty(); }
    /// At least one item is still on its way to its point.
    bool IsProducing() const { return _outputResources.size() < _outputResourcesToSpawnPoints.size(); }
    /// The settings of the items made; its Cost is what the pay zone charges per item.
    const ResourceSettings* Settings() const { return _settings; }
    /// The output point reserved for an item not yet taken, or nullptr.
    Transform* OutputPointOf(const Resource* resource) const;

    void OnEnable() override;
    void OnDisable() override;

    // Authored.
    void SetSpawnPoint(Transform* point) { _spawnPoint = point; }
    void SetItemTemplate(Template itemTemplate) { _itemTemplate = std::move(itemTemplate); }
    void SetOutputPoints(std::vector<Transform*> points) { _outputPoints = std::move(points); }
    void SetInteractOnlyWithPlayer(bool value) { _interactOnlyWithPlayer = value; }
    void SetObjectToScale(Rescaler* marker);
    void SetSettings(const ResourceSettings* settings) { _settings = settings; }
    /// Where the cannons it makes take their bullets from.
    void SetBulletPool(BulletPool* pool);
    /// Gives every cannon it makes a bullet-count bubble; none without it.
    void SetBubblesPool(BubblesPool* pool);

private:
    /// An item made and not yet taken, with its output point.
    struct Reservation {
        Ref<Resource> resource;
        Transform* point = nullptr;
    };

    void AddResourceToOutputList(Resource* resource);
    const Reservation* Find(const Resource* resource) const;
    bool IsReserved(const Transform* point) const;

    Transform* _spawnPoint = nullptr;                        ///< new items are made as its children
    Template _itemTemplate;                                  ///< a bullet pack or a boxed cannon
    std::vector<Transform*> _outputPoints;                   ///< in order of preference; their count is the capacity
    bool _interactOnlyWithPlayer = false;                    ///< assistants are refused
    Ref<Rescaler> _objectToScale;                            ///< the pick-up marker
    std::vector<Reservation> _outputResourcesToSpawnPoints;  ///< made and not yet taken, travelling included
    std::vector<Ref<Resource>> _outputResources;             ///< arrived and takeable, in order of arrival
    ISourceView* _view = nullptr;                            ///< on the machine's own object
    ScopedConnection _resourceArrived;                       ///< the view's arrivals, while enabled
    const ResourceSettings* _settings = nullptr;             ///< owned by the content library
    Ref<BulletPool> _bulletPool;                             ///< the level's, handed to each cannon made
    Ref<BubblesPool> _bubblesPool;                           ///< the level's, one bubble per cannon made
};

}  // namespace sf
