#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class PhysicsSystem;
class Rigidbody;

// Base of the collider shapes. A collider on an object with a Rigidbody (on the object or an
// ancestor) moves with that body; one without is static level geometry (it may still be moved
// by setting its transform). A trigger reports enter and exit instead of blocking; trigger and
// collision events need a body on at least one side. Disabling the component takes it out.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);

    // The registered body this collider belongs to, or null for static geometry.
    Rigidbody* attachedRigidbody() const { return body_; }
    // In the physics world (enabled on an active object).
    bool inPhysics() const { return registered_; }

    // Casts against this collider only.
    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The collider's surface as world-space triangles, wound so that (b-a)x(c-a) points out
    // (used to bake navigation).
    virtual void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

    // Where the shape's own frame sits in the object's local space.
    virtual Vec3 localCenter() const { return Vec3{0.0f}; }

  protected:
    // The Bullet shape at the given absolute scale, around the shape's own frame.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) = 0;
    // Static-only shapes (triangle meshes) cannot ride a moving body.
    virtual bool canMove() const { return true; }
    // A size or centre changed: rebuild now, so the next query sees it.
    void shapeChanged();

  private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    bool isTrigger_ = false;
    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object when not part of a body's shape
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;  // index in the body's compound shape
    Vec3 builtScale_{0.0f};
    std::uint64_t seenChange_ = ~0ull;
    int seenLayer_ = -1;
    bool registered_ = false;
    bool shapeStale_ = true;
    bool toldStatic_ = false;
};

}  // namespace eng
