// The scene's physics: a Box2D world on the ground plane (world x -> Box2D x, world z ->
// Box2D y). Each fixed step it places moved bodies and static colliders, steps Box2D, writes
// positions back (y untouched), then delivers the trigger callbacks gathered in the step.
//
// Trigger callbacks. A pair of colliders where at least one is a trigger (and at least one
// body is dynamic) gets OnTriggerEnter on the step its overlap begins, OnTriggerStay on every
// later step while it lasts and OnTriggerExit on the step it ends. Each call goes to every
// live component of the collider's object and, when the collider sits on a child of its body,
// of the body's object too; `self` is that side's collider. A component whose object carries
// several colliders tells them apart by `self`. Both handles are checked before every call.
//
// A pair with a trigger where neither side's objects (nor their bodies' objects) hold a
// component with trigger callbacks is never made: nobody would hear it, and a crowd packed
// together would pay for every overlap. A component with callbacks added to an object whose
// colliders are on is heard from the next step (enter first).
//
// Switching a collider off, or deactivating its object, ends its pairs: the exits come with
// the next step's callbacks and reach the components that are live then, so the switched-off
// side hears it only when just the collider was switched off (its object's components still
// run). Destroying a collider delivers its pending exits at once, to the other side only: the
// dying object's components have already been switched off. That includes scene loads and
// the scene's end, when the receiver's neighbours may already be gone: hold them by Ref.
// Callbacks may create, switch and destroy bodies and colliders; new ones take part from the
// next step.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"

namespace sf {

class Collider;
class Rigidbody;

class PhysicsWorld : public ISceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    int velocityIterations = 8;  ///< Box2D solver iterations per step
    int positionIterations = 3;

    void OnPhysicsStep(float fixedDt) override;
    void OnComponentDestroyed(Component& c) override;

    /// See Physics::OverlapSphere.
    int OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out, bool includeTriggers);

    int bodyCount() const { return static_cast<int>(_bodies.size()); }
    int colliderCount() const { return static_cast<int>(_colliders.size()); }
    /// Trigger pairs currently overlapping.
    int triggerPairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    struct Pair;
    enum class Call : uint8_t { Enter, Stay, Exit };

    // Called by the components.
    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void ColliderDestroyed(Collider& c);
    void MarkDirty(Collider& c);
    void BodyEnabled(Rigidbody& rb);
    void BodyDisabled(Rigidbody& rb);
    void BodyDestroyed(Rigidbody& rb);

    void BuildPending();
    void Build(Collider& c);
    void DestroyFixture(Collider& c);
    void BeforeStep(float dt);
    void AfterStep();
    void ProcessContacts();
    void Deliver();
    void DrainExits();
    void DeliverExit(int pair);
    void DeliverSide(Collider& self, Collider& other, Rigidbody* body, Call call);
    int FindPair(Collider& a, Collider& b) const;
    int NewPair(Collider& a, Collider& b);
    void Unlink(int pair);
    void QueueExit(int pair);
    void FreePair(int pair);
    void StopPairs(Collider& c);
    static int FilterLayer(const Collider& c);
    /// Whether a component of the collider's object, or of its body's, has trigger callbacks
    /// (as last looked at; Hears looks now).
    static bool Heard(const Collider& c);
    static bool Hears(const Collider& c);

    std::unique_ptr<Impl> _impl;
    std::vector<Collider*> _colliders;  ///< live colliders
    std::vector<Rigidbody*> _bodies;    ///< live bodies
    std::vector<Collider*> _dirty;      ///< waiting to be (re)built
    std::vector<Pair> _pairs;
    std::vector<int> _freePairs;
    std::vector<int> _exitQueue;
    std::vector<int> _ending;
    uint64_t _destroyEpoch = 0;  ///< components destroyed so far, to know when handles need a look
    Scene& _scene;
    uint32_t _matrixVersion = 0;
    uint32_t _hearersVersion = 0;
    int _drainDepth = 0;
};

}  // namespace sf
