// The working animation both machine views share: the body shakes, the pipes bob and the smokes
// play while items are on their way, and everything settles back when the last one arrives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class ParticleEffect;
class Transform;

class MachineWorkAnimation {
public:
    static constexpr float kShakeDuration = 0.25f;  ///< seconds of one body shake
    static constexpr float kShakeStrength = 0.05f;
    static constexpr float kPipeRise = 0.2f;     ///< scene units a pipe bobs up
    static constexpr float kPipeBobTime = 0.3f;  ///< seconds of one way up or down
    static constexpr float kSettleTime = 0.19f;  ///< seconds to return to rest after stopping

    /// Remembers each pipe's rest position; further calls append behind the first ones, so
    /// entry i keeps the first rest position of pipe i.
    void RecordRestPositions();
    /// False when already running (nothing restarts).
    bool Start(TweenManager& tweens);
    void Stop(TweenManager& tweens);
    bool IsAnimating() const { return _isAnimating; }

    // Authored: parts of the machine's own object tree.
    void SetMachineBody(Transform* body) { _machineBody = body; }
    void SetPipes(std::vector<Transform*> pipes) { _pipes = std::move(pipes); }
    void SetSmokes(std::vector<ParticleEffect*> smokes) { _smokes = std::move(smokes); }

private:
    /// Pipes with a rest position (all of them once the view has been enabled).
    size_t RestingPipes() const { return std::min(_pipes.size(), _startPipePos.size()); }

    Transform* _machineBody = nullptr;  ///< shakes while working
    std::vector<Transform*> _pipes;     ///< bob while working
    std::vector<ParticleEffect*> _smokes;
    std::vector<Vec3> _startPipePos;  ///< rest positions, entry i for pipe i
    std::vector<Tween> _pipeUpDown;
    Tween _machineShake;
    bool _isAnimating = false;
};

}  // namespace sf
