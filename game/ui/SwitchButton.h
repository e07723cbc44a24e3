// A settings switch: a button that reads its setting ON or OFF at a glance, not by colour alone
// (the pictures differ in shape, the face changes, and a label says ON or OFF). The vibration
// and sound switches are its kinds; each says which setting it reads and what a click does.
#pragma once

#include <optional>

#include "game/ui/MyButton.h"
#include "game/ui/UiSprite.h"

namespace sf {

class Image;
class Text;

class SwitchButton : public MyButton {
public:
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

    void Start() override { ChangeImage(); }

protected:
    /// The setting as it stands now.
    virtual bool IsOn() const = 0;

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
