// Collects the haptic requests of a frame and, after the frame's late updates, plays the one
// of highest priority through the platform's haptics. One handler per run, created on the
// first request and kept across scene loads.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/IHapticDevice.h"
#include "game/services/MyHapticTypes.h"

namespace sf {

class VibrationHandler : public Component {
public:
    static constexpr const char* kObjectName = "[Vibration Handler]";

    /// The registered handler; looked up in the active scene, or created there, when there is none.
    /// nullptr only when no scene exists.
    static VibrationHandler* Instance();

    void AddVibration(MyHapticTypes type);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void Reset();

    static inline Ref<VibrationHandler> _instance;
    static const bool _registered;

    std::vector<MyHapticTypes> _addedVibrationPerFrame;
    /// Each kind's value to the platform preset of the same name.
    std::array<HapticPreset, 9> _overrideHapticsType = {
        HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
        HapticPreset::RigidImpact, HapticPreset::SoftImpact,   HapticPreset::Selection,
        HapticPreset::Failure,     HapticPreset::Success,      HapticPreset::Warning};
    bool _isCanPlayVibro = false;
    /// Priority, lowest first.
    std::array<MyHapticTypes, 9> _orderHaptic = {
        MyHapticTypes::LightImpact, MyHapticTypes::MediumImpact, MyHapticTypes::HeavyImpact,
        MyHapticTypes::RigidImpact, MyHapticTypes::SoftImpact,   MyHapticTypes::Selection,
        MyHapticTypes::Failure,     MyHapticTypes::Success,      MyHapticTypes::Warning};
};

}  // namespace sf
