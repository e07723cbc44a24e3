// "+N" rising over a cannon when bullets are added to it (a pack loaded, a merge), so a load
// reads at a glance however the count bubble is placed. Loads within its showing add up.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class Cannon;
class GameObject;
class Text;

class BulletGainPopup : public Component {
public:
    static constexpr float kShowTime = 1.2f;  ///< seconds the label shows
    static constexpr float kHeight = 4.4f;    ///< metres over the cannon where it appears, above its count bubble
    static constexpr float kRise = 1.0f;      ///< metres it rises while it shows

    bool IsShown() const;
    /// The label's text ("+10"), also after it has gone.
    const std::string& Line() const { return _line; }

    // Authored.
    void SetCannon(Cannon* cannon);
    /// The label and its holder (a child of this object, facing the camera).
    void SetLabel(GameObject* holder, Text* label);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(int added);

    Ref<Cannon> _cannon;
    Ref<GameObject> _holder;
    Ref<Text> _label;
    ScopedConnection _added;
    std::string _line;
    int _shownAmount = 0;
    float _left = 0;  ///< seconds the label still shows
};

}  // namespace sf
