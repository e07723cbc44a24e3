// Shows over the game why the content in use could not be (re)loaded: the faults, file, place and
// reason, and a button that tries the level load again once the files are fixed. Hidden while
// the content is good.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class ContentLibrary;
class GameObject;
class LevelManagerController;
class MyButton;
class Text;

class ContentErrorView : public Component {
public:
    static constexpr int kShownFaults = 6;     ///< faults listed; the rest are counted
    static constexpr int kSortingOrder = 100;  ///< above every window
    static constexpr const char* kRetryButtonName = "RetryContentButton";

    /// The view on its own screen canvas. `library` must outlive it.
    static Template Make(ContentLibrary* library, LevelManagerController* levelManager);

    bool IsShown() const;
    /// The text shown now (empty while hidden).
    const std::string& message() const;
    /// The message for a list of faults.
    static std::string Compose(const ContentLibrary& library);

    // Authored.
    void SetLibrary(ContentLibrary* library) { _library = library; }
    void SetLevelManagerController(LevelManagerController* controller);
    void SetParts(GameObject* panel, Text* text, MyButton* retry) {
        _panel = panel;
        _text = text;
        _retry = retry;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ContentLoaded();
    void Retry();

    ContentLibrary* _library = nullptr;
    Ref<LevelManagerController> _levelManager;
    // Parts of the view's own tree.
    GameObject* _panel = nullptr;
    Text* _text = nullptr;
    MyButton* _retry = nullptr;
    // While enabled.
    ScopedConnection _loaded;
    ScopedConnection _retryClicked;
};

}  // namespace sf
