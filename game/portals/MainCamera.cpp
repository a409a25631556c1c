#include "game/portals/MainCamera.h"

#include "engine/render/Camera.h"
#include "game/portals/Portal.h"

namespace gh {

void MainCamera::onPreCull(eng::Camera& camera) {
    if (&camera.gameObject() != &gameObject()) return;
    // The scene lists the portals; without a list every portal there is takes part.
    std::vector<eng::Ref<Portal>> all;
    if (portals.empty())
        for (Portal* p : Portal::allPortals()) all.emplace_back(p);
    const auto& portals = this->portals.empty() ? all : this->portals;
    for (const auto& p : portals)
        if (Portal* portal = p.get()) portal->PrePortalRender();
    for (const auto& p : portals)
        if (Portal* portal = p.get()) portal->Render();
    for (const auto& p : portals)
        if (Portal* portal = p.get()) portal->PostPortalRender();
}

}  // namespace gh
