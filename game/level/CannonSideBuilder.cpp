/*
 * Creates the cannon-related objects under the level root and the canvas and returns pointers to
 * them in a CannonSide. Build goes through the deploy zones, the bullet pool, the bubble pool and
 * the buttons in turn, giving each pool its source and size right after adding it. Ladder stands
 * apart: it lists cannon settings and creates nothing.
 */
#include "game/level/CannonSideBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/cannons/BubbleTemplates.h"
#include "game/cannons/BubblesPool.h"
#include "game/cannons/BulletPool.h"
#include "game/cannons/BulletTemplates.h"
#include "game/cannons/BulletsListHolder.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/cannons/CannonTemplates.h"
#include "game/cannons/DeployZoneTemplate.h"
#include "game/content/ContentDatabase.h"
#include "game/player/Player.h"

namespace sf {

// The pointers lead into the content's own entries, so the content must outlive the list and its
// cannon entries must stay in place meanwhile.
std::vector<const CannonSettings*> CannonSideBuilder::Ladder(const ContentDatabase& content) {
    std::vector<const CannonSettings*> ladder;
    for (const auto& entry : content.cannons.entries()) ladder.push_back(&entry.value);
    return ladder;
}

CannonSide CannonSideBuilder::Build(GameObject& levelRoot, const LevelData& level, const ContentDatabase& content,
                                    GameObject& canvas, Player* player) {
    Scene& scene = levelRoot.scene();
    CannonSide side;

    int index = 0;
    for (const LevelData::DeployZone& data : level.deployZones) {
        // Names follow the position in the file: three zones become DeployZone0, DeployZone1 and
        // DeployZone2, and side.deployZones keeps the same order.
        GameObject* zone =
            scene.Instantiate(DeployZoneTemplate::Make(data, "DeployZone" + std::to_string(index++)), &levelRoot);
        side.deployZones.push_back(zone->GetComponent<CannonDeployZone>());
    }

    // The list lives on the pool's object, as long as the pool that reads it.
    GameObject* poolObj = scene.CreateObject("BulletPool", &levelRoot);
    auto* bullets = poolObj->AddComponent<BulletsListHolder>();
    bullets->List().id = "bullets";
    BulletTemplates::Fill(bullets->List(), content.bulletLooks);
    side.bulletPool = poolObj->AddComponent<BulletPool>();
    side.bulletPool->SetBulletsList(&bullets->List());
    side.bulletPool->SetAmountInPool(level.bulletPool);

    // The bubbles sit under the buttons on the canvas: they are made into a layer of their own
    // that comes before them.
    GameObject* layer = scene.CreateObject("BulletCountBubbles", &canvas);
    RectTransform::Of(*layer).Stretch();
    // The pool itself hangs under the level root; only its bubbles are directed to the canvas
    // layer, through SetParent below.
    side.bubblesPool = scene.CreateObject("BubblesPool", &levelRoot)->AddComponent<BubblesPool>();
    side.bubblesPool->SetTemplate(BubbleTemplates::BulletCount(CannonTemplates::kBubbleOffset));
    side.bubblesPool->SetAmountInPool(kBubblesInPool);
    side.bubblesPool->SetParent(layer);

    side.buttons = ActionButtonsTemplate::Build(canvas);
    // Without a character the buttons are still built and returned, just not handed over.
    if (player) {
        player->SetDropButton(side.buttons.drop);
        player->SetMergeButton(side.buttons.merge);
        player->SetPickUpButton(side.buttons.pickUp);
    }
    return side;
}

}  // namespace sf
