// One counter of the wallet panel: an icon and a number for one resource kind. The number
// follows the wallet through the panel, so it lags while icon copies are still flying in.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"
#include "game/economy/Enums.h"

namespace sf {

class Image;
class ResourceData;
class Text;

class ResourceViewElement : public Component {
public:
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseUpDuration = 0.1f;    ///< seconds
    static constexpr float kPulseDownDuration = 0.3f;  ///< seconds

    /// The kind shown (Money when no data is set).
    ResourceType Type() const;
    /// World position of the icon: where the copies fly to.
    Vec3 ResourceIconPosition() const;

    void Init(const ResourceData* resourceData, bool autoHide);
    void SetIcon();
    /// Number = the wallet's total of the kind.
    void UpdateResourceCount();
    void AddResource(int32_t value);
    void SubtractResource(int32_t value);
    void SetResourceCount(int32_t value);
    void RefreshText();
    /// Active when forced, when not auto-hiding, or while the number is above 0.
    void SetCanvasShow(bool force);
    /// A short pulse of the icon.
    void ScaleIcon();

    int32_t currentResourceCount() const { return _currentResourceCount; }
    const ResourceData* resourceData() const { return _resourceData; }
    Image* resourceIcon() const { return _resourceIcon; }
    Text* resourceCountText() const { return _resourceCountText; }

    // Authored.
    void SetParts(Text* countText, Image* icon) {
        _resourceCountText = countText;
        _resourceIcon = icon;
    }

private:
    Text* _resourceCountText = nullptr;
    Image* _resourceIcon = nullptr;
    int32_t _currentResourceCount = 0;
    const ResourceData* _resourceData = nullptr;
    bool _autoHide = false;
    Tween _iconTween;
};

}  // namespace sf
