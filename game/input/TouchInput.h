// The one-finger joystick's input: the first touch of the screen (outside the interface)
// becomes three events: began (position), stay (offset from the first contact, clamped to a
// circle) and ended. One per scene, reached through Instance().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sf {

class RectTransform;

class TouchInput : public Component {
public:
    static constexpr float kDefaultMaxTouchShift = 70.0f;  ///< reference interface units

    /// The input component created last, or nullptr once it is gone.
    static TouchInput* Instance() { return _instance.Get(); }

    /// A touch began, with its screen position in pixels.
    Event<Vec2> OnTouchBegan;
    /// Every frame of a held touch, with the finger's offset from the first contact in pixels,
    /// never longer than the joystick radius.
    Event<Vec2> OnTouchStay;
    /// The touch ended, or input was switched off.
    Event<> OnTouchEnded;

    /// Ends the current gesture for every listener, then ignores the screen.
    void TurnOffInput();
    void TurnOnInput() { _isOff = false; }

    /// The joystick radius in screen pixels (after Awake).
    float MaxTouchShift() const { return _maxTouchShift; }
    bool TouchBegan() const { return _touchBegan; }
    bool IsOff() const { return _isOff; }

    // Authored.
    /// The radius in reference units; Awake turns it into pixels.
    void SetMaxTouchShift(float referenceUnits) { _maxTouchShift = referenceUnits; }
    /// The root canvas, whose scale turns reference units into pixels.
    void SetParentCanvas(RectTransform* canvas) { _parentCanvas = canvas; }

    void Awake() override;
    void Update() override;

private:
    static inline Ref<TouchInput> _instance;

    float _maxTouchShift = kDefaultMaxTouchShift;
    RectTransform* _parentCanvas = nullptr;
    Vec2 _firstTouch{};
    Vec2 _inputVector{};
    float _currentTouchShift = 0;
    bool _touchBegan = false;
    bool _isOff = false;
};

}  // namespace sf
