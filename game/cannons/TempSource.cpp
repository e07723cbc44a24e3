/*
 * Fills a list with one cannon per spawn point on waking, then gives them out from the back of
 * that list, so Awake has to run before the first GetResource.
 */
#include "game/cannons/TempSource.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "game/cannons/Cannon.h"
#include "game/carrying/Resource.h"

namespace sf {

void TempSource::Awake() {
    for (Transform* point : _spawnPoints) {
        GameObject* object = scene().Instantiate(_cannonTemplate, &point->gameObject());
        Resource* resource = object->GetComponent<Resource>();
        Cannon* cannon = Cannon::FromResource(resource);
        SF_ASSERT(cannon, "the temporary source's template makes no cannon");
        _cannons.push_back(cannon);
    }
}

Cannon* TempSource::GetResource() {
    SF_ASSERT(!_cannons.empty(), "taking from an empty temporary source");
    // back() on an empty vector is undefined, so a caller needs Count() above zero.
    Cannon* last = _cannons.back();
    _cannons.pop_back();
    return last;
}

}  // namespace sf
