/*
 * Stores each pose relative to the parent and derives world values on demand. Setters write the
 * local fields and call markDirty, which invalidates the cached matrix of the whole subtree;
 * localToWorldMatrix rebuilds it at the next read, parents first. World-space setters convert
 * through the parent and end in the local ones. Watched transforms also enter a shared queue when
 * they change, which takeMoved hands over and empties.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace eng {

namespace {
std::vector<Transform*>& movedQueue() {
    static std::vector<Transform*> q;
    return q;
}
}  // namespace

// movedSlot_ is the queue position plus one, with 0 for not queued. The last entry fills the gap,
// so removal needs no search: in [A, B, C], destroying B moves C to slot 2 and leaves [A, C].
Transform::~Transform() {
    if (!movedSlot_) return;
    auto& q = movedQueue();
    Transform* last = q.back();
    q[movedSlot_ - 1] = last;
    last->movedSlot_ = movedSlot_;
    q.pop_back();
}

void Transform::takeMoved(std::vector<Transform*>& out) {
    out.clear();
    // The queue takes over the caller's cleared buffer, so passing the same vector each time
    // reuses its memory.
    out.swap(movedQueue());
    // Lets the next change queue them again. From here on the destructor no longer removes them
    // from out, so the list must be used before any of them is destroyed.
    for (Transform* t : out) t->movedSlot_ = 0;
}

void Transform::markDirty() {
    // Children inherit the change; stop at subtrees already dirty only when counters agree
    // would be fragile, so walk the whole subtree (hierarchies are shallow).
    dirty_ = true;
    ++changeCount_;
    // A transform is queued once, however often it changes before the next takeMoved.
    if (watched_ && !movedSlot_) {
        movedQueue().push_back(this);
        movedSlot_ = static_cast<std::uint32_t>(movedQueue().size());
    }
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. Under an unrotated parent at x =
        // 10 with scale 2, a local x of 1 ends up at 10 + 2 * 1 = 12.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    // Multiplied up the chain instead of being read from the matrix, which has scale mixed in.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    // A plain product per axis that ignores rotation. Under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about Z still reports (2, 1, 1), though its own X axis is not stretched.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setRotation(q);
    setPosition(p);
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
    // Only rotation is undone, so the length of d is kept whatever the scale.
    return glm::inverse(rotation()) * d;
}

void Transform::rotate(const Vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    setLocalRotation(localRotation_ * math::euler(eulerDegrees));
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = math::angleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount: 90 degrees about
    // Y around the origin takes (0, 0, 1) to (1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& up) {
    const Vec3 d = worldPoint - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, up));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would keep markDirty and root from ever ending.
    if (parent && (parent == this || parent->isChildOf(this))) return;  // no cycles
    // Read before detaching, while the old parent still counts.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        // An object takes the scene of its new parent.
        std::vector<GameObject*> stack{&gameObject()};
        // Descendants change scene too. With a null parent this is skipped, and the subtree keeps
        // its scene.
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->scene_ = parent->gameObject().scene_;
            for (Transform* ch : o->transform().children_) stack.push_back(&ch->gameObject());
        }
    }
    if (worldPositionStays) {
        // Written directly, so one markDirty below covers all three. World x = 12 under an
        // unrotated parent at x = 10 with scale 2 becomes local x = 1.
        localRotation_ = parent ? glm::normalize(glm::inverse(parent->rotation()) * wr) : wr;
        localPosition_ = parent ? Vec3(parent->worldToLocalMatrix() * Vec4(wp, 1.0f)) : wp;
        const Vec3 ps = parent ? parent->lossyScale() : Vec3(1.0f);
        // An axis on which the parent's scale is zero keeps the world scale, avoiding a division
        // by zero.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local pose is kept, since cached matrices in the subtree still include
    // the old parent.
    markDirty();
    // The new parent can change whether this subtree is active.
    World::current().refreshHierarchy(&gameObject());
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    // Without a slash, the npos length takes the whole path.
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string_view::npos) return c;
        // A dead end does not stop the search: a later sibling with the same name is tried too.
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(std::size_t i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts after removal: in [A, B, C], moving A to 1 gives [B, A, C]. Larger values
    // than the list allows put it at the end.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(i, s.size())), this);
}

}  // namespace eng
