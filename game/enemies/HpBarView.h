// The enemy's hit-point bar on its world-space canvas: hidden until the first hit.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class GameObject;
class Image;

class HpBarView : public Component {
public:
    /// Sets the maximum and hides the bar.
    void Init(int maxHp);
    /// Shows the bar if hidden and fills it to currentHp / maximum.
    void SetHpValue(int currentHp);
    void Hide();

    bool IsShown() const { return _isShown; }
    float Fill() const;

    // Authored: parts of the bar's own tree.
    void SetFillImage(Image* image) { _fillImage = image; }
    void SetHpBarBase(GameObject* base) { _hpBarBase = base; }

private:
    Image* _fillImage = nullptr;
    GameObject* _hpBarBase = nullptr;
    bool _isShown = false;
    int _maxHp = 1;
};

}  // namespace sf
