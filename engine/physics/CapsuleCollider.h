#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A capsule along one local axis; `height` is the full length, caps included.
class CapsuleCollider : public Collider {
  public:
    const Vec3& center() const { return center_; }
    void setCenter(Vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }  // 0 X, 1 Y, 2 Z
    void setDirection(int d);

    Vec3 localCenter() const override { return center_; }
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

  private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
