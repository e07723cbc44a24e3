#include "engine/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

namespace {

constexpr float kDestinationSearch = 5;  // metres around a destination searched for the mesh
constexpr float kMovedEpsilon = 1e-4f;   // metres; a bigger jump of the transform is a warp
// Metres. Detour eases agents into their goal (slower within two radii), so the last few
// centimetres would take a second or more: this close counts as there.
constexpr float kArriveDistance = 0.05f;

Vec3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

void NavMeshSystem::CrowdFree::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavMeshSystem::NavMeshSystem(Scene& scene) {
    (void)scene;
    _agents.reserve(64);
}

NavMeshSystem::~NavMeshSystem() {
    _crowd.reset();  // the crowd points into the mesh
    _mesh.reset();
}

bool NavMeshSystem::Bake(const NavMeshFloor& floor, std::span<const NavMeshObstacle> obstacles,
                         const NavMeshBuildSettings& settings) {
    std::unique_ptr<NavMesh> mesh = NavMesh::Bake(floor, obstacles, settings);
    if (!mesh) return false;
    SetNavMesh(std::move(mesh));
    return true;
}

// Old indices mean nothing in a new crowd, and Join skips an agent whose index is still set, so
// they are cleared first. Destinations stay, which lets Join request them again. If the crowd
// cannot be set up, the mesh stays installed and the agents wait outside.
void NavMeshSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh) {
    for (NavAgent* a : _agents) {
        a->_crowdIndex = -1;
        a->_requested = false;
    }
    _crowd.reset();
    _mesh = std::move(mesh);
    _reportedFull = false;
    if (!_mesh) return;
    _crowd.reset(dtAllocCrowd());
    if (!_crowd || !_crowd->init(maxAgents, maxAgentRadius, _mesh->detour())) {
        Log::Error("NavMeshSystem: the crowd could not be set up");
        _crowd.reset();
        return;
    }
    // Medium-quality velocity sampling: good avoidance in the open at a modest cost.
    dtObstacleAvoidanceParams params;
    // Copied first so the fields not set here keep their values; slot 0 is the one Join selects.
    std::memcpy(&params, _crowd->getObstacleAvoidanceParams(0), sizeof(params));
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    _crowd->setObstacleAvoidanceParams(0, &params);
    for (NavAgent* a : _agents) Join(*a);
}

int NavMeshSystem::agentCount() const {
    int n = 0;
    for (const NavAgent* a : _agents) n += a->_crowdIndex >= 0 ? 1 : 0;
    return n;
}

// _registry is the agent's index in _agents, or -1. It makes a second call do nothing and lets
// AgentDisabled find the entry without a search.
void NavMeshSystem::AgentEnabled(NavAgent& a) {
    if (a._registry >= 0) return;
    a._registry = static_cast<int>(_agents.size());
    _agents.push_back(&a);
    a._body = a.GetComponent<Rigidbody>();
    if (a._body) a._body->SetFollowTransform(true);
    Join(a);
}

void NavMeshSystem::AgentDisabled(NavAgent& a) {
    if (a._registry < 0) return;
    Leave(a);
    if (a._body) a._body->SetFollowTransform(false);
    size_t i = static_cast<size_t>(a._registry);
    // The last agent fills the gap: removing A from A, B, C leaves C, B. If the agent is itself
    // the last, the next line writes its own index back, so -1 has to be set afterwards.
    _agents[i] = _agents.back();
    _agents[i]->_registry = static_cast<int>(i);
    _agents.pop_back();
    a._registry = -1;
    a._hasDestination = a._requested = a._arrived = false;
}

void NavMeshSystem::Join(NavAgent& a) {
    if (!_crowd || a._crowdIndex >= 0) return;
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    // No separation steering: it pushes agents apart across the whole query range (6 m), so
    // an agent near others stalls short of its goal. Avoidance and the crowd's collision
    // resolution already keep agents from overlapping.
    p.separationWeight = 0;
    // Avoidance is for the way to a destination (see Request): an agent standing still would
    // only sample velocities to pick none.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    Vec3 pos = a.transform().position();
    const float at[3] = {pos.x, pos.y, pos.z};
    int index = _crowd->addAgent(at, &p);
    if (index < 0) {
        if (!_reportedFull)
            Log::ErrorF("NavMeshSystem: the crowd is full (", maxAgents, " agents); '", a.gameObject().name(),
                        "' does not walk");
        _reportedFull = true;
        return;
    }
    a._crowdIndex = index;
    a._written = pos;
    a._appliedSpeed = a.speed;
    a._appliedAcceleration = a.acceleration;
    a._appliedRadius = a.radius;
    a._appliedHeight = a.height;
    a._requested = false;
    if (a._hasDestination && !a._stopped && !a._arrived) Request(a);
}

void NavMeshSystem::Leave(NavAgent& a) {
    if (_crowd && a._crowdIndex >= 0) _crowd->removeAgent(a._crowdIndex);
    a._crowdIndex = -1;
    a._requested = false;
}

bool NavMeshSystem::Request(NavAgent& a) {
    if (!_crowd || a._crowdIndex < 0) return false;
    const float extents[3] = {kDestinationSearch, kDestinationSearch, kDestinationSearch};
    const float at[3] = {a._destination.x, a._destination.y, a._destination.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtNavMeshQuery* query = _crowd->getNavMeshQuery();
    if (dtStatusFailed(query->findNearestPoly(at, extents, _crowd->getFilter(0), &ref, nearest)) || !ref) return false;
    if (!_crowd->requestMoveTarget(a._crowdIndex, ref, nearest)) return false;
    a._target = FromDt(nearest);
    a._requested = true;
    SetAvoiding(a, true);
    return true;
}

void NavMeshSystem::SetAvoiding(NavAgent& a, bool avoiding) {
    const dtCrowdAgent* ag = _crowd->getAgent(a._crowdIndex);
    if (((ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0) == avoiding) return;
    dtCrowdAgentParams p = ag->params;
    p.updateFlags ^= DT_CROWD_OBSTACLE_AVOIDANCE;
    _crowd->updateAgentParameters(a._crowdIndex, &p);
}

void NavMeshSystem::Halt(NavAgent& a) {
    a._requested = false;
    if (!_crowd || a._crowdIndex < 0) return;
    _crowd->resetMoveTarget(a._crowdIndex);
    // Arrived or stopped: it asks for no avoidance samples until its next destination, so a
    // crowd standing at its goals costs no more than one walking in the open.
    SetAvoiding(a, false);
    // Stand still at once instead of braking past the point.
    dtCrowdAgent* ag = _crowd->getEditableAgent(a._crowdIndex);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    if (a._body) a._body->SetVelocity({});
}

// Needs a valid _crowdIndex, which OnNavigate checks. Starting from the crowd's own copy keeps the
// flags and user data that are not set here.
void NavMeshSystem::PushParams(NavAgent& a) {
    if (a.speed == a._appliedSpeed && a.acceleration == a._appliedAcceleration && a.radius == a._appliedRadius &&
        a.height == a._appliedHeight)
        return;
    dtCrowdAgentParams p = _crowd->getAgent(a._crowdIndex)->params;
    p.maxSpeed = a._appliedSpeed = a.speed;
    p.maxAcceleration = a._appliedAcceleration = a.acceleration;
    p.radius = a._appliedRadius = a.radius;
    p.height = a._appliedHeight = a.height;
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    _crowd->updateAgentParameters(a._crowdIndex, &p);
}

void NavMeshSystem::OnNavigate(float dt) {
    if (!_crowd || dt <= 0) return;
    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent& a = *_agents[i];
        if (a._crowdIndex < 0) continue;
        PushParams(a);
        // Code moved the object since the last pass (a respawn, a tween): start from there.
        Vec3 p = a.transform().position();
        if ((p - a._written).SqrLength() > kMovedEpsilon * kMovedEpsilon) {
            Leave(a);
            Join(a);
        }
    }

    _crowd->update(dt, nullptr);

    for (size_t i = 0; i < _agents.size(); ++i) {
        NavAgent& a = *_agents[i];
        if (a._crowdIndex < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(a._crowdIndex);
        if (!ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
        Transform& t = a.transform();
        t.SetPosition(FromDt(ag->npos));
        // Read back through the transform, the same way the warp test reads it, so rounding on the
        // way is not taken for a move.
        a._written = t.position();
        Vec3 v = FromDt(ag->vel);
        if (a.updateRotation) {
            Vec3 flat{v.x, 0, v.z};
            // A squared speed: at 0.1 m/s or less the heading is kept, as a near-zero velocity
            // gives no steady direction.
            if (flat.SqrLength() > 0.01f)
                t.SetRotation(Quat::RotateTowards(t.rotation(), Quat::LookRotation(flat), a.angularSpeed * dt));
        }
        if (a._body) a._body->SetVelocity(v);
        // A valid target is required because the corner list can also be empty while a path is
        // pending. A stoppingDistance of 0 means arrival within 0.05 m, 1.5 within 1.5 m. Halt
        // clears _requested, so this happens once per request, and zeroes the velocity just given
        // to the body.
        if (a._requested && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            (ag->ncorners == 0 || Remaining(a) <= std::max(a.stoppingDistance, kArriveDistance))) {
            a._arrived = true;
            Halt(a);
        }
    }
}

Vec3 NavMeshSystem::Velocity(const NavAgent& a) const {
    if (!_crowd || a._crowdIndex < 0) return {};
    return FromDt(_crowd->getAgent(a._crowdIndex)->vel);
}

bool NavMeshSystem::Pending(const NavAgent& a) const {
    if (!_crowd || a._crowdIndex < 0 || !a._requested) return false;
    unsigned char s = _crowd->getAgent(a._crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshSystem::Following(const NavAgent& a) const {
    return _crowd && a._crowdIndex >= 0 && a._requested &&
           _crowd->getAgent(a._crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshSystem::OnMesh(const NavAgent& a) const {
    return _crowd && a._crowdIndex >= 0 && _crowd->getAgent(a._crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

// With no route being followed this is the straight distance, to the snapped _target once
// requested or arrived, else to the raw destination. On a route the legs add up: 3 m to the first
// corner, 4 m to the next and 5 m on to the target make 12.
float NavMeshSystem::Remaining(const NavAgent& a) const {
    if (!a._hasDestination) return 0;
    if (!Following(a)) {
        Vec3 goal = a._requested || a._arrived ? a._target : a._destination;
        return Vec3::Distance(a.transform().position(), goal);
    }
    // Along the corners the crowd steers by; past the last one known, straight to the end.
    const dtCrowdAgent* ag = _crowd->getAgent(a._crowdIndex);
    Vec3 prev = FromDt(ag->npos);
    float d = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c = FromDt(&ag->cornerVerts[i * 3]);
        d += Vec3::Distance(prev, c);
        prev = c;
    }
    // The crowd keeps only the next few corners, so the last one is the target only with the end
    // flag; a tail measured straight can come out short.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += Vec3::Distance(prev, FromDt(ag->targetPos));
    return d;
}

}  // namespace sf
