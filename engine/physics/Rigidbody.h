#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;
class btMotionState;

namespace eng {

class Collider;
class PhysicsSystem;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body made of the colliders on its object and its children. Dynamic bodies are
// moved by the physics step and write their pose back to the transform; kinematic ones follow
// their transform. Setting the transform (or position/rotation here) between steps moves the
// body there and keeps its velocity.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool f);
    // Contact friction of the body (Bullet multiplies it with the other side's). A body that is
    // driven by setting its velocity (the hero) takes 0, so it moves at exactly that speed.
    float friction() const { return friction_; }
    void setFriction(float f);

    // World axes.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);
    void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);

    // Bodies never sleep here (the game has only a few); kept for code written that way.
    void wakeUp();
    const std::vector<Collider*>& colliders() const { return solids_; }

  private:
    friend class PhysicsSystem;
    // Puts the settings into the Bullet body (while it is out of the world).
    void applyProperties(const Vec3& worldGravity);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    float friction_ = 0.5f;
    Vec3 velocity_{0.0f}, angularVelocity_{0.0f};  // kept while not in the world

    PhysicsSystem* system_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btMotionState> motion_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;     // parts of the compound shape, by child index
    std::vector<Collider*> followers_;  // triggers carried along
    std::uint64_t seenChange_ = ~0ull;
    int seenLayer_ = -1;
    Vec3 stepStartVelocity_{0.0f};
    bool registered_ = false;
    bool needsRebuild_ = false;
    bool inWorld_ = false;
};

}  // namespace eng
