// The pay zone's presentation: the price, the payment's fill gauge, the burst of coins the
// character throws in, and the zone's visual that grows while the character stands in it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"

namespace sf {

class GameObject;
class Image;
class Player;
class PlayerTriggerZone;
class Text;
class Transform;

class MoneyReceiverView : public Component {
public:
    static constexpr int kCoinsPerBurst = 6;
    static constexpr float kScaleTime = 0.25f;  ///< seconds to grow or shrink
    static constexpr float kGrowFactor = 1.1f;  ///< while the character stands in the zone

    /// Shows `maxCost` as the price.
    void Init(PlayerTriggerZone* trigger, float delay, int32_t maxCost);
    void SetFillAmount(float percent);
    /// Replaces a running coin burst with a new one thrown by `player`.
    void AnimateMoneyFlow(Player& player);
    void StopMoneyFlow();
    void ScaleUp();
    void ScaleDown(Player& player);
    /// Shows or hides the zone's floor display.
    void Show(bool state);

    int32_t MaxCost() const { return _maxCost; }

    void OnEnable() override;

    // Authored.
    void SetFillImage(Image* image);
    void SetMoneyTarget(Transform* target);
    void SetObjToRescale(Transform* obj);
    void SetCostTextField(Text* text);
    /// Seconds of pause after each thrown coin.
    void SetDelayBetweenMoney(float seconds) { _delayBetweenMoney = seconds; }
    void SetPlaceCanvas(GameObject* canvas);

private:
    Routine MoneyFlowRoutine(Ref<Player> player);
    void ScaleTo(float scale);

    Ref<Image> _fillImage;         ///< progress of the payment in progress, 0..1
    Ref<Transform> _moneyTarget;   ///< where the thrown coins land
    Ref<Transform> _objToRescale;  ///< grows while the character stands in the zone
    Ref<Text> _costTextField;
    float _delayBetweenMoney = 0.05f;  ///< seconds after each thrown coin
    Ref<GameObject> _placeCanvas;      ///< the floor display
    int32_t _maxCost = 0;              ///< the price shown
    RoutineHandle _moneyFlowRoutine;
    float _startScale = 1;  ///< the visual's x scale when the view was enabled
    Tween _scaleTween;
};

}  // namespace sf
