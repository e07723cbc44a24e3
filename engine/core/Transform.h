// Position, rotation and scale of a GameObject relative to its parent. World values are cached
// and recomputed only after this transform or one above it changed.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

namespace sf {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return _owner; }
    LifeId lifeId() const;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        if (p == _localPosition) return;
        _localPosition = p;
        Invalidate();
    }
    Quat localRotation() const { return _localRotation; }
    void SetLocalRotation(Quat r) { StoreLocalRotation(r.Normalized()); }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        if (s == _localScale) return;
        _localScale = s;
        Invalidate();
    }
    Vec3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { StoreLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat r);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    /// World scale, ignoring any skew from rotated parents.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    const Mat4& localToWorldMatrix() const {
        if (_worldDirty) UpdateWorld();
        return _world;
    }
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

    void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Transform* parent() const { return _parent; }
    /// Re-parents; with keepWorld the world pose stays the same.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const {
        SF_ASSERT(i >= 0 && i < childCount(), "child index out of range");
        return _children[static_cast<size_t>(i)];
    }
    const std::vector<Transform*>& children() const { return _children; }
    /// Direct child by name, or nullptr.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform* ancestor) const;

private:
    friend class GameObject;
    friend class Scene;
    void StoreLocalRotation(Quat r) {
        if (r == _localRotation) return;
        _localRotation = r;
        Invalidate();
    }
    /// Marks the cached world values of this transform and everything below it stale. A stale
    /// transform's children are always stale too (a world value is computed parent first), so
    /// the walk stops at the first one already marked.
    void Invalidate() {
        if (_worldDirty) return;
        _worldDirty = true;
        for (Transform* c : _children) c->Invalidate();
    }
    void UpdateWorld() const;

    GameObject& _owner;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    // The cache: parent's world values times the local ones.
    mutable Mat4 _world;
    mutable Mat4 _worldInverse;
    mutable Quat _worldRotation{};
    mutable Vec3 _worldScale{1, 1, 1};
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
};

}  // namespace sf
