#include "game/common/ObjectScaler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace sf {

void ObjectScaler::SetObjectToScale(Transform* obj) {
    _objectToScale = obj;
    if (obj) _startScale = obj->localScale().x;
}

void ObjectScaler::Awake() {
    if (Transform* obj = _objectToScale.Get()) _startScale = obj->localScale().x;
}

// Only solid bodies count: a character also carries a trigger volume, which would otherwise
// enter and leave as a second body.
bool ObjectScaler::Counts(const Collider& other) const {
    return !other.IsTrigger() && _checkLayer.Contains(other.gameObject().layer());
}

void ObjectScaler::OnTriggerEnter(Collider&, Collider& other) {
    if (_isOccupied || !Counts(other)) return;
    _isOccupied = true;
    ScaleTo(_startScale * _scaleAmount);
}

// Any counted body that leaves frees the marker, also while another counted body stays.
void ObjectScaler::OnTriggerExit(Collider&, Collider& other) {
    if (!Counts(other)) return;
    _isOccupied = false;
    ScaleTo(_startScale);
}

void ObjectScaler::ScaleTo(float scale) {
    Transform* obj = _objectToScale.Get();
    if (!obj) return;
    // A newer target replaces the running one instead of both pulling at the object.
    _scaleTween.Kill();
    _scaleTween = scene().tweens().Scale(*obj, scale, kDuration);
}

}  // namespace sf
