#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sf {

LifeId Transform::lifeId() const { return _owner.lifeId(); }

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = Mat4::TRS(_localPosition, _localRotation, _localScale);
    for (const Transform* p = _parent; p; p = p->_parent)
        m = Mat4::TRS(p->_localPosition, p->_localRotation, p->_localScale) * m;
    return m;
}

Vec3 Transform::position() const {
    return _parent ? _parent->localToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 p) { _localPosition = _parent ? _parent->worldToLocalMatrix().MultiplyPoint(p) : p; }

Quat Transform::rotation() const {
    Quat r = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) r = p->_localRotation * r;
    return r;
}

void Transform::SetRotation(Quat r) { _localRotation = (_parent ? _parent->rotation().Inverse() * r : r).Normalized(); }

Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 d = worldTarget - position();
    if (d.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // Each scene frees its own objects by slot; a tree spanning two scenes would be freed by the wrong one.
    SF_ASSERT(!parent || &parent->_owner.scene() == &_owner.scene(), "parent belongs to another scene");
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
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
        _localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    bool nowActive = _owner.activeInHierarchy();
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
