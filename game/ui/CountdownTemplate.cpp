/*
 * Builds the countdown from a translucent disc, a ring and a number label, each stretched over one
 * square above the middle of its parent. The builder in Make fills a given root and leaves it
 * inactive, with no text in the label. Whoever runs the countdown gets that label through Label
 * and writes the number.
 */
#include "game/ui/CountdownTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sf {

Template CountdownTemplate::Make() {
    return {"CounterCanvas", [](GameObject& root) {
                Scene& scene = root.scene();
                RectTransform& rect = RectTransform::Of(root);
                // Both anchors are one point, so the size delta is the full size, whatever the
                // parent's.
                rect.SetAnchors({0.5f, 0.68f}, {0.5f, 0.68f});
                rect.SetSizeDelta({260, 260});

                GameObject* discObj = scene.CreateObject("Disc", &root);
                RectTransform::Of(*discObj).Stretch();
                auto* disc = discObj->AddComponent<Image>();
                disc->shape = ImageShape::Circle;
                disc->SetColor(Color(0.1f, 0.1f, 0.16f, 0.55f));
                disc->raycastTarget = false;

                GameObject* ringObj = scene.CreateObject("Ring", &root);
                RectTransform::Of(*ringObj).Stretch();
                auto* ring = ringObj->AddComponent<Image>();
                ring->shape = ImageShape::Ring;
                ring->ringThickness = 14;
                ring->SetColor(Color::Hex(0xffd166));
                ring->raycastTarget = false;

                GameObject* labelObj = scene.CreateObject("Counter", &root);
                RectTransform::Of(*labelObj).Stretch();
                auto* label = labelObj->AddComponent<Text>();
                label->fontSize = 170;
                label->SetColor(Color::White());
                label->raycastTarget = false;

                root.SetActive(false);
            }};
}

Text* CountdownTemplate::Label(GameObject& countdown) {
    // Matches the child name given in Make, so the two strings must change together.
    Transform* label = countdown.transform().Find("Counter");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace sf
