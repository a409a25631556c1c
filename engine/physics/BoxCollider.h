/*
 * Holds the centre and size of a box and supplies the shape and triangles that Collider asks of
 * its subclasses.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 c);
    const Vec3& size() const { return size_; }
    void setSize(Vec3 s);

    // Collider::raycast() places the shape in the world by this point.
    Vec3 localCenter() const override { return center_; }
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

  private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace eng
