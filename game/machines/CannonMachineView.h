// The cannon machine's view: it works while boxed cannons are on their way, carries each one
// along its conveyor line to the line's end and throws it from there onto its output point.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/machines/ISourceView.h"
#include "game/machines/MachineWorkAnimation.h"

namespace sf {

class MeshRenderer;
class ParticleEffect;

class CannonMachineView : public Component, public ISourceView {
public:
    static constexpr float kLineTime = 1.5f;      ///< seconds from the machine to the middle point
    static constexpr float kJumpHeight = 4.0f;    ///< scene units
    static constexpr float kJumpTime = 0.7f;      ///< seconds
    static constexpr float kArrivalWait = 0.25f;  ///< seconds between landing and being ready

    void Init(Machine* machine) override { _machine = machine; }
    void AnimateMachineWork() override;
    void ShowResourceRoute(Resource* resource, Transform* target) override;
    bool IsAnimating() const { return _work.IsAnimating(); }

    void OnEnable() override;

    // Authored: parts of the machine's own object tree.
    /// The conveyor line, whose own material's main texture scrolls.
    void SetMachineLine(MeshRenderer* line) { _machineLine = line; }
    /// Seconds for the line's texture to scroll by one full width.
    void SetTimer(float seconds) { _timer = seconds; }
    void SetMiddlePoint(Transform* point) { _middlePoint = point; }
    void SetMachineBody(Transform* body) { _work.SetMachineBody(body); }
    void SetPipes(std::vector<Transform*> pipes) { _work.SetPipes(std::move(pipes)); }
    void SetSmokes(std::vector<ParticleEffect*> smokes) { _work.SetSmokes(std::move(smokes)); }

private:
    void ThrowOut(Resource* resource, Transform* target);
    void Land(Resource* resource);
    Routine WaitRoutine(Ref<Resource> resource);
    void StopAnimateMachineWork();

    MeshRenderer* _machineLine = nullptr;
    float _timer = 1;                   ///< seconds per full scroll of the line's texture
    Transform* _middlePoint = nullptr;  ///< where the cannon leaves the line
    Tween _lineMoveTween;
    MachineWorkAnimation _work;
    Machine* _machine = nullptr;  ///< the machine on the same object
};

}  // namespace sf
