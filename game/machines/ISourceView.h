// The animated side of a machine: moves each new item to its output point and says when the
// item rests there, so the machine never hands out an item still in flight.
#pragma once

#include "engine/core/Event.h"

namespace sf {

class Machine;
class Resource;
class Transform;

class ISourceView {
public:
    virtual ~ISourceView() = default;

    /// Raised exactly once per ShowResourceRoute, with that item, when it rests at its point.
    Event<Resource*> OnResourceAnimationEnd;

    virtual void Init(Machine* machine) = 0;
    /// Starts the working animation (or keeps it running).
    virtual void AnimateMachineWork() = 0;
    /// Moves the new item from where the machine made it to the output point `target`.
    virtual void ShowResourceRoute(Resource* resource, Transform* target) = 0;
};

}  // namespace sf
