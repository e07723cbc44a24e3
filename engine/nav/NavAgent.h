// An object that walks the navigation mesh as an agent of the scene's DetourCrowd crowd: it
// follows a path to its destination, keeps to the mesh and steers around other agents.
// Enabled it joins the crowd at its current position; disabled it leaves the crowd and stops
// where it is (its destination is dropped). The navigation pass writes its position (and,
// with updateRotation, turns it to face its velocity) every frame.
//
// With a Rigidbody on the same object the agent leads: the body follows the transform (see
// Rigidbody::SetFollowTransform) and carries the agent's velocity, so it stays a dynamic body
// that triggers see and that pushes other bodies, while contacts never push it off its path.
// The body is looked up when the agent is switched on, so give the object its body first (in
// the same template is enough). Code that moves the object while the agent is on puts the
// agent there (it keeps its destination).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sf {

class NavMeshSystem;
class Rigidbody;

class NavAgent : public Component {
public:
    float speed = 3.5f;        ///< m/s, top speed along the path
    float acceleration = 8;    ///< m/s², how fast it gains (and sheds) speed
    float angularSpeed = 120;  ///< degrees/s, turning of the object towards its velocity
    /// Metres: it stops once the rest of its path is this short (or 5 cm, whichever is more).
    float stoppingDistance = 0;
    float radius = 0.5f;         ///< metres, kept between it and other agents
    float height = 2;            ///< metres
    bool updateRotation = true;  ///< turn the object to face where it walks

    /// Plans a path to the point of the mesh nearest `target` (within 5 m). False when the
    /// agent is not on a mesh (switched off, or no mesh yet: then it is kept for when one
    /// comes) or nothing walkable is near the target.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return _destination; }
    /// Forgets the destination and stops.
    void ResetPath();
    /// Puts the agent at `position` (snapped onto the mesh) keeping its destination.
    bool Warp(Vec3 position);
    /// Stopped agents stand still but keep their destination; clearing it walks on.
    bool IsStopped() const { return _stopped; }
    void SetIsStopped(bool value);

    /// m/s, as the crowd moved it in the last navigation pass.
    Vec3 velocity() const;
    /// Metres left along the path; the straight distance while the path is being planned,
    /// after arrival and while stopped; 0 with no destination.
    float remainingDistance() const;
    /// Following a planned path to its destination (not yet arrived).
    bool hasPath() const;
    /// A path has been asked for and is not ready yet.
    bool pathPending() const;
    /// The last destination was reached (within stoppingDistance) and the agent stopped.
    bool hasArrived() const { return _arrived; }
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    NavMeshSystem* _system = nullptr;
    Rigidbody* _body = nullptr;  ///< on the same object, so it lives as long as this
    Vec3 _destination{};
    Vec3 _target{};   ///< the destination snapped onto the mesh
    Vec3 _written{};  ///< position written last, to notice code moving the object
    float _appliedSpeed = -1, _appliedAcceleration = -1, _appliedRadius = -1, _appliedHeight = -1;
    int _crowdIndex = -1;
    int _registry = -1;
    bool _hasDestination = false;
    bool _requested = false;  ///< the crowd has the destination as its move target
    bool _stopped = false;
    bool _arrived = false;
};

}  // namespace sf
