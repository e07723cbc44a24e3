// Drawing the game's icons every frame allocates nothing.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/ui/GameIcons.h"
#include "support/AllocationCounter.h"
#include "tests/engine/ui/UiTestKit.h"

namespace sf::test {
namespace {

using uitest::UiScene;

// Lays out one partly filled image per icon, alternating radial and vertical fills, then counts
// the allocations of ten frames collected into a draw list that has already grown to size.
TEST(GameIconsTest, SteadyFramesOfIconsAllocateNothing) {
    UiScene ui;
    int i = 0;
    for (GameIcon icon : GameIcons::kAll) {
        Image* image = ui.Box("Icon", {static_cast<float>(i * 90), 100}, {80, 80});
        GameIcons::Apply(*image, icon);
        image->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Vertical;
        image->SetFillAmount(0.7f);
        ++i;
    }
    ui.scene.Frame(1.0f / 60);
    UiDrawList list;
    CollectUi(ui.scene, list);  // warm-up: vector capacity
    CollectUi(ui.scene, list);
    int64_t allocations = 0;
    {
        AllocationScope scope;
        for (int k = 0; k < 10; ++k) {
            ui.scene.Frame(1.0f / 60);
            CollectUi(ui.scene, list);
        }
        // Read while the scope is still open and checked after it closes, so the test macros' own
        // allocations stay out of the count.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(list.indices.size(), std::size(GameIcons::kAll) * 6);
}

}  // namespace
}  // namespace sf::test
