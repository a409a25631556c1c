/*
 * Keeps a sphere's local center and radius, read inline but changed through the setters; the
 * overrides present that sphere as a center, as triangles and as a Bullet shape.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);

    Vec3 localCenter() const override { return center_; }
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

  private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace eng
