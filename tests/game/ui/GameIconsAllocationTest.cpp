// Drawing the game's icons every frame allocates nothing (a file of its own: it replaces the
// global allocator to count).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/ui/GameIcons.h"
#include "tests/engine/ui/UiTestKit.h"

// Counts heap allocations while a test asks for it.
namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sf::test {
namespace {

using uitest::UiScene;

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
    g_allocations = 0;
    g_counting = true;
    for (int k = 0; k < 10; ++k) {
        ui.scene.Frame(1.0f / 60);
        CollectUi(ui.scene, list);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(list.indices.size(), std::size(GameIcons::kAll) * 6);
}

}  // namespace
}  // namespace sf::test
