/*
 * Drives transforms by hand, one step per frame, until progress reaches 1. Follow and jump share
 * Move and differ only in the path; rescaling has its own loop. Objects are held through Refs, as
 * they may be destroyed between frames.
 */
#include "game/common/ExtensionsAsync.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace sf {

namespace {
enum class Path { Straight, Arc };

Task Move(Transform* transform, Transform* target, CancellationToken token, float height, float duration, bool rotate,
          Path path) {
    Ref<Transform> self(transform), goal(target);
    // The lower bound also keeps the division below away from zero.
    duration = std::max(duration, ExtensionsAsync::kMinDuration);
    float progress = 0;
    const Vec3 startPosition = transform->position();
    const Quat startRotation = transform->rotation();
    while (progress < 1) {
        // Cancelling ends as Completed, not Faulted, so awaiting code goes on and must check the
        // token itself if the difference matters.
        if (token.IsCancellationRequested()) co_return TaskStatus::Completed;  // stays where it is
        if (!self || !goal) co_return TaskStatus::Faulted;
        progress += Time::deltaTime() / duration;
        float t = std::clamp(progress, 0.0f, 1.0f);
        // Read every frame, so the path bends towards a target that moves.
        Vec3 end = goal->position();
        if (path == Path::Arc) {
            // On level ground with height 3.5, t = 0.5 puts a and b both at 1.75, so the arc peaks
            // at half the height.
            Vec3 control = end + Vec3{0, height, 0};
            Vec3 a = startPosition + (control - startPosition) * t;
            Vec3 b = control + (end - control) * t;
            self->SetPosition(a + (b - a) * t);
        } else {
            self->SetPosition(startPosition + (end - startPosition) * t);
        }
        if (rotate) self->SetRotation(Quat::Nlerp(startRotation, goal->rotation(), t));
        co_await NextFrame{};
    }
    // Either object may have gone during the last wait.
    if (!self || !goal) co_return TaskStatus::Faulted;
    // The target may have moved in that frame too, so the object is set exactly onto it.
    self->SetPosition(goal->position());
    if (rotate) self->SetRotation(goal->rotation());
    co_return TaskStatus::Completed;
}
}  // namespace

Task ExtensionsAsync::FollowAsync(Transform* transform, Transform* target, CancellationToken token, float duration,
                                  bool rotate) {
    return Move(transform, target, std::move(token), 0, duration, rotate, Path::Straight);
}

Task ExtensionsAsync::JumpAsync(Transform* transform, Transform* target, CancellationToken token, float height,
                                float duration, bool rotate) {
    return Move(transform, target, std::move(token), height, duration, rotate, Path::Arc);
}

Task ExtensionsAsync::RescaleAsync(Transform* transform, Vec3 from, Vec3 to, CancellationToken token, float duration,
                                   std::optional<Ease> curve) {
    Ref<Transform> self(transform);
    float progress = 0;
    while (progress < 1) {
        if (token.IsCancellationRequested()) co_return TaskStatus::Completed;
        if (!self) co_return TaskStatus::Faulted;
        // A duration of zero or less finishes in one step instead of dividing by it.
        progress += duration > 0 ? Time::deltaTime() / duration : 1.0f;
        float t = std::clamp(progress, 0.0f, 1.0f);
        // The curve shapes only the written scale; progress itself stays linear, so the duration
        // holds.
        if (curve) t = Evaluate(*curve, t);
        self->SetLocalScale(from + (to - from) * t);
        co_await NextFrame{};
    }
    co_return TaskStatus::Completed;
}

}  // namespace sf
