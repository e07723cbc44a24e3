// Builders of the game's buttons: a face with an icon or a label, the platform button and a
// MyButton (or one of its kinds) on one object, and the settings button with the panel it
// folds open (the vibration switch and the close button). Call them inside a template
// builder (Scene::Instantiate or Scene::Build), so the buttons wake with their parts in place.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/ui/GameIcons.h"

namespace sf {

class MyButton;
class SettingsExpandButton;
class VibroButton;

class ButtonTemplates {
public:
    ButtonTemplates() = delete;

    struct Look {
        Vec2 size{160, 160};  ///< reference units
        Color face = Color::Hex(0x3b82f6);
        ImageShape faceShape = ImageShape::RoundedRect;
        GameIcon icon = GameIcon::None;
        Color iconColor = Color::White();
        std::string label;    ///< empty: no label
        float fontSize = 56;  ///< reference units
    };

    /// Adds the face image, the platform button and the icon or label to `obj`, then a `T`.
    template <typename T> static T* Build(GameObject& obj, const Look& look);
    /// A MyButton named `name` under `parent`, its pivot `position` from `anchor`.
    static MyButton* Create(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, const Look& look);
    /// The settings button (a gear) named "SettingsButton" with its folding panel below it,
    /// which holds "VibroButton" and "HideSettingsButton". The panel starts shut.
    static SettingsExpandButton* CreateSettings(GameObject& parent, Vec2 anchor, Vec2 position);

    static Look RoundIcon(GameIcon icon, Color face);
    static Look Wide(std::string label, Color face);

private:
    static void Dress(GameObject& obj, const Look& look);
};

template <typename T> T* ButtonTemplates::Build(GameObject& obj, const Look& look) {
    Dress(obj, look);
    return obj.AddComponent<T>();
}

}  // namespace sf
