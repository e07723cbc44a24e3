// World values of transforms are cached: every change above or at a transform must reach its
// cached matrix, rotation, scale and inverse, or the game reads (and draws) a stale pose.
// Each case reads every cache of a small tree, changes one thing, and compares every node with
// the pose computed afresh from the local values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace sf {
namespace {

/// The world matrix from the local values up the chain, without any cache.
Mat4 Fresh(const Transform& t) {
    Mat4 m = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

/// World rotation: the local rotations up the chain (scale, even uneven, does not turn it).
Quat FreshRotation(const Transform& t) {
    Quat r = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) r = p->localRotation() * r;
    return r;
}

Vec3 FreshScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale());
    return s;
}

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

/// root → mid → leaf, plus a second root `other` to move things under.
struct Tree {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", root);
    GameObject* leaf = scene.CreateObject("leaf", mid);
    GameObject* other = scene.CreateObject("other");
    Tree() {
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({0, 30, 0});
        mid->transform().SetLocalPosition({0, 1, 2});
        mid->transform().SetLocalScale({2, 2, 2});
        leaf->transform().SetLocalPosition({1, 0, 0});
        leaf->transform().SetLocalEulerAngles({10, 0, 20});
        other->transform().SetLocalPosition({-5, 0, 4});
        other->transform().SetLocalEulerAngles({0, -90, 0});
    }
    std::vector<GameObject*> all() const { return {root, mid, leaf, other}; }
    /// Reads every cache, so the change that follows has something to make stale.
    void ReadAll() const {
        for (GameObject* o : all()) {
            (void)o->transform().localToWorldMatrix();
            (void)o->transform().worldToLocalMatrix();
            (void)o->transform().rotation();
            (void)o->transform().lossyScale();
        }
    }
    void ExpectFresh(const std::string& change) const {
        for (GameObject* o : all()) {
            const Transform& t = o->transform();
            const std::string what = change + ": " + o->name();
            const Mat4 fresh = Fresh(t);
            const Vec3 probe{0.3f, -0.7f, 1.1f};
            ExpectNear(t.localToWorldMatrix().MultiplyPoint(probe), fresh.MultiplyPoint(probe), what + " matrix");
            ExpectNear(t.position(), fresh.MultiplyPoint(Vec3::Zero()), what + " position");
            ExpectNear(t.worldToLocalMatrix().MultiplyPoint(fresh.MultiplyPoint(probe)), probe, what + " inverse");
            ExpectNear(t.forward(), FreshRotation(t) * Vec3::Forward(), what + " rotation");
            ExpectNear(t.lossyScale(), FreshScale(t), what + " scale");
        }
    }
};

TEST(TransformTest, EveryChangeReachesTheCachedWorldValuesBelowIt) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
    };
    const std::vector<Case> cases = {
        {"root moved",
         [](Tree& t) {
             t.root->transform().SetLocalPosition({4, 0, -2});
         }},
        {"root turned", [](Tree& t) { t.root->transform().SetLocalRotation(Quat::Euler(0, 120, 15)); }},
        {"root scaled",
         [](Tree& t) {
             t.root->transform().SetLocalScale({1, 3, 0.5f});
         }},
        {"mid moved in world space",
         [](Tree& t) {
             t.mid->transform().SetPosition({7, 1, 7});
         }},
        {"mid turned in world space", [](Tree& t) { t.mid->transform().SetRotation(Quat::Euler(45, 0, 0)); }},
        {"leaf looks at a point",
         [](Tree& t) {
             t.leaf->transform().LookAt({0, 0, 10});
         }},
        {"mid reparented keeping its pose", [](Tree& t) { t.mid->transform().SetParent(&t.other->transform(), true); }},
        {"mid reparented in place", [](Tree& t) { t.mid->transform().SetParent(&t.other->transform(), false); }},
        {"mid made a root", [](Tree& t) { t.mid->transform().SetParent(nullptr, false); }},
        {"root put under other", [](Tree& t) { t.root->transform().SetParent(&t.other->transform(), false); }},
        {"mid reparented, then the new parent moved",
         [](Tree& t) {
             t.mid->transform().SetParent(&t.other->transform(), true);
             t.ReadAll();
             t.other->transform().SetLocalPosition({0, 5, 0});
         }},
        {"mid reparented, then the old parent moved",
         [](Tree& t) {
             t.mid->transform().SetParent(&t.other->transform(), true);
             t.ReadAll();
             t.root->transform().SetLocalPosition({9, 9, 9});
         }},
        {"root switched off, moved, switched on",
         [](Tree& t) {
             t.root->SetActive(false);
             t.root->transform().SetLocalPosition({-3, 0, 8});
             t.mid->transform().SetLocalScale({1, 1, 4});
             t.root->SetActive(true);
         }},
        {"mid switched off and on, its parent turned meanwhile",
         [](Tree& t) {
             t.mid->SetActive(false);
             t.ReadAll();
             t.root->transform().SetLocalEulerAngles({0, -60, 0});
             t.mid->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        Tree tree;
        tree.ReadAll();
        c.apply(tree);
        tree.ExpectFresh(c.change);
        // And once more after a second change on top of the now clean caches.
        tree.ReadAll();
        tree.root->transform().SetLocalPosition(tree.root->transform().localPosition() + Vec3{0.5f, 0, 0});
        tree.ExpectFresh(std::string(c.change) + ", then root nudged");
    }
}

TEST(TransformTest, ASetterThatChangesNothingKeepsTheCache) {
    // Not a speed claim: a repeated equal value must still leave correct values behind, and a
    // different one must not be swallowed by the equality shortcut.
    Tree tree;
    tree.ReadAll();
    tree.root->transform().SetLocalPosition(tree.root->transform().localPosition());
    tree.root->transform().SetLocalRotation(tree.root->transform().localRotation());
    tree.ExpectFresh("equal values set");
    tree.leaf->transform().SetLocalScale({1, 1, 1.0001f});
    tree.ExpectFresh("a tiny scale change");
    EXPECT_NEAR(tree.leaf->transform().lossyScale().z, 2.0002f, 1e-5f);
}

TEST(TransformTest, ChildrenCreatedUnderAMovedParentStartFromItsPose) {
    Tree tree;
    tree.ReadAll();
    tree.root->transform().SetLocalPosition({10, 0, 0});
    GameObject* late = tree.scene.CreateObject("late", tree.leaf);
    late->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(late->transform().position(), Fresh(late->transform()).MultiplyPoint(Vec3::Zero()), "late child");
    tree.leaf->transform().SetLocalPosition({2, 0, 0});
    ExpectNear(late->transform().position(), Fresh(late->transform()).MultiplyPoint(Vec3::Zero()),
               "late child after its parent moved");
}

}  // namespace
}  // namespace sf
