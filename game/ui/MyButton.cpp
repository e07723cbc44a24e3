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
    }
}

Image* MyButton::ResolvedImage() {
    if (!_imageResolved) {
        _image = GetComponent<Image>();
        if (_image) _imageColor = _image->color();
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
        _scalerTween = tweens.Scale(transform(), kPopScale, _scalerDuration);
        _scalerTween.OnComplete([this] { _scalerTween = scene().tweens().Scale(transform(), 1.0f, _scalerDuration); });
    } else {
        _interactable = false;
        _scalerTween = tweens.Scale(transform(), 0.0f, _scalerDuration);
    }
}

void MyButton::HideFast() {
    // A pop still running would bring the button back.
    _scalerTween.Kill(false);
    transform().SetLocalScale({0, 0, 0});
    _interactable = false;
}

void MyButton::SetInteractable(bool value) {
    _interactable = value;
    if (Image* image = ResolvedImage()) {
        Color tint = value ? Color::White() : kInactiveTint;
        image->SetColor(
            {_imageColor.r * tint.r, _imageColor.g * tint.g, _imageColor.b * tint.b, _imageColor.a * tint.a});
    }
    if (_inactiveButton) _inactiveButton->gameObject().SetActive(!value);
}

}  // namespace sf
