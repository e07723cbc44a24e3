/*
 * Shows hit points as a fraction of the maximum on a fill image.
 */
#include "game/enemies/HpBarView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace sf {

void HpBarView::Init(int maxHp) {
    _maxHp = maxHp;
    Hide();
}

void HpBarView::SetHpValue(int currentHp) {
    if (!_isShown) {
        _isShown = true;
        if (_hpBarBase) _hpBarBase->SetActive(true);
    }
    // Converted before dividing, as integer division would give 0 for anything below full: 30 of
    // 100 fills 0.3.
    if (_fillImage) _fillImage->SetFillAmount(static_cast<float>(currentHp) / static_cast<float>(_maxHp));
}

void HpBarView::Hide() {
    _isShown = false;
    if (_hpBarBase) _hpBarBase->SetActive(false);
}

float HpBarView::Fill() const { return _fillImage ? _fillImage->fillAmount() : 0.0f; }

}  // namespace sf
