// Owns a bullets list made for one level (from the content's bullet looks), so the list lives
// exactly as long as the level's bullet pool that reads it: put both on one object.
#pragma once

#include "engine/core/Component.h"
#include "game/cannons/BulletsList.h"

namespace sf {

class BulletsListHolder : public Component {
public:
    BulletsList& List() { return _list; }

private:
    BulletsList _list;
};

}  // namespace sf
