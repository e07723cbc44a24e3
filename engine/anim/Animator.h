// Animation controller as a data model: named parameters, one current state per layer with
// a clock, layer weights, an aim-constraint weight and morph weights per mesh part. It draws
// nothing; procedural rigs read it every frame to pose their meshes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sf {

/// When a transition fires. Build one with the static helpers.
struct AnimatorCondition {
    enum class Kind : uint8_t { Trigger, BoolTrue, BoolFalse, FloatGreater, FloatLess, StateFinished };
    Kind kind = Kind::StateFinished;
    int parameter = 0;    ///< parameter id (Animator::StringToHash)
    float threshold = 0;  ///< for the float comparisons

    /// The trigger is set; taking the transition consumes it.
    static AnimatorCondition OnTrigger(std::string_view name);
    static AnimatorCondition WhenBool(std::string_view name, bool value);
    static AnimatorCondition WhenGreater(std::string_view name, float threshold);
    static AnimatorCondition WhenLess(std::string_view name, float threshold);
    /// The current state has played once through (normalised time >= 1).
    static AnimatorCondition AtEnd();
};

class Animator : public Component {
public:
    static constexpr int kMaxLayers = 4;
    /// Stands for "from any state" in AddTransition.
    static constexpr std::string_view kAnyState = "";

    /// Stable id of a parameter or state name (32-bit FNV-1a). Compute it once into a static.
    static int StringToHash(std::string_view name);

    // ---- set-up (template builders): declare what the controller has ----
    void AddFloat(std::string_view name, float value = 0);
    void AddBool(std::string_view name, bool value = false);
    void AddTrigger(std::string_view name);
    /// A state of `layer` lasting `length` seconds. The first state of a layer is where it starts.
    void AddState(std::string_view name, int layer = 0, float length = 1, bool loop = false);
    /// From `from` (or kAnyState: any other state of the layer) to `to` when `condition` holds.
    /// Rules are tried in the order added; at most one fires per layer and frame. Declare the
    /// states and the parameter first.
    void AddTransition(std::string_view from, std::string_view to, AnimatorCondition condition, int layer = 0);

    // ---- parameters; an unknown id logs an error and reads as 0 / false ----
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    /// Stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetTrigger(int id) const;
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }

    // ---- states ----
    /// Enters the state at once (from its start, or at `normalizedTime`). Layer -1 means the
    /// first layer that has a state of that name. An unknown state logs an error.
    void Play(int stateId, int layer = -1, float normalizedTime = 0);
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    /// Name of the layer's current state; empty when the layer has no states.
    const std::string& currentStateName(int layer = 0) const;
    int currentStateId(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const {
        return currentStateId(layer) == StringToHash(stateName);
    }
    /// Seconds spent in the current state / its length; not clamped (a loop counts 1, 2, ...).
    float normalizedTime(int layer = 0) const;
    /// Seconds spent in the current state.
    float stateTime(int layer = 0) const;
    /// A non-looping current state has played to its end.
    bool IsStateFinished(int layer = 0) const;

    // ---- layers, aim, morphs ----
    int layerCount() const { return kMaxLayers; }
    /// 0..1. Layer 0 starts at 1, the others at 0.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    /// 0..1: how far the aim constraint turns the rig towards aimTarget.
    void SetAimWeight(float weight);
    float aimWeight() const { return _aimWeight; }
    void SetAimTarget(Transform* target) { _aimTarget = target; }
    Transform* aimTarget() const { return _aimTarget.Get(); }
    /// Morph weight 0..100 (clamped) of blend shape `index` on mesh part `part`.
    void SetBlendShapeWeight(int part, int index, float weight);
    float GetBlendShapeWeight(int part, int index) const;
    int morphPartCount() const { return static_cast<int>(_morphs.size()); }

    float speed = 1;  ///< multiplier of every state clock

    Animator();

    /// Advances the state clocks by `dt` seconds and takes the transitions that hold. The
    /// animator system calls it once per frame after Update, routines and tweens.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class ParamType : uint8_t { Float, Bool, Trigger };
    struct Param {
        int id;
        ParamType type;
        float value;
        std::string name;
    };
    struct State {
        int id;
        int layer;
        float length;
        bool loop;
        std::string name;
    };
    struct Transition {
        int layer;
        int from;  ///< state id, 0 = any state
        int to;    ///< index in _states
        AnimatorCondition condition;
    };
    struct Layer {
        int state = -1;  ///< index in _states
        float time = 0;
        float weight = 0;
        bool justEntered = false;
    };

    Param* FindParam(int id, ParamType type, const char* action);
    const Param* FindParam(int id, ParamType type, const char* action) const;
    void AddParam(std::string_view name, ParamType type, float value);
    int FindState(int id, int layer) const;
    bool ValidLayer(int layer, const char* action) const;
    bool Holds(const Transition& t, const Layer& layer);
    void Enter(Layer& layer, int stateIndex, float normalizedTime);
    void ReportOnce(int id, const char* action, std::string_view problem) const;

    std::vector<Param> _params;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::array<Layer, kMaxLayers> _layers{};
    std::vector<std::vector<float>> _morphs;
    mutable std::vector<int> _reported;  ///< unknown ids already logged, so a typo logs once
    Ref<Transform> _aimTarget;
    float _aimWeight = 0;
};

}  // namespace sf
