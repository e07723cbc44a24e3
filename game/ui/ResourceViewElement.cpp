/*
 * Keeps one counter's number, text, icon and visibility in step. The number is a local copy: Init
 * reads it from the wallet, and later calls change it by the amounts they are given. Each change
 * ends in RefreshText, which also decides whether the counter stays visible. SetParts must have
 * supplied the text and icon before Init.
 */
#include "game/ui/ResourceViewElement.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"
#include "game/ui/UiSprite.h"

namespace sf {

ResourceType ResourceViewElement::Type() const { return _resourceData ? _resourceData->Type() : ResourceType::Money; }

Vec3 ResourceViewElement::ResourceIconPosition() const { return _resourceIcon->transform().position(); }

void ResourceViewElement::Init(const ResourceData* resourceData, bool autoHide) {
    // Set before the two calls below, which take the icon and the kind from it.
    _resourceData = resourceData;
    _autoHide = autoHide;
    SetIcon();
    UpdateResourceCount();
}

void ResourceViewElement::SetIcon() {
    if (_resourceData) UiSprite::Named(_resourceData->ResourceIcon()).ApplyTo(*_resourceIcon);
}

void ResourceViewElement::UpdateResourceCount() {
    _currentResourceCount = ResourceHandler::GetResourceCount(Type());
    RefreshText();
}

void ResourceViewElement::AddResource(int32_t value) {
    _currentResourceCount += value;
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SubtractResource(int32_t value) {
    _currentResourceCount -= value;
    ScaleIcon();
    RefreshText();
}

void ResourceViewElement::SetResourceCount(int32_t value) {
    _currentResourceCount = value;
    RefreshText();
}

void ResourceViewElement::RefreshText() {
    // Formatted in place: counters change on every pickup, and a short string stays inline.
    char digits[16];
    // The longest value, -2147483648, needs 11 characters and the terminator, so 16 bytes are
    // enough.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(_currentResourceCount));
    _resourceCountText->SetText(digits);
    // False does not mean hide: it drops an earlier forced show and applies the normal rule, so an
    // auto-hiding counter disappears at 0 and returns at 1.
    SetCanvasShow(false);
}

void ResourceViewElement::SetCanvasShow(bool force) {
    gameObject().SetActive(force || !_autoHide || _currentResourceCount > 0);
}

void ResourceViewElement::ScaleIcon() {
    // Pickups can come faster than the 0.4 seconds a full pulse takes; the running step is stopped
    // so that two tweens do not drive the same scale.
    _iconTween.Kill(false);
    TweenManager& tweens = scene().tweens();
    Transform& icon = _resourceIcon->transform();
    _iconTween = tweens.Scale(icon, kPulseScale, kPulseUpDuration).SetEase(Ease::OutQuint);
    _iconTween.OnComplete([this, &icon] { _iconTween = scene().tweens().Scale(icon, 1.0f, kPulseDownDuration); });
}

}  // namespace sf
