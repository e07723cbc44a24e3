// The tutorial's words: one short line at the top of the screen saying what to do now, and a
// marker at the screen's edge pointing at the arrow's target while that target is off screen
// (the incoming-enemies marker, in the arrow's colour).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class EnemiesIncomingBubble;
class GameObject;
class Text;
class Transform;

class TutorialHint : public Component {
public:
    /// Shows `line` on the banner (an empty line hides it).
    void Say(std::string_view line);
    /// The edge marker points at `target` whenever its point is off screen.
    void PointAt(Transform* target);
    void StopPointing();

    const std::string& Line() const { return _line; }
    bool IsShown() const;
    /// The edge marker is shown (the target is off screen).
    bool IsPointingFromEdge() const;
    Transform* Target() const { return _target.Get(); }

    // Authored.
    void SetBanner(GameObject* banner, Text* label);
    void SetEdgeMarker(EnemiesIncomingBubble* marker);

    void LateUpdate() override;

private:
    Ref<GameObject> _banner;
    Ref<Text> _label;
    Ref<EnemiesIncomingBubble> _marker;
    Ref<Transform> _target;
    std::string _line;
};

}  // namespace sf
