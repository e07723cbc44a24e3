// The scene's navigation: the baked mesh and the DetourCrowd crowd its agents walk in. The
// navigation pass (after tweens, before LateUpdate) advances the crowd by the frame time and
// writes every agent's position to its transform. Headless runs with a fixed frame time are
// deterministic.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace sf {

class NavAgent;

class NavMeshSystem : public ISceneSystem {
public:
    explicit NavMeshSystem(Scene& scene);
    ~NavMeshSystem() override;

    int maxAgents = 512;       ///< crowd capacity, read when a mesh is installed
    float maxAgentRadius = 2;  ///< metres, the largest agent radius the crowd serves

    /// Bakes a mesh and installs it. False (and the old mesh is kept) when baking fails.
    bool Bake(const NavMeshFloor& floor, std::span<const NavMeshObstacle> obstacles,
              const NavMeshBuildSettings& settings = {});
    /// Replaces the mesh (nullptr removes it). Enabled agents join the new crowd where they
    /// stand and ask again for their destinations.
    void SetNavMesh(std::unique_ptr<NavMesh> mesh);
    const NavMesh* navMesh() const { return _mesh.get(); }
    /// Agents in the crowd.
    int agentCount() const;

    void OnNavigate(float dt) override;

private:
    friend class NavAgent;
    struct CrowdFree {
        void operator()(dtCrowd* c) const;
    };

    void AgentEnabled(NavAgent& a);
    void AgentDisabled(NavAgent& a);
    void Join(NavAgent& a);
    void Leave(NavAgent& a);
    bool Request(NavAgent& a);
    void Halt(NavAgent& a);
    void PushParams(NavAgent& a);
    void SetAvoiding(NavAgent& a, bool avoiding);
    float Remaining(const NavAgent& a) const;
    Vec3 Velocity(const NavAgent& a) const;
    bool Pending(const NavAgent& a) const;
    bool Following(const NavAgent& a) const;
    bool OnMesh(const NavAgent& a) const;

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<dtCrowd, CrowdFree> _crowd;
    std::vector<NavAgent*> _agents;  ///< enabled agents, in the crowd or waiting for a mesh
    bool _reportedFull = false;
};

}  // namespace sf
