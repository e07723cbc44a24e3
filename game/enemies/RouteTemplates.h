// Object templates of a route: the route with its waypoints as the level file lays them out,
// and its on-screen marker (a red bubble with an arrow towards the route's entry).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/data/LevelData.h"

namespace sf {

class RouteTemplates {
public:
    RouteTemplates() = delete;

    /// The route's points as children, in walking order, typed as the file says.
    static Template Make(const LevelData::Route& route, std::string name = "Route");
    /// The marker; instantiate it under the screen canvas and hand it to the route (SetMark)
    /// before the route wakes.
    static Template Marker();
    /// The same marker under another name, in `color`, with `mark` in its disc.
    static Template Marker(std::string name, Color color, std::string mark);
};

}  // namespace sf
