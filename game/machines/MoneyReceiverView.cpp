/*
 * Presents a payment without deciding its course: the receiver passes in the price and the fill,
 * and starts and stops the coin burst, while the burst's routine and the scale tween run on here.
 * OnEnable reads the starting scale, from which both the grown and the resting size are worked
 * out, so it has to run before the first ScaleUp.
 */
#include "game/machines/MoneyReceiverView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Helper.h"
#include "game/player/Player.h"

namespace sf {

void MoneyReceiverView::SetFillImage(Image* image) { _fillImage = image; }
void MoneyReceiverView::SetMoneyTarget(Transform* target) { _moneyTarget = target; }
void MoneyReceiverView::SetObjToRescale(Transform* obj) { _objToRescale = obj; }
void MoneyReceiverView::SetCostTextField(Text* text) { _costTextField = text; }
void MoneyReceiverView::SetPlaceCanvas(GameObject* canvas) { _placeCanvas = canvas; }

void MoneyReceiverView::OnEnable() {
    // Reads x alone because ScaleTo works with a single number; the visual is taken to be scaled
    // evenly.
    if (Transform* obj = _objToRescale.Get()) _startScale = obj->localScale().x;
}

void MoneyReceiverView::Init(PlayerTriggerZone* trigger, float delay, int32_t maxCost) {
    (void)trigger;  // the zone is wired by its receiver; the gauge's pace comes from the cycle
    (void)delay;
    _maxCost = maxCost;
    if (Text* text = _costTextField.Get()) text->SetText(std::to_string(maxCost));
}

void MoneyReceiverView::SetFillAmount(float percent) {
    if (Image* image = _fillImage.Get()) image->SetFillAmount(percent);
}

void MoneyReceiverView::AnimateMoneyFlow(Player& player) {
    StopMoneyFlow();
    _moneyFlowRoutine = StartRoutine(MoneyFlowRoutine(&player));
}

void MoneyReceiverView::StopMoneyFlow() { StopRoutine(_moneyFlowRoutine); }

Routine MoneyReceiverView::MoneyFlowRoutine(Ref<Player> player) {
    for (int i = 0; i < kCoinsPerBurst; ++i) {
        co_await NextFrame{};
        // Looked up for each coin, so a character that disappears during the burst throws no more.
        if (Player* thrower = player.Get()) thrower->StartThrowMoney(_moneyTarget.Get());
        // Six coins at the default 0.05 s take about 0.3 s plus a frame each, which normally fits
        // within the receiver's 0.8 s wait before the charge.
        co_await Helper::GetWait(_delayBetweenMoney);
    }
}

// Multiplies the starting scale, not the present one, so repeated entries don't add up: a start of
// 2 gives 2.2 each time.
void MoneyReceiverView::ScaleUp() { ScaleTo(_startScale * kGrowFactor); }

void MoneyReceiverView::ScaleDown(Player& player) {
    (void)player;
    ScaleTo(_startScale);
}

void MoneyReceiverView::ScaleTo(float scale) {
    Transform* obj = _objToRescale.Get();
    if (!obj) return;
    // A quick exit after an entry replaces the growth instead of both pulling at the visual.
    _scaleTween.Kill();
    _scaleTween = scene().tweens().Scale(*obj, scale, kScaleTime);
}

void MoneyReceiverView::Show(bool state) {
    if (GameObject* canvas = _placeCanvas.Get()) canvas->SetActive(state);
}

}  // namespace sf
