#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraCallbacks.h"

namespace gh {

class Portal;

// On the player's camera: before it culls, every portal renders its view (all prepare, all
// render, all finish), so the picture the player sees shows this frame's views.
class MainCamera : public eng::Component, public eng::CameraCallbacks {
  public:
    std::vector<eng::Ref<Portal>> portals;
    bool wantsFrameCalls() const override { return false; }
    void onPreCull(eng::Camera& camera) override;
};

}  // namespace gh
