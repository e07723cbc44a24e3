// The sound switch in the settings panel, beside the vibration switch and read the same way:
// each click turns the sound effects off or on, with the matching picture, face and "ON" or
// "OFF". Switching on plays a coin so the player hears that it worked.
#pragma once

#include <optional>

#include "game/ui/MyButton.h"
#include "game/ui/UiSprite.h"

namespace sf {

class Image;
class Text;

class SoundButton : public MyButton {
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
    /// The face colour while on and while off; absent: the face stays as built.
    void SetFaceColors(Color on, Color off) { _faceColors = {on, off}; }
    /// Says "ON" or "OFF"; may be absent.
    void SetStateLabel(Text* label) { _stateLabel = label; }

    void Start() override;

private:
    Image* _targetImage = nullptr;
    UiSprite _onImage;
    UiSprite _offImage;
    struct FaceColors {
        Color on, off;
    };
    std::optional<FaceColors> _faceColors;
    Text* _stateLabel = nullptr;
};

}  // namespace sf
