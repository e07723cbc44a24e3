// A stand-in source for level building: one boxed cannon waits on each spawn point and is
// handed out last first. No courier reaches it; it implements none of the carrying contracts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace sf {

class Cannon;
class Transform;

class TempSource : public Component {
public:
    /// The last cannon still here, taken off the list; asking an empty source is a caller error.
    Cannon* GetResource();
    int Count() const { return static_cast<int>(_cannons.size()); }

    // Authored before creation.
    void SetCannonTemplate(Template cannonTemplate) { _cannonTemplate = std::move(cannonTemplate); }
    void SetSpawnPoints(std::vector<Transform*> points) { _spawnPoints = std::move(points); }

    /// Makes one cannon under each spawn point, in list order.
    void Awake() override;

private:
    Template _cannonTemplate;
    std::vector<Transform*> _spawnPoints;  ///< in the source's own tree
    std::vector<Cannon*> _cannons;
};

}  // namespace sf
