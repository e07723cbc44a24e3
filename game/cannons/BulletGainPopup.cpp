/*
 * Shows how many bullets a cannon has just gained, driven by the cannon's OnBulletsAdded event.
 * Show sets the text and restarts a countdown, and Update derives height and opacity from the time
 * left, then hides the holder when it runs out. The setters may come before or after enabling,
 * because they run OnEnable again on an active component.
 */
#include "game/cannons/BulletGainPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cannons/Cannon.h"
#include "game/ui/ScreenBubbles.h"

namespace sf {

void BulletGainPopup::SetCannon(Cannon* cannon) {
    _cannon = cannon;
    if (IsActiveAndEnabled()) OnEnable();
}

void BulletGainPopup::SetLabel(GameObject* holder, Text* label) {
    _holder = holder;
    _label = label;
    if (holder) holder->SetActive(false);
    if (IsActiveAndEnabled()) OnEnable();
}

bool BulletGainPopup::IsShown() const {
    // Reads the holder's own switch, whatever the state of its parents.
    const GameObject* holder = _holder.Get();
    return holder && holder->activeSelf();
}

void BulletGainPopup::OnEnable() {
    if (Cannon* cannon = _cannon.Get()) _added = cannon->OnBulletsAdded.Add(this, &BulletGainPopup::Show);
    // Its canvas is the label's parent.
    Text* label = _label.Get();
    Transform* canvas = label ? label->transform().parent() : nullptr;
    ScreenBubbles::Of(scene()).AddWorld(
        this, _holder.Get(), canvas ? &RectTransform::Of(canvas->gameObject()) : nullptr, ScreenBubbles::kBulletGain);
}

void BulletGainPopup::OnDisable() {
    _added.Disconnect();
    ScreenBubbles::RemoveFrom(scene(), this);
    // Clearing the time makes the next load after enabling start a new sum.
    _left = 0;
    if (GameObject* holder = _holder.Get()) holder->SetActive(false);
}

void BulletGainPopup::Show(int added) {
    // A load of 10 followed by another 10 within the 1.2 seconds reads "+20", and the full time
    // starts again.
    _shownAmount = _left > 0 ? _shownAmount + added : added;
    _left = kShowTime;
    _line = "+" + std::to_string(_shownAmount);
    if (Text* label = _label.Get()) label->SetText(_line);
    if (GameObject* holder = _holder.Get()) holder->SetActive(true);
    // Runs one step now, because the last showing left the label high and faded.
    Update();
}

void BulletGainPopup::Update() {
    if (_left <= 0) return;
    GameObject* holder = _holder.Get();
    if (!holder) return;
    const float shown = 1 - _left / kShowTime;  // 0 at the load, 1 when it goes
    // With 0.6 seconds left, shown is 0.5 and the height 4.9 at full opacity; with 0.3 left they
    // are 0.75 and 5.15, and the opacity is 0.75.
    holder->transform().SetLocalPosition({0, kHeight + kRise * shown, 0});
    if (Text* label = _label.Get()) {
        Color c = label->color();
        c.a = std::clamp(3 * (1 - shown), 0.0f, 1.0f);  // full for the first two thirds, then fading
        label->SetColor(c);
    }
    _left -= Time::deltaTime();
    if (_left <= 0) holder->SetActive(false);
}

}  // namespace sf
