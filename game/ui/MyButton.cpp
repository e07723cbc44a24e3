/*
 * Turns the platform button's events into the game's click event, haptic tick, press feedback and
 * scale pops. Awake makes the connections; after that the interactable and pressed flags decide
 * whether a click is passed on and which tint is drawn. The pop tween and the press feedback both
 * write the object's scale, so each press or release checks whether a pop is active before
 * changing it.
 */
#include "game/ui/MyButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/MyVibration.h"

namespace sf {

void MyButton::Awake() {
    ResolvedImage();
    _button = GetComponent<Button>();
    if (_button) {
        _clicked = _button->OnClick.Add(this, &MyButton::ClickButton);
        _pointerDown = _button->OnPointerDown.Add(this, &MyButton::OnPointerDown);
        // Pressed feedback is not part of the overridable pointer handlers: every button shows it.
        _pressShown = _button->OnPointerDown.Add(this, &MyButton::ShowPressed);
        _releaseUp = _button->OnPointerUp.Add(this, &MyButton::ShowReleased);
        _releaseExit = _button->OnPointerExit.Add(this, &MyButton::ShowReleased);
    }
}

void MyButton::ShowPressed() {
    if (!_interactable || _pressed) return;
    _pressed = true;
    // During a pop the tween owns the scale; the darkening alone shows the press then.
    if (!_scalerTween.IsActive()) {
        // The scale before the press is remembered, not assumed to be 1: a button at 1 goes to
        // 0.92 and one at 0.5 to 0.46.
        _scaleBeforePress = transform().localScale();
        _pressedScale = _scaleBeforePress * kPressedScale;
        transform().SetLocalScale(_pressedScale);
    } else {
        // Both get the same value, so a release that still finds this scale writes back what is
        // already there.
        _pressedScale = _scaleBeforePress = transform().localScale();
    }
    ApplyTint();
}

void MyButton::ShowReleased() {
    if (!_pressed) return;
    _pressed = false;
    // Put back only what the press changed: a pop or a hide since then keeps its scale.
    if (transform().localScale() == _pressedScale && !_scalerTween.IsActive())
        transform().SetLocalScale(_scaleBeforePress);
    ApplyTint();
}

void MyButton::SetImageColor(Color color) {
    // Must come before the assignment: the first successful lookup copies the image's colour into
    // _imageColor and would overwrite the new one.
    ResolvedImage();
    _imageColor = color;
    ApplyTint();
}

void MyButton::ApplyTint() {
    Image* image = ResolvedImage();
    if (!image) return;
    Color tint = _interactable ? Color::White() : kInactiveTint;
    if (_pressed) tint = {tint.r * kPressedTint.r, tint.g * kPressedTint.g, tint.b * kPressedTint.b, tint.a};
    // Computed from the stored own colour, not the image's current one, so repeated calls do not
    // darken it further. An own red of 0.8 shows as 0.624 while pressed.
    image->SetColor({_imageColor.r * tint.r, _imageColor.g * tint.g, _imageColor.b * tint.b, _imageColor.a * tint.a});
}

Image* MyButton::ResolvedImage() {
    if (!_imageResolved) {
        _image = GetComponent<Image>();
        if (_image) _imageColor = _image->color();
        // Stays false when no image was found, so the next call looks again.
        _imageResolved = _image != nullptr;
    }
    return _image;
}

void MyButton::ClickButton() {
    if (!_interactable) return;
    OnClick.Raise();
    MyVibration::Haptic(MyHapticTypes::LightImpact);
}

void MyButton::OnPointerDown() { OnPointerDownAction.Raise(); }

void MyButton::Show(bool enable) {
    _scalerTween.Kill(false);
    TweenManager& tweens = scene().tweens();
    if (enable) {
        _interactable = true;
        _pressed = false;
        _scalerTween = tweens.Scale(transform(), kPopScale, _scalerDuration);
        // The second step takes over the handle, so a later Kill or IsActive check covers the
        // settling from 1.25 back to 1 as well.
        _scalerTween.OnComplete([this] { _scalerTween = scene().tweens().Scale(transform(), 1.0f, _scalerDuration); });
    } else {
        _interactable = false;
        if (_pressed) {
            _pressed = false;
            ApplyTint();
        }
        _scalerTween = tweens.Scale(transform(), 0.0f, _scalerDuration);
    }
}

void MyButton::HideFast() {
    // A pop still running would bring the button back.
    _scalerTween.Kill(false);
    transform().SetLocalScale({0, 0, 0});
    _interactable = false;
    if (_pressed) {
        _pressed = false;
        ApplyTint();
    }
}

void MyButton::SetInteractable(bool value) {
    _interactable = value;
    // Greyed out while held: the press is over.
    if (!value && _pressed)
        ShowReleased();
    else
        ApplyTint();
    if (_inactiveButton) _inactiveButton->gameObject().SetActive(!value);
}

}  // namespace sf
