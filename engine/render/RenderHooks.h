// The "camera begins rendering" notification: raised once per rendering camera each frame,
// before the scene is drawn. Listeners draw immediate-mode shapes with Draw:: inside it.
// Subscribe in OnEnable and unsubscribe in OnDisable.
#pragma once

#include "engine/core/Event.h"

namespace sf {

class Camera;

class RenderHooks {
public:
    static Event<Camera&>& beginCameraRendering() { return _beginCameraRendering; }

private:
    static inline Event<Camera&> _beginCameraRendering;
};

}  // namespace sf
