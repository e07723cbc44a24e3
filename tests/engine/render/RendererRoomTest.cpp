// Renderers switched on for the first time in play (a pooled crowd larger than any before)
// find room in the render system's list: it was made when they were.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/AllocationCounter.h"

namespace sf {
namespace {

TEST(RendererRoomTest, ThePooledRenderersComingOutTogetherForTheFirstTimeAllocateNothing) {
    Scene scene;
    std::vector<GameObject*> parked;
    for (int i = 0; i < 600; ++i) {
        GameObject* go = scene.CreateObject("part");
        go->AddComponent<MeshRenderer>();
        go->SetActive(false);
        parked.push_back(go);
    }
    // A few come and go first, leaving holes, as a pool in use does.
    for (int i = 0; i < 40; ++i) parked[static_cast<size_t>(i)]->SetActive(true);
    for (int i = 0; i < 40; i += 2) parked[static_cast<size_t>(i)]->SetActive(false);
    int64_t allocations = 0;
    {
        test::AllocationScope scope;
        for (GameObject* go : parked) go->SetActive(true);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(scene.GetSystem<RenderSystem>()->rendererCount(), 600);
}

}  // namespace
}  // namespace sf
