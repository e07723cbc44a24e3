#include "game/ui/SceneUI.h"

#include "engine/core/GameObject.h"
#include "game/ui/GameWindow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/VictoryWindow.h"

namespace sf {

void SceneUI::Start() {
    HideAll();
    // Last among its siblings, so its canvases draw above the other interface under the same
    // parent. Re-attaching is how a child moves to the end of its parent's list.
    Transform& t = transform();
    if (Transform* parent = t.parent(); parent && parent->GetChild(parent->childCount() - 1) != &t) {
        t.SetParent(nullptr, false);
        t.SetParent(parent, false);
    }
}

void SceneUI::HideAll() {
    _gameWindow->Enable(false, -1, -1);
    _victoryWindow->Enable(false, -1, -1);
    _losingWindow->Enable(false, -1, -1);
}

void SceneUI::SetActiveAllWindow(bool value) {
    _gameWindow->gameObject().SetActive(value);
    _victoryWindow->gameObject().SetActive(value);
    _losingWindow->gameObject().SetActive(value);
}

}  // namespace sf
