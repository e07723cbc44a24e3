/*
 * Works out world values from local ones on demand and keeps the hierarchy links. Changes mark
 * cached values stale, and the getters rebuild them through UpdateWorld, parents first.
 * World-space setters convert into the parent's space and go through the local setters, so
 * invalidation happens in one place. SetParent relinks both sides, then restores the world pose
 * and passes on any change of active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sf {

LifeId Transform::lifeId() const { return _owner.lifeId(); }

void Transform::UpdateWorld() const {
    const Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        const Transform& p = *_parent;
        // Refreshing the parent first keeps the rule Invalidate relies on: a clean transform never
        // sits below a stale one.
        if (p._worldDirty) p.UpdateWorld();
        _world = p._world * local;
        _worldRotation = p._worldRotation * _localRotation;
        _worldScale = Vec3::Scale(_localScale, p._worldScale);
    } else {
        _world = local;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
    // The inverse is only marked here, because many transforms never need it; worldToLocalMatrix
    // computes it when asked.
    _inverseDirty = true;
}

const Mat4& Transform::worldToLocalMatrix() const {
    const Mat4& world = localToWorldMatrix();
    if (_inverseDirty) {
        _worldInverse = world.Inverse();
        _inverseDirty = false;
    }
    return _worldInverse;
}

Vec3 Transform::position() const {
    // Uses only the parent's matrix, so reading a position does not rebuild this transform's own
    // cache.
    return _parent ? _parent->localToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(_parent ? _parent->worldToLocalMatrix().MultiplyPoint(p) : p); }

Quat Transform::rotation() const {
    if (_worldDirty) UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quat r) { SetLocalRotation(_parent ? _parent->rotation().Inverse() * r : r); }

Vec3 Transform::lossyScale() const {
    if (_worldDirty) UpdateWorld();
    return _worldScale;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 d = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // IsChildOf also counts the transform itself, and refusing a descendant as parent keeps the
    // tree free of cycles.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // Each scene frees its own objects by slot; a tree spanning two scenes would be freed by the wrong one.
    SF_ASSERT(!parent || &parent->_owner.scene() == &_owner.scene(), "parent belongs to another scene");
    // The world pose has to be read before relinking, since afterwards it would be computed from
    // the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    bool wasActive = _owner.activeInHierarchy();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    // Needed even with keepWorld: the local setters return early on an unchanged value and would
    // leave the old parent's world values cached.
    Invalidate();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero parent axis
        // cannot be divided out, so the world value is stored directly.
        SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    bool nowActive = _owner.activeInHierarchy();
    // Runs last, so whatever reacts to the change sees the new parent and final pose.
    if (wasActive != nowActive) _owner.PropagateActive(nowActive);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->_owner.name() == name) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == ancestor) return true;
    return false;
}

}  // namespace sf
