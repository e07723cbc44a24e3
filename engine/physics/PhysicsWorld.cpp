#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace sf {

namespace {

b2Vec2 ToB2(Vec3 p) { return {p.x, p.z}; }

/// Yaw in radians; a positive yaw turns +z towards +x.
float YawRadians(Quat q) {
    Vec3 f = q * Vec3::Forward();
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    Vec3 r = q * Vec3::Right();  // facing straight up or down: the right axis still knows the yaw
    return std::atan2(-r.z, r.x);
}

/// Box2D turns counter-clockwise from +x towards +y (= world +z): the opposite sense of yaw.
float ToB2Angle(Quat q) { return -YawRadians(q); }

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

struct PhysicsWorld::Pair {
    enum State : uint8_t { Free, Entered, Touching, Ending, Exiting };
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;  ///< bodies at the start, whose objects hear it too
    Collider* raw[2] = {};        ///< identity; dereferenced only while linked
    int next[2] = {-1, -1};       ///< each collider's pairs form a list through the pairs,
    int prev[2] = {-1, -1};       ///< so no collider owns a growing container
    State state = Free;
    bool linked = false;
    bool enteredA = false, enteredB = false;  ///< each side hears exit only after its enter
    int Side(const Collider* c) const { return raw[0] == c ? 0 : 1; }
};

// Box2D reports contact begin and end from inside its step and also at once when a fixture
// or body is removed or changes type. All of it is recorded here and read after the next
// step, so an end followed by a begin of the same pair (a rebuilt fixture) cancels out.
struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    struct Event {
        Ref<Collider> a, b;
        bool begin;
    };

    b2World world{b2Vec2(0, 0)};
    std::vector<Event> events;

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);
        // Nothing here moves fast enough to pass through a wall in a 0.02 s step, and the
        // time-of-impact pass costs a look at every contact each step.
        world.SetContinuousPhysics(false);
        events.reserve(512);
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
    void Record(b2Contact* c, bool begin) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid contacts only push
        events.push_back({Ref<Collider>(ColliderOf(fa)), Ref<Collider>(ColliderOf(fb)), begin});
    }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider& a = *ColliderOf(fa);
        const Collider& b = *ColliderOf(fb);
        if (!Physics::CollisionMaskOf(PhysicsWorld::FilterLayer(a)).Contains(PhysicsWorld::FilterLayer(b)))
            return false;
        // A contact with a trigger only calls back: with nobody on either side to hear it
        // (enemies packed at the base, a coin among them) it is never made at all.
        return (!fa->IsSensor() && !fb->IsSensor()) || PhysicsWorld::Heard(a) || PhysicsWorld::Heard(b);
    }
};

int PhysicsWorld::FilterLayer(const Collider& c) { return c._layer; }

bool PhysicsWorld::Heard(const Collider& c) { return c._heard; }

bool PhysicsWorld::Hears(const Collider& c) {
    return c.gameObject().HearsTriggers() || (c._body && c._body->gameObject().HearsTriggers());
}

PhysicsWorld::PhysicsWorld(Scene& scene) : _impl(std::make_unique<Impl>()), _scene(scene) {
    _matrixVersion = Physics::matrixVersion();
    _hearersVersion = scene.triggerHearersVersion();
    _colliders.reserve(64);
    _bodies.reserve(64);
    _dirty.reserve(64);
    _pairs.reserve(256);
    _freePairs.reserve(256);
    _exitQueue.reserve(64);
    _ending.reserve(64);
}

PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------------------------------
// Components

void PhysicsWorld::ColliderEnabled(Collider& c) {
    if (c._registry >= 0) return;
    c._registry = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    c._layer = c.gameObject().layer();
    MarkDirty(c);
}

void PhysicsWorld::ColliderDisabled(Collider& c) {
    if (c._registry < 0) return;
    StopPairs(c);
    DestroyFixture(c);
    size_t i = static_cast<size_t>(c._registry);
    _colliders[i] = _colliders.back();
    _colliders[i]->_registry = static_cast<int>(i);
    _colliders.pop_back();
    c._registry = -1;
    if (c._dirty) {
        std::replace(_dirty.begin(), _dirty.end(), &c, static_cast<Collider*>(nullptr));
        c._dirty = false;
    }
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    ColliderDisabled(c);
    // The collider's memory goes with its object: its pending exits cannot wait for the step.
    ++_drainDepth;
    for (size_t k = 0; k < _exitQueue.size(); ++k) {
        int p = _exitQueue[k];
        if (p < 0 || (_pairs[static_cast<size_t>(p)].raw[0] != &c && _pairs[static_cast<size_t>(p)].raw[1] != &c))
            continue;
        _exitQueue[k] = -1;
        DeliverExit(p);
        FreePair(p);
    }
    if (--_drainDepth == 0) _exitQueue.clear();
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (c._dirty || c._registry < 0) return;
    c._dirty = true;
    _dirty.push_back(&c);
}

void PhysicsWorld::BodyEnabled(Rigidbody& rb) {
    if (rb._registry >= 0) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!rb._body) {
        b2BodyDef def;
        def.type = rb._isKinematic ? b2_kinematicBody : b2_dynamicBody;
        def.position = ToB2(p);
        def.angle = ToB2Angle(q);
        def.linearVelocity = b2Vec2(rb._pendingVelocity.x, rb._pendingVelocity.z);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb._body = _impl->world.CreateBody(&def);
    } else {
        rb._body->SetEnabled(true);
        rb._body->SetTransform(ToB2(p), ToB2Angle(q));
    }
    rb.ApplySettings();
    rb._writtenPosition = p;
    rb._writtenRotation = q;
    rb._registry = static_cast<int>(_bodies.size());
    _bodies.push_back(&rb);

    // Colliders below that were static (or on a body further up) now belong to this one.
    struct Walk {
        PhysicsWorld& w;
        Rigidbody& rb;
        void Run(GameObject& go, bool root) {
            if (!root)
                if (auto* other = go.GetComponent<Rigidbody>(); other && other->IsActiveAndEnabled()) return;
            const auto& comps = go.components();
            for (size_t i = 0; i < comps.size(); ++i)
                if (auto* c = ComponentCast<Collider>(comps[i].get()); c && c->IsActiveAndEnabled() && c->_body != &rb)
                    w.MarkDirty(*c);
            for (Transform* child : go.transform().children()) Run(child->gameObject(), false);
        }
    };
    Walk{*this, rb}.Run(rb.gameObject(), true);
}

void PhysicsWorld::BodyDisabled(Rigidbody& rb) {
    if (rb._registry < 0) return;
    // Its colliders that stay on (children of a switched-off body) become static or join a
    // body further up; the rebuild keeps overlaps that still hold.
    for (Collider* c : _colliders)
        if (c->_body == &rb) {
            DestroyFixture(*c);
            MarkDirty(*c);
        }
    if (rb._body) rb._body->SetEnabled(false);
    size_t i = static_cast<size_t>(rb._registry);
    _bodies[i] = _bodies.back();
    _bodies[i]->_registry = static_cast<int>(i);
    _bodies.pop_back();
    rb._registry = -1;
}

void PhysicsWorld::BodyDestroyed(Rigidbody& rb) {
    BodyDisabled(rb);
    if (rb._body) {
        _impl->world.DestroyBody(rb._body);
        rb._body = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Fixtures

void PhysicsWorld::BuildPending() {
    for (size_t i = 0; i < _dirty.size(); ++i) {
        Collider* c = _dirty[i];
        if (!c) continue;
        c->_dirty = false;
        if (c->_registry >= 0) Build(*c);
    }
    _dirty.clear();
}

void PhysicsWorld::DestroyFixture(Collider& c) {
    if (c._fixture) {
        c._fixture->GetBody()->DestroyFixture(c._fixture);
        c._fixture = nullptr;
    }
    if (c._staticBody) {
        _impl->world.DestroyBody(c._staticBody);
        c._staticBody = nullptr;
    }
    if (c._body) {
        c._body->_massDirty = true;
        c._body = nullptr;
    }
}

void PhysicsWorld::Build(Collider& c) {
    DestroyFixture(c);

    Rigidbody* rb = nullptr;
    for (Transform* t = &c.transform(); t && !rb; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<Rigidbody>(); r && r->IsActiveAndEnabled() && r->_body) rb = r;

    const Transform& ct = c.transform();
    const ColliderShape s = c.shape();
    const Vec3 scale = ct.lossyScale();
    const Quat rot = ct.rotation();

    b2Body* body = nullptr;
    b2Vec2 offset;
    float angle = 0;  // of the shape in the body's frame
    if (rb) {
        // On a body: place the shape where it sits relative to the body right now.
        body = rb->_body;
        const Transform& bt = rb->transform();
        float bodyAngle = ToB2Angle(bt.rotation());
        b2Vec2 d = ToB2(ct.TransformPoint(s.center)) - ToB2(bt.position());
        offset = b2MulT(b2Rot(bodyAngle), d);
        angle = ToB2Angle(rot) - bodyAngle;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(ct.position());
        def.angle = ToB2Angle(rot);
        def.userData.pointer = 0;
        body = c._staticBody = _impl->world.CreateBody(&def);
        c._staticPosition = ct.position();
        c._staticRotation = rot;
        offset = b2Vec2(s.center.x * scale.x, s.center.z * scale.z);
    }

    const float minExtent = b2_linearSlop;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape* shape = &circle;
    switch (s.kind) {
        case ColliderShape::Kind::Circle:
            circle.m_p = offset;
            circle.m_radius = std::max(s.radius * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)), minExtent);
            break;
        case ColliderShape::Kind::Box:
            polygon.SetAsBox(std::max(s.size.x * std::fabs(scale.x) * 0.5f, minExtent),
                             std::max(s.size.z * std::fabs(scale.z) * 0.5f, minExtent), offset, angle);
            shape = &polygon;
            break;
        case ColliderShape::Kind::Capsule: {
            float along = s.direction == 0 ? std::fabs(scale.x) : s.direction == 2 ? std::fabs(scale.z) : 0.0f;
            float across = s.direction == 0   ? MaxAbs(scale.y, scale.z)
                           : s.direction == 2 ? MaxAbs(scale.x, scale.y)
                                              : MaxAbs(scale.x, scale.z);
            float r = std::max(s.radius * across, minExtent);
            float half = std::max(s.height * 0.5f - s.radius, 0.0f) * along;
            if (half <= minExtent) {
                circle.m_p = offset;
                circle.m_radius = r;
                break;
            }
            // A thin box with a rounded skin is a capsule.
            polygon.SetAsBox(s.direction == 0 ? half : minExtent, s.direction == 0 ? minExtent : half, offset, angle);
            polygon.m_radius = r;
            shape = &polygon;
            break;
        }
    }

    b2FixtureDef def;
    def.shape = shape;
    def.isSensor = c._isTrigger;
    def.density = c._isTrigger ? 0.0f : 1.0f;
    def.friction = 0;  // top-down bodies slide along walls instead of rolling off them
    def.restitution = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c._layer = c.gameObject().layer();
    c._fixture = body->CreateFixture(&def);
    c._body = rb;
    c._heard = Hears(c);
    if (rb) rb->_massDirty = true;
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsWorld::OnPhysicsStep(float fixedDt) {
    BeforeStep(fixedDt);
    // The manager belongs to the (non-const) world, so the cast is sound.
    auto& contacts = const_cast<b2ContactManager&>(_impl->world.GetContactManager());
    // Pairs made by moves, re-filtering and type changes since the last step meet in this
    // step, like new fixtures do; Box2D alone would wait one more step for some of them.
    contacts.FindNewContacts();
    _impl->world.Step(fixedDt, velocityIterations, positionIterations);
    AfterStep();
    // Box2D updates contacts before it moves the bodies; updating them again here makes the
    // callbacks of this step describe the positions this step ends at (and writes back).
    // Measured at about a fifth of the step with the benchmark field of bodies.
    contacts.FindNewContacts();
    contacts.Collide();
    ProcessContacts();
    Deliver();
}

void PhysicsWorld::BeforeStep(float dt) {
    if (_matrixVersion != Physics::matrixVersion()) {
        _matrixVersion = Physics::matrixVersion();
        for (Collider* c : _colliders)
            if (c->_fixture) c->_fixture->Refilter();
    }
    BuildPending();
    if (_hearersVersion != _scene.triggerHearersVersion()) {
        // A component that hears triggers joined a built collider's object: the contacts
        // skipped as unheard are looked for again.
        _hearersVersion = _scene.triggerHearersVersion();
        for (Collider* c : _colliders)
            if (c->_fixture && !c->_heard && Hears(*c)) {
                c->_heard = true;
                c->_fixture->Refilter();
            }
    }

    for (Collider* c : _colliders) {
        int layer = c->gameObject().layer();
        if (layer != c->_layer) {
            c->_layer = layer;
            if (c->_fixture) c->_fixture->Refilter();
        }
        if (c->_staticBody) {
            const Transform& t = c->transform();
            Vec3 p = t.position();
            Quat q = t.rotation();
            if (p != c->_staticPosition || q != c->_staticRotation) {
                c->_staticPosition = p;
                c->_staticRotation = q;
                c->_staticBody->SetTransform(ToB2(p), ToB2Angle(q));
            }
        }
    }

    for (Rigidbody* rb : _bodies) {
        b2Body* b = rb->_body;
        if (rb->_massDirty) {
            rb->_massDirty = false;
            if (b->GetType() == b2_dynamicBody) {
                b->ResetMassData();
                b2MassData md;
                b->GetMassData(&md);
                // Keep the shapes' spread of mass, scaled to the body's mass, centred on it.
                float ratio = md.mass > 0 ? (md.I - md.mass * b2Dot(md.center, md.center)) / md.mass : 0.0f;
                if (!(ratio > 0)) ratio = 0.125f;
                b2MassData set;
                set.mass = rb->_mass;
                set.center = b2Vec2(0, 0);
                set.I = rb->_mass * ratio;
                b->SetMassData(&set);
            }
        }
        const Transform& t = rb->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (p != rb->_writtenPosition || q != rb->_writtenRotation || rb->_followTransform) {
            // Code (or a navigation agent) moved the object: the body jumps there. A body that
            // follows its transform is put back every step, since its velocity moved it.
            b->SetTransform(ToB2(p), ToB2Angle(q));
            rb->_writtenPosition = p;
            rb->_writtenRotation = q;
        }
        const bool kinematic = b->GetType() == b2_kinematicBody;
        if (kinematic && (rb->_hasMovePosition || rb->_hasMoveRotation)) {
            rb->_savedVelocity = rb->velocity();
            rb->_savedAngularVelocity = b->GetAngularVelocity();
            rb->_sweeping = true;
        }
        if (rb->_hasMovePosition) {
            b2Vec2 to = ToB2(rb->_movePosition);
            if (kinematic)
                b->SetLinearVelocity((1.0f / dt) * (to - b->GetPosition()));
            else
                b->SetTransform(to, b->GetAngle());
        }
        if (rb->_hasMoveRotation) {
            float to = ToB2Angle(rb->_moveRotation);
            if (kinematic) {
                b->SetAngularVelocity(std::remainder(to - b->GetAngle(), 2.0f * kPi) / dt);
            } else {
                b->SetTransform(b->GetPosition(), to);
                b->SetAngularVelocity(0);
            }
        }
        b2Vec2 v = b->GetLinearVelocity();
        bool freezeX = HasFlag(rb->_constraints, RigidbodyConstraints::FreezePositionX);
        bool freezeZ = HasFlag(rb->_constraints, RigidbodyConstraints::FreezePositionZ);
        if ((freezeX && v.x != 0) || (freezeZ && v.y != 0))
            b->SetLinearVelocity(b2Vec2(freezeX ? 0.0f : v.x, freezeZ ? 0.0f : v.y));
        rb->_preStepX = b->GetPosition().x;
        rb->_preStepY = b->GetPosition().y;
        rb->_preStepAngle = b->GetAngle();
    }
}

void PhysicsWorld::AfterStep() {
    for (Rigidbody* rb : _bodies) {
        b2Body* b = rb->_body;
        if (rb->_sweeping) {
            rb->_sweeping = false;
            b->SetLinearVelocity(ToB2(rb->_savedVelocity));
            b->SetAngularVelocity(rb->_savedAngularVelocity);
        }
        const bool moveRotation = rb->_hasMoveRotation;
        const bool movePosition = rb->_hasMovePosition;
        rb->_hasMovePosition = rb->_hasMoveRotation = false;
        if (rb->_followTransform) continue;  // the transform leads; the body only followed it

        b2Vec2 bp = b->GetPosition();
        bool freezeX = HasFlag(rb->_constraints, RigidbodyConstraints::FreezePositionX);
        bool freezeZ = HasFlag(rb->_constraints, RigidbodyConstraints::FreezePositionZ);
        if ((freezeX && bp.x != rb->_preStepX) || (freezeZ && bp.y != rb->_preStepY)) {
            // Contacts may have pushed it along a frozen axis: undo that part.
            if (freezeX) bp.x = rb->_preStepX;
            if (freezeZ) bp.y = rb->_preStepY;
            b->SetTransform(bp, b->GetAngle());
        }
        float a = b->GetAngle();
        Transform& t = rb->transform();
        bool moved = bp.x != rb->_preStepX || bp.y != rb->_preStepY || movePosition;
        bool turned = moveRotation || a != rb->_preStepAngle;
        if (moved) {
            Vec3 p = rb->_writtenPosition;
            if (movePosition) p.y = rb->_movePosition.y;
            t.SetPosition({bp.x, p.y, bp.y});
        }
        if (moveRotation)
            t.SetRotation(rb->_moveRotation);
        else if (turned)
            t.SetRotation(Quat::AngleAxis(-(a - rb->_preStepAngle) * kRad2Deg, Vec3::Up()) * rb->_writtenRotation);
        if (moved || turned) {
            rb->_writtenPosition = t.position();
            rb->_writtenRotation = t.rotation();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Trigger pairs

int PhysicsWorld::FindPair(Collider& a, Collider& b) const {
    const Collider* shorter = a._pairCount <= b._pairCount ? &a : &b;
    const Collider* other = shorter == &a ? &b : &a;
    for (int p = shorter->_pairHead; p >= 0;) {
        const Pair& pr = _pairs[static_cast<size_t>(p)];
        if (pr.raw[0] == other || pr.raw[1] == other) return p;
        p = pr.next[pr.Side(shorter)];
    }
    return -1;
}

int PhysicsWorld::NewPair(Collider& a, Collider& b) {
    int p;
    if (!_freePairs.empty()) {
        p = _freePairs.back();
        _freePairs.pop_back();
    } else {
        p = static_cast<int>(_pairs.size());
        _pairs.emplace_back();
    }
    Pair& pr = _pairs[static_cast<size_t>(p)];
    pr.a = &a;
    pr.b = &b;
    pr.bodyA = a._body;
    pr.bodyB = b._body;
    pr.raw[0] = &a;
    pr.raw[1] = &b;
    pr.state = Pair::Entered;
    pr.enteredA = pr.enteredB = false;
    pr.linked = true;
    for (int s = 0; s < 2; ++s) {
        Collider* c = pr.raw[s];
        pr.prev[s] = -1;
        pr.next[s] = c->_pairHead;
        if (c->_pairHead >= 0) {
            Pair& head = _pairs[static_cast<size_t>(c->_pairHead)];
            head.prev[head.Side(c)] = p;
        }
        c->_pairHead = p;
        ++c->_pairCount;
    }
    return p;
}

void PhysicsWorld::Unlink(int p) {
    Pair& pr = _pairs[static_cast<size_t>(p)];
    if (!pr.linked) return;
    pr.linked = false;
    for (int s = 0; s < 2; ++s) {
        Collider* c = pr.raw[s];
        if (pr.prev[s] >= 0) {
            Pair& q = _pairs[static_cast<size_t>(pr.prev[s])];
            q.next[q.Side(c)] = pr.next[s];
        } else {
            c->_pairHead = pr.next[s];
        }
        if (pr.next[s] >= 0) {
            Pair& q = _pairs[static_cast<size_t>(pr.next[s])];
            q.prev[q.Side(c)] = pr.prev[s];
        }
        pr.prev[s] = pr.next[s] = -1;
        --c->_pairCount;
    }
}

void PhysicsWorld::QueueExit(int p) {
    Unlink(p);
    Pair& pr = _pairs[static_cast<size_t>(p)];
    if (!pr.enteredA && !pr.enteredB) {
        FreePair(p);  // nobody heard it begin
        return;
    }
    pr.state = Pair::Exiting;
    _exitQueue.push_back(p);
}

void PhysicsWorld::FreePair(int p) {
    Pair& pr = _pairs[static_cast<size_t>(p)];
    pr = Pair{};
    _freePairs.push_back(p);
}

void PhysicsWorld::StopPairs(Collider& c) {
    while (c._pairHead >= 0) QueueExit(c._pairHead);
}

int PhysicsWorld::triggerPairCount() const {
    int n = 0;
    for (const Pair& p : _pairs) n += (p.state == Pair::Entered || p.state == Pair::Touching) ? 1 : 0;
    return n;
}

void PhysicsWorld::ProcessContacts() {
    auto& events = _impl->events;
    for (size_t i = 0; i < events.size(); ++i) {
        Collider* a = events[i].a.Get();
        Collider* b = events[i].b.Get();
        if (!a || !b) continue;
        int p = FindPair(*a, *b);
        if (events[i].begin) {
            if (p >= 0) {
                if (_pairs[static_cast<size_t>(p)].state == Pair::Ending)
                    _pairs[static_cast<size_t>(p)].state = Pair::Touching;
            } else if (a->_fixture && b->_fixture) {
                NewPair(*a, *b);
            }
        } else if (p >= 0) {
            Pair& pr = _pairs[static_cast<size_t>(p)];
            if (pr.state == Pair::Entered) {
                Unlink(p);
                FreePair(p);
            } else if (pr.state == Pair::Touching) {
                pr.state = Pair::Ending;
                _ending.push_back(p);
            }
        }
    }
    events.clear();
    for (int p : _ending)
        if (_pairs[static_cast<size_t>(p)].state == Pair::Ending) QueueExit(p);
    _ending.clear();
}

void PhysicsWorld::Deliver() {
    DrainExits();
    // Pairs are only made while reading contacts, never during callbacks, so the list does
    // not grow here; callbacks may end pairs, which the state checks notice.
    const size_t n = _pairs.size();
    for (size_t i = 0; i < n; ++i) {
        const Pair::State st = _pairs[i].state;
        if (st != Pair::Entered && st != Pair::Touching) continue;
        const Call call = st == Pair::Entered ? Call::Enter : Call::Stay;
        _pairs[i].state = Pair::Touching;
        Collider* a = _pairs[i].a.Get();
        Collider* b = _pairs[i].b.Get();
        if (!a || !b) continue;
        if (call == Call::Enter) _pairs[i].enteredA = true;
        DeliverSide(*a, *b, _pairs[i].bodyA.Get(), call);
        if (_pairs[i].state != Pair::Touching) continue;
        a = _pairs[i].a.Get();
        b = _pairs[i].b.Get();
        if (!a || !b) continue;
        if (call == Call::Enter) _pairs[i].enteredB = true;
        DeliverSide(*b, *a, _pairs[i].bodyB.Get(), call);
    }
    DrainExits();
}

void PhysicsWorld::DrainExits() {
    ++_drainDepth;
    for (size_t k = 0; k < _exitQueue.size(); ++k) {
        int p = _exitQueue[k];
        if (p < 0) continue;
        _exitQueue[k] = -1;
        DeliverExit(p);
        FreePair(p);
    }
    if (--_drainDepth == 0) _exitQueue.clear();
}

void PhysicsWorld::DeliverExit(int p) {
    const size_t i = static_cast<size_t>(p);
    Collider* a = _pairs[i].a.Get();
    Collider* b = _pairs[i].b.Get();
    if (a && b && _pairs[i].enteredA) DeliverSide(*a, *b, _pairs[i].bodyA.Get(), Call::Exit);
    a = _pairs[i].a.Get();
    b = _pairs[i].b.Get();
    if (a && b && _pairs[i].enteredB) DeliverSide(*b, *a, _pairs[i].bodyB.Get(), Call::Exit);
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    (void)c;
    ++_destroyEpoch;
}

void PhysicsWorld::DeliverSide(Collider& self, Collider& other, Rigidbody* body, Call call) {
    // Memory is only freed by the scene's destroy, which reports every component here; the
    // handles are checked again only after a callback in which something was destroyed.
    const Ref<Collider> selfRef(&self);
    const Ref<Collider> otherRef(&other);
    const Ref<Rigidbody> bodyRef(body);
    uint64_t epoch = _destroyEpoch;
    auto callAll = [&](GameObject& go, bool viaBody) {
        // By index: a callback may add components to this object (they hear the next call).
        const size_t n = go.components().size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = go.components()[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            switch (call) {
                case Call::Enter: c->OnTriggerEnter(self, other); break;
                case Call::Stay: c->OnTriggerStay(self, other); break;
                case Call::Exit: c->OnTriggerExit(self, other); break;
            }
            if (epoch != _destroyEpoch) {
                epoch = _destroyEpoch;
                if (!selfRef.IsValid() || !otherRef.IsValid() || (viaBody && !bodyRef.IsValid())) return false;
            }
        }
        return true;
    };
    if (!callAll(self.gameObject(), false)) return;
    if (body && &body->gameObject() != &self.gameObject()) callAll(body->gameObject(), true);
}

// ---------------------------------------------------------------------------------------
// Queries

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                bool includeTriggers) {
    out.clear();
    BuildPending();
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        b2Transform xf;
        LayerMask mask;
        bool includeTriggers;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            if (!includeTriggers && f->IsSensor()) return true;
            if (!mask.Contains(c->gameObject().layer())) return true;
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out->push_back(c);
            return true;
        }
    } q;
    q.circle.m_radius = std::max(radius, 0.0f);
    q.xf.Set(ToB2(center), 0);
    q.mask = mask;
    q.includeTriggers = includeTriggers;
    q.out = &out;
    b2AABB box;
    box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    _impl->world.QueryAABB(&q, box);
    return static_cast<int>(out.size());
}

}  // namespace sf
