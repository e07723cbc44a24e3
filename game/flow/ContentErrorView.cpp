/*
 * Builds and drives the panel that lists content faults. The view listens to the library's
 * OnLoaded, which is raised after good and bad loads alike, and each time shows or hides the panel
 * by whether faults remain. The retry button only asks the current level manager to load its
 * level; the result comes back through the same event.
 */
#include "game/flow/ContentErrorView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/flow/ContentLibrary.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/ui/ButtonTemplates.h"
#include "game/ui/MyButton.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {

namespace {
constexpr Vec2 kPanelSize{1000, 1100};  ///< reference units
constexpr float kFontSize = 34;         ///< reference units
}  // namespace

Template ContentErrorView::Make(ContentLibrary* library, LevelManagerController* levelManager) {
    return {"ContentErrorView", [library, levelManager](GameObject& root) {
                Scene& scene = root.scene();
                auto* canvas = root.AddComponent<Canvas>();
                canvas->sortingOrder = kSortingOrder;
                canvas->fitReference = true;

                GameObject* panel = scene.CreateObject("Panel", &root);
                UiTemplateKit::PlaceCentred(*panel, {0.5f, 0.5f}, {0, 0}, kPanelSize);
                // Catches the pointer: nothing under the message reacts while it is up.
                Image* back =
                    UiTemplateKit::AddImage(*panel, ImageShape::RoundedRect, Color::Hex(0x1f0a0a, 0.92f), true);
                back->cornerRadius = 40;

                GameObject* textObj = scene.CreateObject("Faults", panel);
                // Keeps 240 units free at the bottom of the panel for the retry button, and 40 on
                // the other sides.
                UiTemplateKit::Stretch(*textObj).SetOffsets({40, 240}, {-40, -40});
                Text* text = UiTemplateKit::AddText(*textObj, "", kFontSize, Color::Hex(0xffd7d0));
                text->alignment = TextAnchor::UpperLeft;
                text->wrap = true;

                MyButton* retry = ButtonTemplates::Create(*panel, kRetryButtonName, {0.5f, 0}, {0, 50},
                                                          ButtonTemplates::Wide("RETRY", Color::Hex(0xf97316)));

                auto* view = root.AddComponent<ContentErrorView>();
                view->SetLibrary(library);
                view->SetLevelManagerController(levelManager);
                view->SetParts(panel, text, retry);
                // Only the panel is switched off. The root stays active, so the view keeps its
                // subscriptions while nothing is shown.
                panel->SetActive(false);
            }};
}

void ContentErrorView::SetLevelManagerController(LevelManagerController* controller) { _levelManager = controller; }

bool ContentErrorView::IsShown() const { return _panel && _panel->activeSelf(); }

// Returns a reference, hence the static empty string. The label keeps its last text after the
// panel is hidden, so the shown state is tested first.
const std::string& ContentErrorView::message() const {
    static const std::string kNone;
    return IsShown() && _text ? _text->text() : kNone;
}

// The heading depends on whether earlier good content is still in use. With 8 faults, 6 are listed
// and the next line reads "... and 2 more"; with 6 or fewer that line is left out.
std::string ContentErrorView::Compose(const ContentLibrary& library) {
    const auto& faults = library.faults();
    std::string out = library.loaded() ? "CONTENT ERROR: the game stays on its last good level.\n\n"
                                       : "CONTENT ERROR: no level can be built.\n\n";
    const int shown = std::min(static_cast<int>(faults.size()), kShownFaults);
    for (int i = 0; i < shown; ++i) out += faults[static_cast<size_t>(i)] + "\n";
    if (static_cast<int>(faults.size()) > shown)
        out += "... and " + std::to_string(faults.size() - static_cast<size_t>(shown)) + " more (see the log)\n";
    out += "\nFix the files, then press RETRY.";
    return out;
}

void ContentErrorView::OnEnable() {
    if (_library) _loaded = _library->OnLoaded.Add(this, &ContentErrorView::ContentLoaded);
    if (_retry) _retryClicked = _retry->OnClick.Add(this, &ContentErrorView::Retry);
    // A load may have finished before this subscription, so the present state is taken over at
    // once instead of waiting for the next event.
    ContentLoaded();
}

void ContentErrorView::OnDisable() {
    _loaded.Disconnect();
    _retryClicked.Disconnect();
}

// Also runs when faults are cleared without a new load, as when edited files return to what is in
// use; the panel then closes.
void ContentErrorView::ContentLoaded() {
    if (!_library || !_panel) return;
    const bool faulty = !_library->faults().empty();
    if (faulty && _text) _text->SetText(Compose(*_library));
    _panel->SetActive(faulty);
}

// Does nothing when the controller or its current manager is missing. The panel is left alone
// here: it closes only when the library reports that no faults are left.
void ContentErrorView::Retry() {
    LevelManagerController* controller = _levelManager.Get();
    LevelManagerBase* manager = controller ? controller->Current() : nullptr;
    if (manager) manager->LoadLevel();
}

}  // namespace sf
