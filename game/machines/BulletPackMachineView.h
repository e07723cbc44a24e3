// The bullet machine's view: it works while packs are on their way, and throws each pack out
// through its hatch onto the pack's output point.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/machines/ISourceView.h"
#include "game/machines/MachineWorkAnimation.h"

namespace sf {

class ParticleEffect;

class BulletPackMachineView : public Component, public ISourceView {
public:
    static constexpr float kHatchOpenTime = 0.7f;    ///< seconds before the pack comes out
    static constexpr float kHatchCloseTime = 0.45f;  ///< seconds
    static constexpr float kHatchClosedAngle = -90;  ///< degrees about the hatch's local z
    static constexpr float kJumpHeight = 4.5f;       ///< scene units
    static constexpr float kJumpTime = 0.7f;         ///< seconds
    static constexpr float kArrivalWait = 0.25f;     ///< seconds between landing and being ready

    void Init(Machine* machine) override { _machine = machine; }
    void AnimateMachineWork() override;
    void ShowResourceRoute(Resource* resource, Transform* target) override;
    bool IsAnimating() const { return _work.IsAnimating(); }

    void OnEnable() override;

    // Authored: parts of the machine's own object tree.
    void SetHatch(Transform* hatch) { _hatch = hatch; }
    void SetMachineBody(Transform* body) { _work.SetMachineBody(body); }
    void SetPipes(std::vector<Transform*> pipes) { _work.SetPipes(std::move(pipes)); }
    void SetSmokes(std::vector<ParticleEffect*> smokes) { _work.SetSmokes(std::move(smokes)); }

private:
    void ThrowOut(Resource* resource, Transform* target);
    void Land(Resource* resource);
    Routine WaitRoutine(Ref<Resource> resource);
    void StopAnimateMachineWork();

    Transform* _hatch = nullptr;  ///< the packs come out through it
    MachineWorkAnimation _work;
    Machine* _machine = nullptr;  ///< the machine on the same object
};

}  // namespace sf
