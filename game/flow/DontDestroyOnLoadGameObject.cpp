/*
 * Marks its own object as persistent on waking, before a later scene load.
 */
#include "game/flow/DontDestroyOnLoadGameObject.h"

#include "engine/core/Scene.h"

namespace sf {

void DontDestroyOnLoadGameObject::Awake() { scene().DontDestroyOnLoad(&gameObject()); }

}  // namespace sf
