#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Position, rotation and scale in a hierarchy. Every game object has exactly one.
class Transform final : public Component {
  public:
    ~Transform() override;
    bool wantsFrameCalls() const override { return false; }

    // Local (relative to the parent)
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }

    // World
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const;

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Rotates by Euler degrees in local space.
    void rotate(const Vec3& eulerDegrees);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

    // Hierarchy
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name or by a "a/b/c" path of names.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform* ancestor) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t i);

    // Bumped whenever this transform or an ancestor changes; lets systems notice edits.
    std::uint64_t changeCount() const { return changeCount_; }

    // Lets a system that files objects by where they are (the renderer's room lists) hear of
    // moves without checking every object every frame: a watched transform is queued once when
    // it or an ancestor changes, and stays queued until the queue is taken.
    void watchMoves() { watched_ = true; }
    // Swaps the queue into `out` (emptied first, so both keep their room).
    static void takeMoved(std::vector<Transform*>& out);

  private:
    void markDirty();
    void detachFromParent();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 localToWorld_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t changeCount_ = 0;
    bool watched_ = false;
    std::uint32_t movedSlot_ = 0;  // 1 + place in the moved queue; 0: not queued

    friend class GameObject;
    friend class World;
};

}  // namespace eng

#include "engine/core/GameObjectImpl.h"
