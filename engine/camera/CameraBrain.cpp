/*
 * Chooses one registered virtual camera per frame and writes its pose, blended if needed, to the
 * main camera. PlaceCamera runs before both events, so their subscribers see the final view. The
 * blend state carries over between frames, and a change of choice restarts it.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sf {

namespace {
// Sums of 1/60 s frame times fall a hair short of round numbers.
constexpr float kTimeEpsilon = 1e-5f;

// Flat at both ends, so a blend starts and stops without a jerk: 0.25 gives about 0.16, 0.5 gives
// 0.5.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

CameraBrain::CameraBrain(Scene& scene) {
    (void)scene;
    _cameras.reserve(16);
}

void CameraBrain::Add(VirtualCamera* cam) {
    // Stamping comes before the duplicate check, so adding a camera again lists it once but makes
    // it the newest among equals.
    Touch(cam);
    if (std::find(_cameras.begin(), _cameras.end(), cam) == _cameras.end()) _cameras.push_back(cam);
}

void CameraBrain::Remove(VirtualCamera* cam) {
    auto it = std::find(_cameras.begin(), _cameras.end(), cam);
    if (it != _cameras.end()) _cameras.erase(it);
}

VirtualCamera* CameraBrain::Pick() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras)
        if (!best || c->_priority > best->_priority || (c->_priority == best->_priority && c->_stamp > best->_stamp))
            best = c;
    return best;
}

CameraPose CameraBrain::CurrentOutput(const Camera* cam, const VirtualCamera* fallback) const {
    if (cam) return {cam->transform().position(), cam->transform().rotation(), cam->fieldOfView};
    return fallback ? fallback->pose() : CameraPose{};
}

void CameraBrain::OnAfterLateUpdate() {
    PlaceCamera();
    OnCameraPlaced.Raise();
    OnScreenLayout.Raise();
}

void CameraBrain::PlaceCamera() {
    Camera* cam = _camera.Get();
    if (!cam || !cam->IsActiveAndEnabled()) {
        cam = Camera::main();
        _camera = cam;
    }
    VirtualCamera* best = Pick();
    if (!best) {
        // _hasShown is left set, so a virtual camera that appears later blends in from wherever
        // the main camera then stands.
        _active.Reset();
        _from.Reset();
        _blending = false;
        return;  // nothing asks for a view: the main camera stays where it is
    }

    if (best != _active.Get()) {
        VirtualCamera* previous = _active.Get();
        if (_hasShown && blendTime > 0) {
            // Blend from what is on screen now, which also covers a change in mid-blend.
            _fromPose = CurrentOutput(cam, previous ? previous : best);
            // A settled camera that is still live keeps moving during the blend.
            _from = !_blending && previous && previous->IsActiveAndEnabled() ? previous : nullptr;
            _blending = true;
            _elapsed = 0;
        } else {
            _blending = false;
        }
        _active = best;
    }

    CameraPose out = best->pose();
    if (_blending) {
        // The pose is refreshed while the source is live; once it is not, the last pose stored
        // here stays as the blend's start.
        if (VirtualCamera* f = _from.Get(); f && f->IsActiveAndEnabled()) _fromPose = f->pose();
        float t = _elapsed / blendTime;
        if (t + kTimeEpsilon >= 1.0f) {
            _blending = false;
            _from.Reset();
        } else {
            float s = EaseInOut(std::clamp(t, 0.0f, 1.0f));
            out.position = Vec3::Lerp(_fromPose.position, out.position, s);
            out.rotation = Quat::Slerp(_fromPose.rotation, out.rotation, s);
            out.fieldOfView = Lerp(_fromPose.fieldOfView, out.fieldOfView, s);
        }
        // Time is added after use, so a blend's first frame still shows the old view. At 0.2 s of
        // 0.8 s, t is 0.25.
        _elapsed += Time::deltaTime();
    }
    _hasShown = true;
    if (cam) {
        cam->transform().SetPosition(out.position);
        cam->transform().SetRotation(out.rotation);
        cam->fieldOfView = out.fieldOfView;
    }
}

}  // namespace sf
