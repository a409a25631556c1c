#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshAgent;

// The navigation mesh of the active scene and the agents walking on it. A scene gets its
// mesh from "scenes/NAME.navmesh" when that file is newer than the scene file, otherwise it is
// baked from the scene's static colliders (not triggers, not on a body, not on an agent, not
// on the layer "ignoreNavMesh") before the scene's first frame. A scene whose settings say
// "navigation": false (or {"enabled": false}) has none. Agents move in update, after the
// components' update.
class NavSystem : public System {
  public:
    NavSystem();
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    static NavSystem* active();

    int order() const override { return -30; }
    void preUpdate() override;
    void update() override;
    void onSceneActivated(Scene& scene) override;
    void onSceneUnloaded(Scene& scene) override;

    // The mesh in force (a pending scene is prepared first), or null.
    NavMesh* navMesh();
    void setNavMesh(std::unique_ptr<NavMesh> mesh);
    // Bakes from the static colliders of one scene, or of every loaded scene when null.
    bool bake(const NavBakeSettings& settings, Scene* scene = nullptr);
    static NavGeometry collectGeometry(Scene* scene);
    static std::filesystem::path bakedFile(const std::string& sceneName);
    // Changes whenever the mesh is replaced, so agents know to find their place again.
    std::uint64_t generation() const { return generation_; }

    void add(NavMeshAgent& a);
    void remove(NavMeshAgent& a);

  private:
    void prepare(Scene& scene);

    std::unique_ptr<NavMesh> mesh_;
    Scene* meshScene_ = nullptr;
    Scene* pending_ = nullptr;
    std::vector<NavMeshAgent*> agents_;
    std::uint64_t generation_ = 1;
};

}  // namespace eng
