// Canvases switched on for the first time in play (pooled health bars all showing at once)
// find room in the list of enabled canvases: it was made when they were.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "support/AllocationCounter.h"

namespace sf {
namespace {

TEST(CanvasRoomTest, ParkedCanvasesShowingTogetherForTheFirstTimeAllocateNothing) {
    Scene scene;
    const size_t before = Canvas::enabledCanvases().size();
    std::vector<GameObject*> parked;
    for (int i = 0; i < 400; ++i) {
        GameObject* go = scene.CreateObject("bar");
        go->AddComponent<Canvas>();
        go->SetActive(false);
        parked.push_back(go);
    }
    int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (GameObject* go : parked) go->SetActive(true);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(Canvas::enabledCanvases().size(), before + 400);
}

}  // namespace
}  // namespace sf
