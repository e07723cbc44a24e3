/*
 * Reads the scene into a BotView, from which the autoplay player decides. Look first refreshes the
 * cached references where they may be out of date (FindFixed, FindComing, ReadCoins and the cannon
 * search), then fills the view from them. The order matters: FindFixed resets what the other steps
 * compare against, and the free pads are worked out from the cannons already in the view. Routes
 * and base slots are written once after FindFixed, so the caller has to keep passing the same
 * view.
 */
#include "game/bot/BotSight.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/cannons/CannonSettings.h"
#include "game/carrying/Bin.h"
#include "game/carrying/FollowingStack.h"
#include "game/carrying/Resource.h"
#include "game/economy/Money.h"
#include "game/economy/MoneyPool.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/PlayerBase.h"
#include "game/enemies/Route.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/LevelManagerController.h"
#include "game/machines/CannonMachineView.h"
#include "game/machines/Machine.h"
#include "game/machines/MoneyReceiver.h"
#include "game/player/Player.h"
#include "game/station/UpgradesPanel.h"
#include "game/tutorial/PointArrow.h"
#include "game/ui/LosingWindow.h"
#include "game/ui/MyButton.h"
#include "game/ui/SceneUI.h"
#include "game/ui/VictoryWindow.h"

namespace sf {

namespace {
/// Seconds between two searches for the buttons on screen and for deployed cannons.
constexpr double kComingSearchInterval = 3.0;
/// Seconds after a change in the buttons on screen before they are searched for again: a
/// window's buttons come in together, and the action buttons come and go often.
constexpr double kButtonChangeSearchDelay = 0.0;
/// A pad counts as taken while a deployed cannon stands this close to it, in metres.
constexpr float kTakenPadDistance = 1.5f;
/// The station's rows: button and price label.
constexpr std::pair<const char*, const char*> kStationRows[] = {{"SpeedButton", "SpeedCost"},
                                                                {"CapacityButton", "CapacityCost"},
                                                                {"DamageButton", "DamageCost"},
                                                                {"AssistantButton", "AssistantCost"},
                                                                {"BaseHpButton", "BaseHpCost"}};
}  // namespace

// Compares game object names exactly, against the buttons of the last look.
bool BotView::Shows(const std::string& button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// Gives -1 both for a button without a price entry and for a label that isn't a plain number, so a
// caller must test for a negative price before comparing it with the wallet.
int BotView::Price(const std::string& button) const {
    for (const auto& [name, price] : prices)
        if (name == button) return price;
    return -1;
}

// Starts over for a new level: the lists are emptied before they are filled, and the markers for
// routes and coins are reset so that the same look reads them anew.
void BotSight::FindFixed(const Scene& scene) {
    _player = scene.FindObjectOfType<Player>();
    _levels = scene.FindObjectOfType<LevelManagerController>();
    _base = scene.FindObjectOfType<PlayerBase>();
    _spawner = scene.FindObjectOfType<EnemySpawner>();
    _ui = scene.FindObjectOfType<SceneUI>();
    _station = scene.FindObjectOfType<UpgradesPanel>();
    _arrow = scene.FindObjectOfType<PointArrow>();
    _bin = scene.FindObjectOfType<Bin>();
    _payZones.clear();
    for (MoneyReceiver* zone : scene.FindObjectsOfType<MoneyReceiver>()) _payZones.emplace_back(zone);
    _deployZones.clear();
    for (CannonDeployZone* zone : scene.FindObjectsOfType<CannonDeployZone>()) _deployZones.emplace_back(zone);
    _routes.clear();
    for (Route* route : scene.FindObjectsOfType<Route>()) _routes.emplace_back(route);
    _slots.clear();
    for (TargetForEnemy* slot : scene.FindObjectsOfType<TargetForEnemy>()) _slots.emplace_back(slot);
    _routesRead = false;
    _moneyPool = scene.FindObjectOfType<MoneyPool>();
    // No child count equals -1, so ReadCoins can't mistake the new pool for the one already read.
    _poolChildren = -1;
    _coins.clear();
    _priceLabels.clear();
    // The labels live in the station's window, which is closed (inactive) while nobody stands on
    // the pad: they are looked for among its inactive children too.
    if (UpgradesPanel* station = _station.Get())
        for (const auto& [button, label] : kStationRows)
            for (Text* text : station->gameObject().GetComponentsInChildren<Text>(true))
                if (text->gameObject().name() == label) {
                    // The first label of that name wins; the break leaves only the search for this
                    // row, and the next row starts again from the first label.
                    _priceLabels.emplace_back(text, button);
                    break;
                }
}

// Replaces the button list and restarts the interval. The MyButton beside a button may be missing;
// its reference is then empty and Look goes by the Button alone.
void BotSight::FindComing(const Scene& scene) {
    _lastComingSearch = Time::time();
    // Windows and panels switch their buttons on and off: the list is made again now and then.
    _buttons.clear();
    for (Button* button : scene.FindObjectsOfType<Button>())
        _buttons.push_back({button, button->gameObject().GetComponent<MyButton>()});
}

// Every coin is one of the pool's children, switched on while it lies on the floor; the pool
// only ever adds children, so the list changes when their number does.
void BotSight::ReadCoins() {
    const MoneyPool* pool = _moneyPool.Get();
    if (!pool) {
        _coins.clear();
        return;
    }
    const int children = pool->transform().childCount();
    // A pool that grows from 12 children to 15 is read again; at 15 still, the list stands and the
    // search is saved.
    if (children == _poolChildren) return;
    _poolChildren = children;
    _coins.clear();
    // Inactive children are included, so a coin switched on later is already in the list. Look
    // leaves out those that are off.
    for (Money* coin : pool->gameObject().GetComponentsInChildren<Money>(true)) _coins.emplace_back(coin);
}

// Does no searching. Without a player the character's last place stays in the view.
void BotSight::Glance(BotView& view) const {
    view.time = Time::time();
    if (const Player* player = _player.Get()) view.character = player->transform().position();
}

// Lists refilled at each look are cleared first; routes and baseSlots are not, because they are
// filled only after FindFixed. With no player it returns half way: the lists filled further down
// stay empty, while single values such as the stack count and the wave keep what was last seen.
void BotSight::Look(const Scene& scene, BotView& view) {
    view.time = Time::time();
    view.coins.clear();
    view.shops.clear();
    view.cannons.clear();
    view.freeDeployZones.clear();
    view.enemies.clear();
    view.enemyIds.clear();
    view.cannonsCarried.clear();
    view.buttons.clear();
    view.prices.clear();
    view.arrow.reset();
    view.bin.reset();

    // While either is missing, this runs at each look, until the level has both.
    if (!_player || !_spawner) {
        FindFixed(scene);
        // Times far in the past make both timed searches due in this same look, so no button or
        // cannon of the previous level is kept.
        _lastComingSearch = -1e9;
        _lastCannonSearch = -1e9;
    }
    if (Time::time() - _lastComingSearch >= kComingSearchInterval) FindComing(scene);
    ReadCoins();
    const Player* player = _player.Get();
    // Only the character puts a cannon down or takes one up: the cannons in its stack change.
    int cannonsInStack = -1;
    if (player) {
        // An empty stack counts 0 and a missing player -1, so a player who appears with nothing in
        // hand also sets off a cannon search.
        cannonsInStack = 0;
        const FollowingStack& stack = player->Stack();
        for (int i = 0; i < stack.Count(); ++i)
            if (Resource* item = stack.Peek(i); item && Cannon::FromResource(item)) ++cannonsInStack;
    }
    // A count that falls from 1 to 0 means a cannon has left the stack, and the search runs at
    // once. The timed search catches changes that leave the number the same.
    if (cannonsInStack != _lastStackCount || Time::time() - _lastCannonSearch >= kComingSearchInterval) {
        _lastStackCount = cannonsInStack;
        _lastCannonSearch = Time::time();
        _cannons.clear();
        for (Cannon* cannon : scene.FindObjectsOfType<Cannon>()) _cannons.emplace_back(cannon);
    }
    if (const LevelManagerController* levels = _levels.Get())
        if (const LevelManagerBase* manager = levels->Current()) view.levelIndex = manager->currentLevelIndex();
    view.levelShown = player != nullptr;
    view.wallet = ResourceHandler::GetResourceCount(ResourceType::Money);
    if (const PlayerBase* base = _base.Get()) view.baseHitPoints = base->HitPoints();
    if (const SceneUI* ui = _ui.Get()) {
        view.victory = ui->VictoryWindow() && ui->VictoryWindow()->IsShown();
        view.loss = ui->LosingWindow() && ui->LosingWindow()->IsShown();
    }
    // Counts interactable buttons before the size and MyButton tests, so a button that merely
    // fails those does not count as a change.
    int active = 0;
    for (const Labelled& b : _buttons) {
        const Button* button = b.button.Get();
        if (!button || !button->IsInteractable()) continue;
        ++active;
        // A hidden action button keeps its object: it is off screen once shrunk to nothing.
        if (button->transform().localScale().x < 0.5f) continue;
        if (const MyButton* look = b.look.Get(); look && !look->IsInteractable()) continue;
        view.buttons.push_back(button->gameObject().name());
    }
    // A window's buttons come in with it: a change in their number means a search now, and
    // the next look sees them.
    if (active != _buttonCount) {
        _buttonCount = active;
        // Moves the last search back until the next one is due: at 100 s, a search made at 98 is
        // dated 97, and the next look finds 3 s gone by. With a delay above zero, min would keep a
        // search that is due sooner from being put off.
        _lastComingSearch =
            std::min(_lastComingSearch, Time::time() - kComingSearchInterval + kButtonChangeSearchDelay);
    }
    // Needs the button list above to be complete. It is set before the return below, so it is up
    // to date without a player too.
    view.tapToPlay = view.Shows("TapToPlayButton");
    if (!player) return;

    view.character = player->transform().position();
    if (const Bin* bin = _bin.Get(); bin && bin->gameObject().activeInHierarchy())
        view.bin = bin->transform().position();
    const FollowingStack& stack = player->Stack();
    view.stackCount = stack.Count();
    view.stackCapacity = stack.MaxCapacity();
    view.packsCarried = 0;
    for (int i = 0; i < stack.Count(); ++i) {
        Resource* item = stack.Peek(i);
        // An empty place in the stack is passed over, though stackCount still includes it.
        if (!item) continue;
        if (item->IsBulletPack()) ++view.packsCarried;
        if (Cannon* cannon = Cannon::FromResource(item)) view.cannonsCarried.push_back(cannon->CannonLevel());
    }

    if (const EnemySpawner* spawner = _spawner.Get()) {
        view.wave = spawner->WaveIndex();
        for (const Enemy* enemy : spawner->InWaveEnemies())
            if (enemy && !enemy->IsDead() && enemy->gameObject().activeInHierarchy()) {
                // Position and id are added together: the same index in both lists is the same
                // enemy.
                view.enemies.push_back(enemy->transform().position());
                view.enemyIds.push_back(enemy->TraceId());
            }
    }
    // Waypoints stay put for the level.
    if (!_routesRead) {
        _routesRead = true;
        // One entry for each route found, left empty if the route is gone, so the indices keep
        // matching _routes. Base slots that are gone are skipped instead.
        view.routes.assign(_routes.size(), {});
        for (size_t i = 0; i < _routes.size(); ++i)
            if (const Route* route = _routes[i].Get()) route->GetAllWpPositions(view.routes[i]);
        view.baseSlots.clear();
        for (const Ref<TargetForEnemy>& ref : _slots)
            if (const TargetForEnemy* slot = ref.Get()) view.baseSlots.push_back(slot->FollowTarget());
    }

    // The list holds the pool's idle coins as well, and a collected coin may still be active, so
    // both are tested at each look.
    for (const Ref<Money>& ref : _coins)
        if (const Money* coin = ref.Get(); coin && coin->gameObject().activeInHierarchy() && !coin->IsCollected())
            view.coins.push_back(coin->transform().position());

    for (const Ref<Cannon>& ref : _cannons) {
        const Cannon* cannon = ref.Get();
        // The list may be seconds old, so a cannon picked up or switched off since the search is
        // dropped here.
        if (!cannon || !cannon->IsDeployed() || !cannon->gameObject().activeInHierarchy()) continue;
        BotView::DeployedCannon seen;
        seen.position = cannon->transform().position();
        seen.level = cannon->CannonLevel();
        seen.bullets = cannon->CurrentBulletsCount();
        if (const CannonSettings* settings = cannon->Settings()) {
            // At least 1, so that a share of the full load can be worked out without dividing by
            // zero.
            seen.fullLoad = std::max(1, settings->BulletsCount);
            seen.range = settings->Radius;
        }
        view.cannons.push_back(seen);
    }

    // Must follow the cannon loop, since a pad is judged free by the cannons in the view. One
    // deployed 1.4 m away takes the pad; at exactly 1.5 m the pad is still free.
    for (const Ref<CannonDeployZone>& ref : _deployZones) {
        const CannonDeployZone* zone = ref.Get();
        if (!zone || !zone->gameObject().activeInHierarchy()) continue;
        const Vec3 at = zone->transform().position();
        const bool taken = std::any_of(view.cannons.begin(), view.cannons.end(),
                                       [&](const auto& c) { return FlatDistance(c.position, at) < kTakenPadDistance; });
        if (!taken) view.freeDeployZones.push_back(at);
    }

    for (const Ref<MoneyReceiver>& ref : _payZones) {
        const MoneyReceiver* zone = ref.Get();
        if (!zone) continue;
        const Machine* machine = zone->GetMachine();
        // Pay zones without a machine are left out, so an index into shops is not an index into
        // _payZones.
        if (!machine) continue;
        BotView::Shop shop;
        shop.payZone = zone->transform().position();
        const Transform* marker = machine->transform().Find("PickupMarker");
        // Without a marker among its children, the machine's own position serves as the place to
        // collect from.
        shop.pickup = marker ? marker->position() : machine->transform().position();
        // The component tells machines that make cannons from the others.
        shop.makesCannons = machine->gameObject().GetComponent<CannonMachineView>() != nullptr;
        shop.open = zone->IsOpen();
        shop.cost = zone->Cost();
        shop.hasItems = !machine->IsEmpty();
        shop.full = machine->IsFull();
        view.shops.push_back(shop);
    }

    if (const UpgradesPanel* station = _station.Get()) {
        view.stationOpen = station->IsOpenForVisits();
        view.station = station->transform().position();
        view.stationWindow = station->IsWindowOpen();
        for (const auto& [label, button] : _priceLabels) {
            const Text* text = label.Get();
            if (!text) continue;
            const std::string& shown = text->text();
            // Digits only: "120" gives 120, while an empty label or a word gives -1. The test is
            // needed because atoi turns a word into 0, which would read as a free upgrade.
            const bool number = !shown.empty() && shown.find_first_not_of("0123456789") == std::string::npos;
            view.prices.emplace_back(button, number ? std::atoi(shown.c_str()) : -1);
        }
    }

    // Set only while the arrow bobs; otherwise the reset at the start of the look leaves it empty.
    if (const PointArrow* arrow = _arrow.Get(); arrow && arrow->IsBobbing() && arrow->Arrow())
        view.arrow = arrow->Arrow()->position();
}

}  // namespace sf
