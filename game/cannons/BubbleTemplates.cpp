/*
 * Builds the object trees of the two ammunition markers and wires their parts together. The count
 * bubble comes back as a named template whose function fills a root object each time the template
 * is used, while the "MAX" tag is built at once under the given parent. The bubble holds its
 * normal and low parts together from the start, so a change of look only switches existing parts.
 * Both markers leave here with their warning side off: the bubble's low parts disabled, the tag
 * inactive.
 */
#include "game/cannons/BubbleTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cannons/BulletCountBubble.h"
#include "game/cannons/LowBubbleLayout.h"
#include "game/common/FaceCamera.h"
#include "game/enemies/MarkerArrow.h"
#include "game/ui/GameIcons.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {

Template BubbleTemplates::BulletCount(Vec3 offset) {
    return {"BulletCountBubble", [offset](GameObject& root) {
                Scene& scene = root.scene();
                RectTransform::Of(root).SetSizeDelta(kBubbleSize);
                // The root follows the cannon and the visible parts hang under this child, so the
                // child can be hidden while the root's component goes on running.
                GameObject* bubbleObj = scene.CreateObject("Bubble", &root);
                RectTransform& bubble = RectTransform::Of(*bubbleObj);
                bubble.SetSizeDelta(kBubbleSize);

                UiTemplateKit::ChildImage(*bubbleObj, "Back", ImageShape::Circle, kNormalBack);
                // The low look's background: red over the navy, and the edge indicator. Its turn
                // is drawn by the pointer it holds (interface rectangles do not turn).
                Image* lowBack = UiTemplateKit::ChildImage(*bubbleObj, "LowBack", ImageShape::Circle, kLowBack);
                // A child of LowBack with a switch of its own: disabling the LowBack image does
                // not deactivate the objects under it, so the pointer is turned off separately
                // below.
                GameObject* pointerObj = scene.CreateObject("Pointer", &lowBack->gameObject());
                RectTransform::Of(*pointerObj).Stretch();
                auto* pointer = pointerObj->AddComponent<MarkerArrow>();
                pointer->SetColor(kLowBack);
                pointer->SetTurnedBy(&lowBack->transform());
                pointer->raycastTarget = false;
                Image* ring = UiTemplateKit::ChildImage(*bubbleObj, "Ring", ImageShape::Ring, Color::White());
                ring->ringThickness = 7;

                GameObject* iconObj = scene.CreateObject("BulletIcon", bubbleObj);
                // The icon spans 3 to 53 above the centre (28 ± 25) and the count box below spans
                // -52 to 8, both within the bubble's half height of 64.
                UiTemplateKit::PlaceCentred(*iconObj, {0.5f, 0.5f}, {0, 28}, {50, 50});
                Image* icon = GameIcons::Add(*iconObj, GameIcon::Bullet, kBrass);
                // Same place and size as the brass icon, so swapping the two reads as a change of
                // colour.
                GameObject* lowIconObj = scene.CreateObject("BulletIconNoBullets", bubbleObj);
                UiTemplateKit::PlaceCentred(*lowIconObj, {0.5f, 0.5f}, {0, 28}, {50, 50});
                Image* lowIcon = GameIcons::Add(*lowIconObj, GameIcon::Bullet, Color::White());

                GameObject* countObj = scene.CreateObject("Count", bubbleObj);
                UiTemplateKit::PlaceCentred(*countObj, {0.5f, 0.5f}, {0, -22}, {120, 60});
                Text* count = UiTemplateKit::AddText(*countObj, "0", 50);

                lowBack->SetEnabled(false);
                lowIcon->SetEnabled(false);
                pointerObj->SetActive(false);

                auto* view = root.AddComponent<BulletCountBubble>();
                view->SetCountViewText(count);
                view->SetBulletIcon(icon);
                view->SetBulletIconNoBullets(lowIcon);
                view->SetBackGroundNoBullets(lowBack);
                view->SetOffset(offset);
                view->SetBubbleTransform(&bubble);
                // The layout gets the bubble's radius, 128 * 0.5 = 64 units, along with the parts
                // it works on.
                root.AddComponent<LowBubbleLayout>()->SetParts(lowBack, pointerObj, &bubble.transform(),
                                                               kBubbleSize.x * 0.5f);
            }};
}

GameObject* BubbleTemplates::MaxMarker(GameObject& parent) {
    Scene& scene = parent.scene();
    GameObject* marker = scene.CreateObject("MaxBubble", &parent);
    marker->AddComponent<FaceCamera>();
    GameObject* canvasObj = scene.CreateObject("Canvas", marker);
    canvasObj->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // Brings interface units down to world size: 150 by 72 units become about 1.95 by 0.94.
    canvasObj->transform().SetLocalScale({0.013f, 0.013f, 0.013f});
    RectTransform::Of(*canvasObj).SetSizeDelta({150, 72});
    // A white tag with a red face inset in it: a white border that reads on any ground.
    UiTemplateKit::ChildImage(*canvasObj, "Border", ImageShape::RoundedRect, Color::White())->cornerRadius = 36;
    GameObject* faceObj = scene.CreateObject("Face", canvasObj);
    RectTransform& face = RectTransform::Of(*faceObj);
    face.Stretch();
    // An inset of 6 on each side leaves a face of 138 by 60. Its corner radius of 30 is the
    // border's 36 less the same 6, so the white rim keeps one width round the ends.
    face.SetOffsets({6, 6}, {-6, -6});
    UiTemplateKit::AddImage(*faceObj, ImageShape::RoundedRect, kLowBack)->cornerRadius = 30;
    UiTemplateKit::ChildText(*canvasObj, "Label", "MAX", 46);
    // Starts hidden; the caller switches it on through the returned pointer.
    marker->SetActive(false);
    return marker;
}

}  // namespace sf
