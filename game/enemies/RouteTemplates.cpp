/*
 * Builds the object trees of a route and its on-screen marker. Each function only returns a
 * Template, a name plus a function that fills the root it is given, so nothing is created until
 * the template is instantiated. The marker nests its drawn parts under one bubble object, whose
 * rotation steers the arrow and whose position is set by the layout component.
 */
#include "game/enemies/RouteTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemiesIncomingBubble.h"
#include "game/enemies/MarkerArrow.h"
#include "game/enemies/MarkerLayout.h"
#include "game/enemies/Route.h"
#include "game/enemies/WayPoint.h"

namespace sf {
namespace {

constexpr Color kMarkerRed = Color(0.9f, 0.22f, 0.25f);
constexpr Vec2 kBubbleSize{110, 110};  // reference units

}  // namespace

// The lambda holds its own copy of the route, so the template stays usable after the level data
// passed in is gone. Children are named by position, WayPoint0, WayPoint1 and so on.
Template RouteTemplates::Make(const LevelData::Route& route, std::string name) {
    return {std::move(name), [route](GameObject& root) {
                Scene& scene = root.scene();
                int index = 0;
                for (const auto& point : route.waypoints) {
                    GameObject* obj = scene.CreateObject("WayPoint" + std::to_string(index++), &root);
                    obj->transform().SetLocalPosition(point.position);
                    // Only the turn about the vertical axis comes from the level data; it also
                    // turns the sideways segment from which WayPoint::Position picks its spots.
                    obj->transform().SetLocalEulerAngles({0, point.rotation, 0});
                    obj->AddComponent<WayPoint>()->SetType(static_cast<WayPointType>(point.Type));
                }
                root.AddComponent<Route>();
            }};
}

Template RouteTemplates::Marker() { return Marker("EnemiesIncomingBubble", kMarkerRed, "!"); }

Template RouteTemplates::Marker(std::string name, Color color, std::string mark) {
    return {std::move(name), [color, mark](GameObject& root) {
                Scene& scene = root.scene();
                RectTransform::Of(root).SetSizeDelta(kBubbleSize);
                GameObject* bubbleObj = scene.CreateObject("Bubble", &root);
                RectTransform& bubble = RectTransform::Of(*bubbleObj);
                bubble.SetSizeDelta(kBubbleSize);

                // The arrow sits under the bubble it follows, as MarkerArrow expects of the
                // transform given to SetTurnedBy.
                GameObject* arrowObj = scene.CreateObject("Arrow", bubbleObj);
                RectTransform::Of(*arrowObj).Stretch();
                auto* arrow = arrowObj->AddComponent<MarkerArrow>();
                arrow->SetColor(color);
                arrow->SetTurnedBy(&bubbleObj->transform());
                // None of the marker's parts takes the pointer, so it does not block what lies
                // beneath it.
                arrow->raycastTarget = false;

                GameObject* discObj = scene.CreateObject("Disc", bubbleObj);
                RectTransform::Of(*discObj).Stretch();
                auto* disc = discObj->AddComponent<Image>();
                disc->shape = ImageShape::Circle;
                disc->SetColor(color);
                disc->raycastTarget = false;

                GameObject* ringObj = scene.CreateObject("Ring", bubbleObj);
                RectTransform::Of(*ringObj).Stretch();
                auto* ring = ringObj->AddComponent<Image>();
                ring->shape = ImageShape::Ring;
                ring->ringThickness = 8;
                ring->SetColor(Color::White());
                ring->raycastTarget = false;

                GameObject* markObj = scene.CreateObject("Exclamation", bubbleObj);
                RectTransform::Of(*markObj).Stretch();
                auto* label = markObj->AddComponent<Text>();
                label->SetText(mark);
                label->fontSize = 80;
                label->SetColor(Color::White());
                label->raycastTarget = false;

                root.AddComponent<EnemiesIncomingBubble>()->SetBubbleTransform(&bubble);
                // Added after EnemiesIncomingBubble because the layout reads the turn the marker
                // sets in the same frame. The radius is 110 * 0.5 = 55, so the bubble's centre is
                // kept 55 * 1.45 = 79.75 units back from the marker's point.
                root.AddComponent<MarkerLayout>()->SetBubble(&bubbleObj->transform(), kBubbleSize.x * 0.5f);
                root.SetActive(false);  // shown by the route while enemies are sent along it
            }};
}

}  // namespace sf
