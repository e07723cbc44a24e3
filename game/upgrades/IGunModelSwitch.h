// What the character's parameters need of the gun model switch, which lives in a higher
// folder: the damage level that picks the model.
#pragma once

namespace sf {

class IGunModelSwitch {
public:
    virtual ~IGunModelSwitch() = default;

    /// Picks the model for this damage level; a level without a model keeps the current one.
    virtual void SetLevel(int damageLevel) = 0;
};

}  // namespace sf
