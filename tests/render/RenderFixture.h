/*
 * Sets up small worlds for render tests and records the draw requests that reach the device. A
 * world owns the render system, which owns the recording device, and the device writes into a pass
 * list kept beside the world. Tests add cameras, boxes and lights, run a frame and read the list
 * back by material name.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace test {

// A device that keeps what it was asked to draw.
class RecordingDevice : public eng::RenderDevice {
  public:
    struct Pass {
        eng::RenderPass pass;
        std::vector<eng::DrawItem> items;
    };
    // Not owned. The list lives outside because the device itself is handed over to the render
    // system.
    std::vector<Pass>* passes;
    int uiDraws = 0;
    explicit RecordingDevice(std::vector<Pass>* out) : passes(out) {}
    void drawPass(const eng::RenderPass& p, const std::vector<eng::DrawItem>& items) override {
        passes->push_back({p, items});
    }
    void drawUi(const eng::UiDrawList&, int, int) override { ++uiDraws; }
};

struct RenderWorld {
    // Declared before the world and so destroyed after it, which keeps the device's pointer valid
    // while the world shuts down. Passes pile up over several frames, as nothing here clears them.
    std::vector<RecordingDevice::Pass> passes;
    eng::World world;
    eng::RenderSystem* rs;
    RenderWorld() {
        rs = &world.addSystem<eng::RenderSystem>(std::make_unique<RecordingDevice>(&passes));
    }
    eng::Camera* camera(const std::string& name, eng::Vec3 pos = {0, 0, 0}, float depth = 0) {
        auto* go = world.createGameObject(name);
        go->transform().setPosition(pos);
        auto* c = go->addComponent<eng::Camera>();
        c->depth = depth;
        return c;
    }
    eng::MeshRenderer* box(const std::string& name, eng::Vec3 pos, bool transparent = false) {
        auto* go = world.createGameObject(name);
        go->transform().setPosition(pos);
        auto* r = go->addComponent<eng::MeshRenderer>();
        r->setMesh(eng::Mesh::builtin("box"));
        // Each box gets a material of its own, named after the box, so that drawnNames can tell
        // which box was drawn.
        auto m = std::make_shared<eng::Material>();
        m->name = name;
        m->transparent = transparent;
        r->setSharedMaterial(m);
        return r;
    }
    eng::Light* light(eng::Light::Type type, eng::Vec3 pos, float intensity = 1, float range = 10) {
        auto* go = world.createGameObject("light");
        go->transform().setPosition(pos);
        auto* l = go->addComponent<eng::Light>();
        l->type = type;
        l->intensity = intensity;
        l->range = range;
        return l;
    }
    void frame() { world.frame(1.0 / 60.0); }
    std::vector<std::string> drawnNames(std::size_t pass) const {
        std::vector<std::string> out;
        // A pass index out of range throws std::out_of_range.
        for (const auto& it : passes.at(pass).items) out.push_back(it.material->name);
        return out;
    }
};

}  // namespace test
