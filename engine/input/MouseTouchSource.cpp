/*
 * Queues button changes as they arrive and hands at most one to the tracker per Step. Motion only
 * updates _position, which is used by frames that have no queued change. The queue is a ring:
 * _queueHead is its oldest entry, _queueCount the number waiting.
 */
#include "engine/input/MouseTouchSource.h"

#include "engine/core/Screen.h"

namespace sf {

void MouseTouchSource::SetWindowSize(int width, int height) {
    _windowWidth = width;
    _windowHeight = height;
}

Vec2 MouseTouchSource::ToScreen(float x, float y) const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float ww = _windowWidth > 0 ? static_cast<float>(_windowWidth) : sw;
    float wh = _windowHeight > 0 ? static_cast<float>(_windowHeight) : sh;
    // Window y is flipped before scaling: with a window 800 high and a screen 1600 high, y = 200
    // gives (800 - 200) * 1600 / 800 = 1200.
    return {x * sw / ww, (wh - y) * sh / wh};
}

// The button's state once the queue has drained, which a new event must be compared with.
bool MouseTouchSource::LogicalDown() const {
    if (_queueCount == 0) return _tracker.IsDown();
    return _queue[static_cast<size_t>((_queueHead + _queueCount - 1) % kQueueCapacity)].down;
}

void MouseTouchSource::Push(bool down, Vec2 position) {
    // Dropping a repeated down or up keeps the queued entries alternating, and makes Cancel
    // harmless when the button is up.
    if (LogicalDown() == down) return;
    if (_queueCount == kQueueCapacity) {
        // The newest entry and this one cancel out: the state stays consistent, one tap is lost.
        --_queueCount;
        return;
    }
    _queue[static_cast<size_t>((_queueHead + _queueCount) % kQueueCapacity)] = {down, position};
    ++_queueCount;
}

void MouseTouchSource::ButtonDown(float x, float y) {
    _position = ToScreen(x, y);
    Push(true, _position);
}

void MouseTouchSource::ButtonUp(float x, float y) {
    _position = ToScreen(x, y);
    Push(false, _position);
}

void MouseTouchSource::Motion(float x, float y) { _position = ToScreen(x, y); }

void MouseTouchSource::Cancel() { Push(false, _position); }

const std::vector<Touch>& MouseTouchSource::Step() {
    bool down = _tracker.IsDown();
    Vec2 at = _position;
    bool transition = false;
    if (_queueCount > 0) {
        const Transition& t = _queue[static_cast<size_t>(_queueHead)];
        _queueHead = (_queueHead + 1) % kQueueCapacity;
        --_queueCount;
        down = t.down;
        at = t.position;
        transition = true;
    }
    Vec2 before = _tracker.lastPosition();
    // Copied because the tracker's list is const and a release changes its entry below.
    _out = _tracker.Step(down, at);
    if (transition && !down && !_out.empty()) {
        // The release happens where the button went up, not where the last frame saw it.
        _out[0].position = at;
        _out[0].deltaPosition = at - before;
    }
    return _out;
}

}  // namespace sf
