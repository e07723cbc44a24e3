/*
 * Builds the wallet panel as nested templates: the outer lambda creates the canvas, a parent for
 * the counters and a parent for the flying copies, then hands the view both parents, the two inner
 * templates and the settings. The templates only hold lambdas, so no object exists until one is
 * run on a root. The counter template reads its own place among its siblings, so it depends on
 * being attached to its parent before its lambda runs.
 */
#include "game/ui/ResourceViewTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/GameIcons.h"
#include "game/ui/ResourceView.h"
#include "game/ui/ResourceViewElement.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {

namespace {
// The height also sets the plate's corner radius, the icon's centre and the text's left inset, so
// changing it moves all three.
constexpr Vec2 kElementSize{300, 110};  ///< reference units
constexpr float kElementGap = 20;       ///< reference units between stacked counters
// Shared by the counter's icon and the flying copy, so a copy arrives at the size of the icon it
// flies to.
constexpr Vec2 kIconSize{80, 80};       ///< reference units
}  // namespace

Template ResourceViewTemplates::ElementTemplate() {
    return Template{
        "ResourceViewElement", [](GameObject& root) {
            Scene& scene = root.scene();
            // The root already counts as its parent's last child here, so its index is
            // childCount() - 1. The third counter gets index 2 and stands at y = -2 * (110 + 20) =
            // -260. Without a parent the index is 0.
            const int index = root.transform().parent() ? root.transform().parent()->childCount() - 1 : 0;
            UiTemplateKit::Place(root, {0, 1}, {0, -static_cast<float>(index) * (kElementSize.y + kElementGap)},
                                 kElementSize);
            Image* plate = UiTemplateKit::AddImage(root, ImageShape::RoundedRect, Color::Hex(0x0f172a, 0.7f));
            plate->cornerRadius = kElementSize.y * 0.5f;

            GameObject* iconObj = scene.CreateObject("Icon", &root);
            // The centre lies half the plate's height from the left edge: 55 units in, so the 80
            // unit icon spans 15 to 95.
            UiTemplateKit::PlaceCentred(*iconObj, {0, 0.5f}, {kElementSize.y * 0.5f, 0}, kIconSize);
            Image* icon = GameIcons::Add(*iconObj, GameIcon::Coin, Color::Hex(0xffc83d));

            GameObject* textObj = scene.CreateObject("Count", &root);
            RectTransform& rt = UiTemplateKit::Stretch(*textObj);
            // The text starts 110 units in, past the icon, and stops 24 short of the right edge,
            // which leaves 300 - 110 - 24 = 166 units for the number.
            rt.SetOffsets({kElementSize.y, 0}, {-24, 0});
            Text* count = UiTemplateKit::AddText(*textObj, "0", 64);
            count->alignment = TextAnchor::MiddleRight;

            root.AddComponent<ResourceViewElement>()->SetParts(count, icon);
        }};
}

Template ResourceViewTemplates::IconCopyTemplate() {
    return Template{"FlyingIcon", [](GameObject& root) {
                        UiTemplateKit::PlaceCentred(root, {0.5f, 0.5f}, {0, 0}, kIconSize);
                        GameIcons::Add(root, GameIcon::Coin, Color::Hex(0xffc83d));
                    }};
}

Template ResourceViewTemplates::ResourceViewTemplate(std::vector<const ResourceData*> allResourceData) {
    return ResourceViewTemplate(std::move(allResourceData), Settings{});
}

Template ResourceViewTemplates::ResourceViewTemplate(std::vector<const ResourceData*> allResourceData,
                                                     const Settings& settings) {
    // The list and the settings are captured by value, so the template can be run after the
    // caller's own copies are gone. Only the pointers in the list are copied, not the assets.
    return Template{"ResourceView", [data = std::move(allResourceData), settings](GameObject& root) {
                        Scene& scene = root.scene();
                        auto* canvas = root.AddComponent<Canvas>();
                        canvas->sortingOrder = settings.sortingOrder;
                        canvas->fitReference = true;

                        // Below the restart button, on the left.
                        GameObject* elements = scene.CreateObject("Elements", &root);
                        // A height of 400 has room for three counters: 3 * 110 + 2 * 20 = 370.
                        UiTemplateKit::Place(*elements, {0, 1}, {40, -360}, {kElementSize.x, 400});
                        // The copies pop up below and to the right of the counters, then fly up into them.
                        GameObject* flying = scene.CreateObject("FlyingResources", &root);
                        UiTemplateKit::PlaceCentred(*flying, {0, 1}, {420, -640}, {10, 10});

                        auto* view = root.AddComponent<ResourceView>();
                        view->SetResourceViewElementParent(&elements->transform());
                        view->SetResourceParent(&flying->transform());
                        view->SetElementTemplate(ElementTemplate());
                        view->SetIconCopyTemplate(IconCopyTemplate());
                        view->SetResourceFly(settings.resourceFly);
                        view->SetAutoHide(settings.autoHide);
                        view->SetMaxSpawnCount(settings.maxSpawnCount);
                        view->SetMinAddedValueAtOneTime(settings.minAddedValueAtOneTime);
                        view->SetRandomRadius(settings.randomRadius);
                        view->SetAllResourceData(data);
                    }};
}

}  // namespace sf
