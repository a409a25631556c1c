#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Material;
class Transform;
}  // namespace eng

namespace gh {

// Anything that can pass a portal. While it stands in a portal's threshold a copy of its
// visible body is drawn at the far side, and both are cut at the portal planes so that no
// part shows on the wrong side.
class PortalTraveller : public eng::Component {
  public:
    eng::Ref<eng::GameObject> graphicsObject;
    eng::Ref<eng::GameObject> graphicsClone;
    eng::Vec3 previousOffsetFromPortal{0.0f};
    // Index-aligned: material i of the copy is the copy of the body's material i.
    std::vector<std::shared_ptr<eng::Material>> originalMaterials;
    std::vector<std::shared_ptr<eng::Material>> cloneMaterials;
    // Set when a journey put it down exactly on the far plane: the side it was heading for.
    int arrivalSide = 0;

    ~PortalTraveller() override;
    bool wantsFrameCalls() const override { return false; }

    virtual void Teleport(eng::Transform* fromPortal, eng::Transform* toPortal,
                          const eng::Vec3& pos, const eng::Quat& rot);
    virtual void EnterPortalThreshold();
    virtual void ExitPortalThreshold();
    void SetSliceOffsetDst(float dst, bool clone);

    // The cut of the body or of the copy, on every material.
    void setSlice(bool clone, const eng::Vec3& centre, const eng::Vec3& normal, float offset);

  private:
    static std::vector<std::shared_ptr<eng::Material>> collectMaterials(eng::GameObject& go);
};

}  // namespace gh
