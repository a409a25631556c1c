#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

namespace gh {

// The spider: its animation events, and the frozen look the freezing ball gives it.
class PaukScript : public eng::Component {
  public:
    eng::Ref<eng::MeshRenderer> PaukRenderer;
    std::shared_ptr<eng::Material> paukMaterialLed;

    bool wantsFrameCalls() const override { return false; }
    void endAtakaAnim();
    void endUbegaetAnim();
    void onCollisionEnter(const eng::Collision& c) override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    void hit(const eng::GameObject& other);
    void setIntPar(int v);
};

}  // namespace gh
