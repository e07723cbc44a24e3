/*
 * Holds what the agent is meant to do (destination, stopped, arrived) and passes it on to the
 * scene's NavMeshSystem. OnEnable() fetches that system, adding it to the scene if needed. A
 * negative _crowdIndex means there is no crowd agent to command, so changes then stay in the
 * flags.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSystem.h"

namespace sf {

bool NavAgent::SetDestination(Vec3 target) {
    if (!IsActiveAndEnabled() || !_system) return false;
    _destination = target;
    _hasDestination = true;
    _arrived = false;
    if (_crowdIndex < 0) return false;  // kept until a mesh comes
    // A stopped agent only stores the target and reports true without asking the system;
    // SetIsStopped(false) sends the request later.
    if (_stopped) return true;
    if (_system->Request(*this)) return true;
    // A refused target is forgotten, so SetIsStopped(false) will not ask for it again.
    _hasDestination = false;
    return false;
}

void NavAgent::ResetPath() {
    _hasDestination = false;
    _arrived = false;
    if (_system) _system->Halt(*this);
}

bool NavAgent::Warp(Vec3 position) {
    transform().SetPosition(position);
    if (!_system || _crowdIndex < 0) return false;
    // Joining takes the agent's current position, so the transform has to be moved before this.
    _system->Leave(*this);
    _system->Join(*this);
    return IsOnNavMesh();
}

void NavAgent::SetIsStopped(bool value) {
    if (value == _stopped) return;
    _stopped = value;
    if (!_system || _crowdIndex < 0) return;
    if (value)
        _system->Halt(*this);
    else if (_hasDestination && !_arrived)
        _system->Request(*this);
}

Vec3 NavAgent::velocity() const { return _system ? _system->Velocity(*this) : Vec3{}; }

float NavAgent::remainingDistance() const {
    if (!_system) return _hasDestination ? Vec3::Distance(transform().position(), _destination) : 0.0f;
    return _system->Remaining(*this);
}

bool NavAgent::hasPath() const { return _system && !_arrived && _system->Following(*this); }

bool NavAgent::pathPending() const { return _system && _system->Pending(*this); }

bool NavAgent::IsOnNavMesh() const { return _system && _system->OnMesh(*this); }

void NavAgent::OnEnable() {
    if (!_system) _system = &scene().GetOrAddSystem<NavMeshSystem>();
    _system->AgentEnabled(*this);
}

void NavAgent::OnDisable() {
    if (_system) _system->AgentDisabled(*this);
}

}  // namespace sf
