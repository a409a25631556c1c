#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/IOutline.h"

namespace eng {
class MeshRenderer;
class Shader;
}  // namespace eng

namespace gh {

// Lights up its object while the crosshair rests on the touch target that owns it: the
// location manager's outline shader and emission colour replace the object's own look, which
// comes back when the aim leaves.
class MyOutLine : public eng::Component, public IOutline {
  public:
    bool wantsFrameCalls() const override { return false; }
    void start() override;

    void startOutlene() override;
    void endOutLine() override;
    bool isOn() const { return on_; }

  private:
    bool remember();

    eng::Ref<eng::MeshRenderer> renderer_;
    std::shared_ptr<const eng::Shader> shader_;
    bool hadEmission_ = false;
    eng::Color emission_{0.0f};
    bool remembered_ = false;
    bool on_ = false;
};

}  // namespace gh
