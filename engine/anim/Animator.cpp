/*
 * Runs one small state machine per layer over a shared set of named parameters. Set-up calls
 * append to flat lists of parameters, states and transitions, with names hashed to integer ids.
 * Game code then writes parameters, and Advance moves each layer's clock, tests that layer's
 * transitions in order and enters the target of the first that holds. Layers and transitions refer
 * to states by index into _states, which works because states are only appended, never removed or
 * reordered.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace sf {

namespace {
// Sixty frames of 1/60 s summed in floats fall a hair short of one second.
constexpr float kTimeEpsilon = 1e-5f;
// Floor for state lengths: a state declared with length 0 gets 0.0001 s, so normalizedTime never
// divides by zero.
constexpr float kMinStateLength = 1e-4f;

// currentStateName returns a reference, so its "no state" answer needs a string that outlives the
// call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

// ---- conditions ----

AnimatorCondition AnimatorCondition::OnTrigger(std::string_view name) {
    return {Kind::Trigger, Animator::StringToHash(name), 0};
}
AnimatorCondition AnimatorCondition::WhenBool(std::string_view name, bool value) {
    return {value ? Kind::BoolTrue : Kind::BoolFalse, Animator::StringToHash(name), 0};
}
AnimatorCondition AnimatorCondition::WhenGreater(std::string_view name, float threshold) {
    return {Kind::FloatGreater, Animator::StringToHash(name), threshold};
}
AnimatorCondition AnimatorCondition::WhenLess(std::string_view name, float threshold) {
    return {Kind::FloatLess, Animator::StringToHash(name), threshold};
}
AnimatorCondition AnimatorCondition::AtEnd() { return {Kind::StateFinished, 0, 0}; }

// ---- set-up ----

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast stops a signed char above 127 from being sign-extended, which would make ids
        // differ between platforms. FNV-1a needs the XOR before the multiply.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // 0 is kept for "no state"; no name of ours hashes there, but stay safe.
    if (h == 0) h = 1;
    // Large hashes come out as negative ints. Those are ordinary ids; only 0 is special, so never
    // test an id with "> 0".
    return static_cast<int>(h);
}

Animator::Animator() { _layers[0].weight = 1; }

// All parameter types share one id space, so a bool and a float cannot have the same name: the
// first declaration stays and the later one is dropped. Bools and triggers are stored as 0 or 1 in
// the float value.
void Animator::AddParam(std::string_view name, ParamType type, float value) {
    int id = StringToHash(name);
    for (auto& p : _params)
        if (p.id == id) {
            Log::ErrorF("Animator on '", gameObject().name(), "': parameter '", name, "' declared twice");
            return;
        }
    _params.push_back({id, type, value, std::string(name)});
}

void Animator::AddFloat(std::string_view name, float value) { AddParam(name, ParamType::Float, value); }
void Animator::AddBool(std::string_view name, bool value) { AddParam(name, ParamType::Bool, value ? 1.0f : 0.0f); }
void Animator::AddTrigger(std::string_view name) { AddParam(name, ParamType::Trigger, 0); }

void Animator::AddState(std::string_view name, int layer, float length, bool loop) {
    if (!ValidLayer(layer, "AddState")) return;
    int id = StringToHash(name);
    // Only the same layer is searched, so two layers may each have a state of the same name, and
    // both then carry the same id.
    if (FindState(id, layer) >= 0) {
        Log::ErrorF("Animator on '", gameObject().name(), "': state '", name, "' declared twice on layer ", layer);
        return;
    }
    _states.push_back({id, layer, std::max(length, kMinStateLength), loop, std::string(name)});
    Layer& l = _layers[static_cast<size_t>(layer)];
    // True only for the layer's first state. This must follow the push_back, because Enter reads
    // the state's length from _states.
    if (l.state < 0) Enter(l, static_cast<int>(_states.size()) - 1, 0);
}

void Animator::AddTransition(std::string_view from, std::string_view to, AnimatorCondition condition, int layer) {
    if (!ValidLayer(layer, "AddTransition")) return;
    int fromId = from.empty() ? 0 : StringToHash(from);
    int toIndex = FindState(StringToHash(to), layer);
    // Both ends must already exist, since the target is stored as an index. A fromId of 0 means
    // any state and needs no lookup.
    if ((fromId != 0 && FindState(fromId, layer) < 0) || toIndex < 0) {
        Log::ErrorF("Animator on '", gameObject().name(), "': transition '", from, "' -> '", to,
                    "' names a state that layer ", layer, " does not have");
        return;
    }
    // StateFinished reads no parameter. The other kinds need one declared with the matching type;
    // otherwise FindParam reports it and the transition is dropped.
    if (condition.kind != AnimatorCondition::Kind::StateFinished) {
        ParamType want = condition.kind == AnimatorCondition::Kind::Trigger ? ParamType::Trigger
                         : condition.kind == AnimatorCondition::Kind::BoolTrue ||
                                 condition.kind == AnimatorCondition::Kind::BoolFalse
                             ? ParamType::Bool
                             : ParamType::Float;
        if (!FindParam(condition.parameter, want, "AddTransition")) return;
    }
    // List order is priority order: Advance takes the first rule that holds.
    _transitions.push_back({layer, fromId, toIndex, condition});
}

// ---- parameters ----

void Animator::ReportOnce(int id, const char* action, std::string_view problem) const {
    // Getters and setters may run every frame with the same bad id, so each id is logged once per
    // Animator. The list is mutable because const getters report too.
    if (std::find(_reported.begin(), _reported.end(), id) != _reported.end()) return;
    _reported.push_back(id);
    Log::ErrorF("Animator on '", gameObject().name(), "': ", action, ": ", problem, " (id ", id, ")");
}

Animator::Param* Animator::FindParam(int id, ParamType type, const char* action) {
    // Shares the const search. Casting const away is allowed because this overload runs on a
    // non-const Animator.
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(id, type, action));
}

const Animator::Param* Animator::FindParam(int id, ParamType type, const char* action) const {
    for (auto& p : _params)
        if (p.id == id) {
            // A type mismatch fails like a missing parameter: SetFloat on a bool changes nothing
            // and GetFloat on it reads 0.
            if (p.type == type) return &p;
            ReportOnce(id, action, "the parameter is of another type");
            return nullptr;
        }
    ReportOnce(id, action, "no such parameter");
    return nullptr;
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id, ParamType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id, ParamType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = FindParam(id, ParamType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id, ParamType::Bool, "GetBool");
    return p && p->value != 0;
}
void Animator::SetTrigger(int id) {
    // A trigger is a flag, not a counter: setting it twice before it is consumed fires one
    // transition.
    if (Param* p = FindParam(id, ParamType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, ParamType::Trigger, "ResetTrigger")) p->value = 0;
}
bool Animator::GetTrigger(int id) const {
    const Param* p = FindParam(id, ParamType::Trigger, "GetTrigger");
    return p && p->value != 0;
}

// ---- states ----

bool Animator::ValidLayer(int layer, const char* action) const {
    // Guards the calls that change a layer and logs a bad index. The layer getters do their own
    // range test and return a default silently.
    if (layer >= 0 && layer < kMaxLayers) return true;
    Log::ErrorF("Animator on '", gameObject().name(), "': ", action, " with layer ", layer, " (0..", kMaxLayers - 1,
                ")");
    return false;
}

// Returns an index into _states, or -1. A negative layer searches every layer and gives the
// earliest declared match.
int Animator::FindState(int id, int layer) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].id == id && (layer < 0 || _states[i].layer == layer)) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(Layer& layer, int stateIndex, float normalizedTime) {
    layer.state = stateIndex;
    // Converts a fraction to seconds: 0.5 in a 2 s state starts the clock at 1 s. Re-entering the
    // current state restarts it the same way.
    layer.time = normalizedTime * _states[static_cast<size_t>(stateIndex)].length;
    // The clock starts with the next animator update, however the state was entered.
    layer.justEntered = true;
}

void Animator::Play(int stateId, int layer, float normalizedTime) {
    // Only -1 means "search all layers"; other negative values are rejected.
    if (layer != -1 && !ValidLayer(layer, "Play")) return;
    int index = FindState(stateId, layer);
    if (index < 0) {
        ReportOnce(stateId, "Play", "no such state");
        return;
    }
    // The layer is taken from the state found, since the argument may be -1.
    Enter(_layers[static_cast<size_t>(_states[static_cast<size_t>(index)].layer)], index, normalizedTime);
}

const std::string& Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return EmptyName();
    int s = _layers[static_cast<size_t>(layer)].state;
    return s < 0 ? EmptyName() : _states[static_cast<size_t>(s)].name;
}

int Animator::currentStateId(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return 0;
    int s = _layers[static_cast<size_t>(layer)].state;
    return s < 0 ? 0 : _states[static_cast<size_t>(s)].id;
}

float Animator::stateTime(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return 0;
    return _layers[static_cast<size_t>(layer)].time;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return 0;
    const Layer& l = _layers[static_cast<size_t>(layer)];
    if (l.state < 0) return 0;
    // Not wrapped for loops: 2.5 s into a 1 s loop gives 2.5.
    return l.time / _states[static_cast<size_t>(l.state)].length;
}

bool Animator::IsStateFinished(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return false;
    const Layer& l = _layers[static_cast<size_t>(layer)];
    // A looping state never counts as finished here. The epsilon lets sixty steps of 1/60 s
    // complete a 1 s state.
    return l.state >= 0 && !_states[static_cast<size_t>(l.state)].loop &&
           l.time + kTimeEpsilon >= _states[static_cast<size_t>(l.state)].length;
}

// Only tests the condition. A trigger stays set here and is cleared by Advance when the transition
// is taken. The layer must have a current state, which Advance checks first.
bool Animator::Holds(const Transition& t, const Layer& layer) {
    const AnimatorCondition& c = t.condition;
    switch (c.kind) {
        case AnimatorCondition::Kind::Trigger: return GetTrigger(c.parameter);
        case AnimatorCondition::Kind::BoolTrue: return GetBool(c.parameter);
        // A missing parameter would read as false and make this hold; AddTransition prevents that
        // by refusing undeclared parameters.
        case AnimatorCondition::Kind::BoolFalse: return !GetBool(c.parameter);
        // Both float comparisons are strict, so a value equal to the threshold fires neither.
        case AnimatorCondition::Kind::FloatGreater: return GetFloat(c.parameter) > c.threshold;
        case AnimatorCondition::Kind::FloatLess: return GetFloat(c.parameter) < c.threshold;
        case AnimatorCondition::Kind::StateFinished:
            // Unlike IsStateFinished, this ignores the loop flag, so a looping state can also be
            // left after one full pass.
            return layer.time + kTimeEpsilon >= _states[static_cast<size_t>(layer.state)].length;
    }
    return false;
}

void Animator::Advance(float dt) {
    // Layers run in ascending order and share the parameters. A trigger consumed by layer 0 is
    // already clear when layer 1 tests it in the same update.
    for (int li = 0; li < kMaxLayers; ++li) {
        Layer& layer = _layers[static_cast<size_t>(li)];
        if (layer.state < 0) continue;
        // A state entered from outside keeps its start time for one update, so rigs see its first
        // pose. After Play at 0, the next Advance leaves the clock at 0 and the one after makes it
        // dt * speed.
        if (layer.justEntered)
            layer.justEntered = false;
        else
            layer.time += dt * speed;
        int current = _states[static_cast<size_t>(layer.state)].id;
        for (const Transition& t : _transitions) {
            if (t.layer != li) continue;
            // An any-state rule is skipped when its target is already current; otherwise a bool
            // that stays true would restart the state every update. A rule that names the same
            // state as source and target does restart it.
            if (t.from == 0 ? t.to == layer.state : t.from != current) continue;
            if (!Holds(t, layer)) continue;
            if (t.condition.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(t.condition.parameter);
            // The new state starts at 0 and the overshoot is dropped: leaving a 1 s state at 1.01
            // s does not carry over 0.01 s.
            Enter(layer, t.to, 0);
            layer.justEntered = false;  // already past this update's clock step
            // One transition per layer and update, so a chain A to B to C needs at least two
            // updates even if both conditions hold.
            break;
        }
    }
}

// ---- layers, aim, morphs ----

void Animator::SetLayerWeight(int layer, float weight) {
    if (!ValidLayer(layer, "SetLayerWeight")) return;
    _layers[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= kMaxLayers) return 0;
    return _layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetAimWeight(float weight) { _aimWeight = Clamp01(weight); }

void Animator::SetBlendShapeWeight(int part, int index, float weight) {
    if (part < 0 || index < 0) {
        Log::ErrorF("Animator on '", gameObject().name(), "': blend shape ", index, " of part ", part);
        return;
    }
    // Grows on first use only: the parts and shapes of a rig are fixed once it is set up.
    if (static_cast<size_t>(part) >= _morphs.size()) _morphs.resize(static_cast<size_t>(part) + 1);
    auto& shapes = _morphs[static_cast<size_t>(part)];
    // Shapes skipped over while growing start at 0, the same value the getter returns for entries
    // that were never written.
    if (static_cast<size_t>(index) >= shapes.size()) shapes.resize(static_cast<size_t>(index) + 1, 0.0f);
    shapes[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
}

float Animator::GetBlendShapeWeight(int part, int index) const {
    if (part < 0 || index < 0 || static_cast<size_t>(part) >= _morphs.size()) return 0;
    const auto& shapes = _morphs[static_cast<size_t>(part)];
    return static_cast<size_t>(index) < shapes.size() ? shapes[static_cast<size_t>(index)] : 0.0f;
}

// ---- life cycle ----

void Animator::OnEnable() { scene().GetOrAddSystem<AnimatorSystem>().Add(this); }

void Animator::OnDisable() {
    // Uses GetSystem, not GetOrAddSystem, so that disabling never creates a system.
    if (auto* s = scene().GetSystem<AnimatorSystem>()) s->Remove(this);
}

}  // namespace sf
