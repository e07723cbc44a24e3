// The vibration switch in the settings panel: each click turns haptic feedback off or on and
// shows the matching picture. It ticks once either way.
#pragma once

#include "game/ui/MyButton.h"
#include "game/ui/UiSprite.h"

namespace sf {

class Image;

class VibroButton : public MyButton {
public:
    void ClickButton() override;
    /// Shows the on or off picture for the current setting.
    void ChangeImage();

    // Authored.
    void SetTargetImage(Image* image) { _targetImage = image; }
    void SetSprites(UiSprite onImage, UiSprite offImage) {
        _onImage = onImage;
        _offImage = offImage;
    }

    void Start() override;

private:
    Image* _targetImage = nullptr;
    UiSprite _onImage;
    UiSprite _offImage;
};

}  // namespace sf
