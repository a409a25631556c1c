/*
 * Holds the navigation mesh in force and steps the registered agents over it. Activating a scene
 * only notes it in pending_; the first navMesh() call after that, from a frame update or from an
 * agent, runs prepare(), which loads the baked file or falls back to bake() on the triangles and
 * links from collectGeometry(). Wherever the mesh is replaced or dropped, generation_ goes up, and
 * update() passes it to the agents so that they discard polygons of the old mesh. meshScene_ names
 * the scene whose unloading takes the mesh with it.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/content/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {
// Built on first use, so it is there however early a system is constructed. The newest system is
// at the back, and active() returns that one.
std::vector<NavSystem*>& liveSystems() {
    static std::vector<NavSystem*> v;
    return v;
}

// Navigation is on unless it is switched off with a real boolean: `false` or {"enabled": false}
// turns it off, while {"enabled": 0} leaves it on.
bool wanted(const nlohmann::json& settings) {
    if (!settings.contains("navigation")) return true;
    const auto& n = settings["navigation"];
    if (n.is_boolean()) return n.get<bool>();
    return !(n.is_object() && n.contains("enabled") && n["enabled"].is_boolean() &&
             !n["enabled"].get<bool>());
}
}  // namespace

NavSystem::NavSystem() {
    liveSystems().push_back(this);
}

NavSystem::~NavSystem() {
    std::erase(liveSystems(), this);
    // Agents may outlive the system; with both members cleared they neither call remove() nor ask
    // for a mesh.
    for (NavMeshAgent* a : agents_) {
        a->registered_ = false;
        a->system_ = nullptr;
    }
}

NavSystem* NavSystem::active() {
    return liveSystems().empty() ? nullptr : liveSystems().back();
}

void NavSystem::add(NavMeshAgent& a) {
    // Makes a second call harmless; the agent would otherwise be listed, and stepped, twice.
    if (a.registered_) return;
    a.registered_ = true;
    a.system_ = this;
    // The list stays sorted by creation order, which this search relies on, so the stepping order
    // does not depend on who was enabled first. Into orders 1, 4, 7 an agent with 5 goes before 7.
    auto it = std::lower_bound(agents_.begin(), agents_.end(), &a, [](auto* x, auto* y) {
        return x->creationOrder() < y->creationOrder();
    });
    agents_.insert(it, &a);
}

void NavSystem::remove(NavMeshAgent& a) {
    if (!a.registered_) return;
    // system_ is kept, so a disabled agent can still reach the mesh and register again.
    a.registered_ = false;
    std::erase(agents_, &a);
}

void NavSystem::onSceneActivated(Scene& scene) {
    // Its objects are not awake yet; the mesh is made before the scene's first frame.
    pending_ = &scene;
}

void NavSystem::onSceneUnloaded(Scene& scene) {
    if (pending_ == &scene) pending_ = nullptr;
    // A mesh from setNavMesh() or from a bake of the whole world has no scene here and survives
    // the unloading.
    if (meshScene_ == &scene) {
        mesh_.reset();
        meshScene_ = nullptr;
        ++generation_;
    }
}

void NavSystem::preUpdate() {
    if (pending_) navMesh();
}

NavMesh* NavSystem::navMesh() {
    if (Scene* s = pending_) {
        // Cleared before the work, so each activation gets one attempt, even if no mesh comes of
        // it.
        pending_ = nullptr;
        prepare(*s);
    }
    return mesh_.get();
}

void NavSystem::setNavMesh(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    meshScene_ = nullptr;
    ++generation_;
}

std::filesystem::path NavSystem::bakedFile(const std::string& sceneName) {
    return ContentPaths::scenes() / (sceneName + ".navmesh");
}

void NavSystem::prepare(Scene& scene) {
    // The old mesh goes first, so a scene without navigation does not inherit it.
    mesh_.reset();
    meshScene_ = nullptr;
    ++generation_;
    if (!wanted(scene.settings)) return;
    // The defaults hold when the settings have no navigation object; errors in one are logged and
    // do not stop the bake.
    NavBakeSettings settings;
    if (scene.settings.contains("navigation") && scene.settings["navigation"].is_object()) {
        std::vector<std::string> errors;
        settings.read(scene.settings["navigation"], errors);
        for (const auto& e : errors)
            log::error("{}.json: settings, 'navigation': {}", scene.name(), e);
    }
    std::error_code ec;
    const auto baked = bakedFile(scene.name());
    const auto source = ContentPaths::scenes() / (scene.name() + ".json");
    if (ContentPaths::isSafeName(scene.name()) && std::filesystem::is_regular_file(baked, ec)) {
        const auto bakedTime = std::filesystem::last_write_time(baked, ec);
        const auto sourceTime = std::filesystem::last_write_time(source, ec);
        // Equal times count as up to date. If the scene file's time cannot be read, `ec` is set
        // and the mesh is baked.
        if (!ec && bakedTime >= sourceTime) {
            std::string error;
            if (auto m = NavMesh::load(baked, error)) {
                mesh_ = std::move(m);
                meshScene_ = &scene;
                return;
            }
            log::warn("{}; baking the scene's navigation instead", error);
        }
    }
    // Reached when the baked file is absent, older than the scene or fails to load.
    bake(settings, &scene);
}

bool NavSystem::bake(const NavBakeSettings& settings, Scene* scene) {
    const NavGeometry g = collectGeometry(scene);
    // Raised before the early returns, because the old mesh is gone even when the bake yields
    // nothing.
    ++generation_;
    mesh_.reset();
    meshScene_ = nullptr;
    if (g.indices.empty()) return false;  // nothing to walk on, nothing to say
    std::string error;
    mesh_ = NavMesh::bake(g, settings, error);
    if (!mesh_) {
        log::warn("{}: no navigation mesh: {}", scene ? scene->name() : std::string("world"),
                  error);
        return false;
    }
    meshScene_ = scene;
    return true;
}

NavGeometry NavSystem::collectGeometry(Scene* scene) {
    NavGeometry g;
    if (!World::exists()) return g;
    // A negative index switches the layer test below off.
    const int ignore = Layers::nameToLayer("ignoreNavMesh");
    for (GameObject* go : World::current().objects()) {
        if (scene && go->scene() != scene) continue;
        if (!go->activeInHierarchy() || go->isDestroying()) continue;
        if (ignore >= 0 && go->layer == ignore) continue;
        // Links are taken before the colliders are looked at, so an object without any can carry
        // one. The radius is half the width: 1.0 gives 0.5.
        if (const auto* l = go->getComponent<NavMeshLink>(); l && l->enabled())
            if (const Transform* end = l->endPoint.get())
                g.links.push_back(
                    {go->transform().position(), end->position(), l->width / 2, l->bidirectional});
        // Whether at least one collider counts as static ground. The agent test after it looks up
        // the parents too, so colliders on an agent's child objects are left out.
        bool any = false;
        for (Collider* c : go->getComponents<Collider>())
            any = any || (c->inPhysics() && !c->isTrigger() && !c->attachedRigidbody());
        // Walkers are not ground.
        if (!any || go->getComponentInParent<NavMeshAgent>()) continue;
        // Tested again one by one, since an object may have a trigger beside a solid collider.
        for (Collider* c : go->getComponents<Collider>())
            if (c->inPhysics() && !c->isTrigger() && !c->attachedRigidbody())
                c->appendTriangles(g.vertices, g.indices);
    }
    return g;
}

void NavSystem::update() {
    NavMesh* m = navMesh();
    if (!m || agents_.empty()) return;
    const float dt = World::exists() ? World::current().clock().deltaTime : 0.0f;
    // A handler may switch agents off while they move; walk a copy.
    std::vector<Ref<NavMeshAgent>> list(agents_.begin(), agents_.end());
    // An agent destroyed, removed or disabled earlier in this pass is skipped.
    for (auto& r : list)
        if (NavMeshAgent* a = r.get(); a && a->registered_ && a->isActiveAndEnabled())
            a->step(*m, generation_, dt);
}

}  // namespace eng
