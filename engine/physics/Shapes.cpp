// The concrete collider shapes.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PrimitiveMesh.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace {

// Small shapes get a thin margin so their corners stay sharp; Bullet's default is 0.04.
float marginFor(float smallestHalf) {
    // A smallest half extent of 0.05 gives 0.01, while 0.5 would give 0.1 and is capped at 0.04.
    // The lower limit keeps some margin on very thin shapes.
    return std::clamp(smallestHalf * 0.2f, 0.001f, 0.04f);
}

float maxOf(float a, float b) {
    return std::max(a, b);
}

// The capsule's radius scales with the larger of the two axes across it.
float capsuleRadiusScale(const Vec3& s, int axis) {
    // For scale (1, 2, 3), a capsule along Y gets max(1, 3) = 3 and one along Z gets max(1, 2) =
    // 2.
    return axis == 0 ? maxOf(s.y, s.z) : axis == 2 ? maxOf(s.x, s.y) : maxOf(s.x, s.z);
}

// A capsule looks the same from both ends, so which way it is turned does not matter, just the
// line it ends up on.
Quat axisToY(int axis) {
    // The primitive capsule runs along Y; turn it onto the collider's axis.
    if (axis == 0) return math::angleAxis(-90, math::kForward);
    if (axis == 2) return math::angleAxis(90, math::kRight);
    return Quat(1, 0, 0, 0);
}

}  // namespace

// Box

void BoxCollider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(Vec3 s) {
    // A negative size means the same box, and the half extents made from it must not be negative.
    size_ = glm::abs(s);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) {
    // The floor keeps a box with a zero size or scale on some axis from having no thickness.
    // center_ is not part of the shape, which is built around its own origin.
    const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3{1e-4f});
    auto s = std::make_unique<btBoxShape>(bt::vec(half));
    s->setMargin(marginFor(std::min({half.x, half.y, half.z})));
    return s;
}

void BoxCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
    // The scale is already in the half extents, so appendTo is given a position and rotation but
    // no scale.
    const Vec3 half = size_ * bt::absScale(transform()) * 0.5f;
    PrimitiveMesh::box(half).appendTo(v, idx, transform().transformPoint(center_),
                                      transform().rotation());
}

// Sphere

void SphereCollider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = std::max(0.0f, r);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(
        std::max(1e-4f, radius_ * std::max({scale.x, scale.y, scale.z})));
}

void SphereCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
    const Vec3 s = bt::absScale(transform());
    // A capsule with no straight part is a sphere. It uses the same radius rule as makeShape, so
    // the triangles match the collider.
    PrimitiveMesh::capsule(radius_ * std::max({s.x, s.y, s.z}), 0)
        .appendTo(v, idx, transform().transformPoint(center_), transform().rotation());
}

// Capsule

void CapsuleCollider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = std::max(0.0f, r);
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = std::max(0.0f, h);
    shapeChanged();
}

void CapsuleCollider::setDirection(int d) {
    // direction_ indexes the scale vector and selects the Bullet class, so a value outside 0 to 2
    // must not be stored.
    if (d < 0 || d > 2) {
        log::error("{}: capsule direction {} is not 0, 1 or 2; kept {}", gameObject().name, d,
                   direction_);
        return;
    }
    direction_ = d;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) {
    const float r = std::max(1e-4f, radius_ * capsuleRadiusScale(scale, direction_));
    // height_ counts both caps. Radius 0.5 and height 2 along Y under scale (1, 2, 1) give r =
    // 0.5, h = 4 and a straight part of 3. If the height is less than the two caps, the straight
    // part is 0 and a sphere of radius r remains.
    const float h = height_ * scale[direction_];
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(0.0f, h - 2 * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
    const Vec3 s = bt::absScale(transform());
    const float r = radius_ * capsuleRadiusScale(s, direction_);
    // Half of the straight part as makeShape computes it: in the same example 2 * 2 * 0.5 - 0.5 =
    // 1.5.
    const float half = std::max(0.0f, height_ * s[direction_] * 0.5f - r);
    PrimitiveMesh::capsule(r, half).appendTo(v, idx, transform().transformPoint(center_),
                                             transform().rotation() * axisToY(direction_));
}

// Mesh

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// Replaces the triangles with a built-in shape. The name is settled before any member changes, so
// an unknown one returns false and leaves the collider as it was.
bool MeshCollider::setMesh(const std::string& name) {
    PrimitiveMesh m;
    if (name == "quad")
        m = PrimitiveMesh::quad();
    else if (name == "plane")
        m = PrimitiveMesh::plane();
    else if (name == "cube" || name == "box")
        m = PrimitiveMesh::box(Vec3{0.5f});
    else if (name == "cylinder")
        m = PrimitiveMesh::cylinder(0.5f, 1.0f);
    else {
        log::error("{}: no built-in mesh \"{}\" for a mesh collider (quad, plane, cube, cylinder)",
                   gameObject().name, name);
        return false;
    }
    mesh_ = name;
    vertices_ = std::move(m.vertices);
    indices_ = std::move(m.indices);
    shapeChanged();
    return true;
}

void MeshCollider::setTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    // A name in mesh_ stands for built-in triangles, so it is cleared whenever the caller supplies
    // its own.
    mesh_.clear();
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Both lists arrive together here, so they can be checked at once. If they do not fit, both
    // are emptied and the collider has no triangles.
    if (!valid()) {
        log::error("{}: mesh collider triangles are not whole or point past the {} vertices",
                   gameObject().name, vertices_.size());
        vertices_.clear();
        indices_.clear();
    }
    shapeChanged();
}

// Keeps the current indices, even those of a built-in mesh, until setTrianglesField replaces them.
// The check waits for makeShape because the other list may still be on its way.
void MeshCollider::setVerticesField(std::vector<Vec3> v) {
    mesh_.clear();
    vertices_ = std::move(v);
    shapeChanged();
}

void MeshCollider::setTrianglesField(std::vector<int> t) {
    mesh_.clear();
    indices_ = std::move(t);
    shapeChanged();
}

// Indices must come in threes and lie within vertices_. An empty index list passes, which is why
// makeShape tests for zero triangles separately.
bool MeshCollider::valid() const {
    if (indices_.size() % 3 != 0) return false;
    for (int i : indices_)
        if (i < 0 || i >= static_cast<int>(vertices_.size())) return false;
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) {
    // The shape being replaced may still point at the old triangles until it is swapped out.
    previous_ = std::move(data_);
    data_ = std::make_unique<btTriangleMesh>();
    if (valid()) {
        // The scale is multiplied into the vertices here, so a new scale needs a new shape.
        for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
            data_->addTriangle(bt::vec(vertices_[indices_[i]] * scale),
                               bt::vec(vertices_[indices_[i + 1]] * scale),
                               bt::vec(vertices_[indices_[i + 2]] * scale));
    } else if (!indices_.empty()) {
        log::error("{}: mesh collider triangles point past its {} vertices; it is left empty",
                   gameObject().name, vertices_.size());
    }
    if (data_->getNumTriangles() == 0) {
        // Bullet cannot build a tree of nothing; an empty compound collides with nothing.
        return std::make_unique<btCompoundShape>();
    }
    // The Bullet shape keeps a pointer to the triangle mesh and does not own it, so data_ must
    // outlive the shape returned here.
    return std::make_unique<btBvhTriangleMeshShape>(data_.get(), true);
}

void MeshCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
    // Leaves both buffers untouched when the lists do not fit, so the caller does not get indices
    // that point at the wrong vertices.
    if (!valid()) return;
    const int base = static_cast<int>(v.size());
    // These vertices are stored unscaled, so each one goes through the full transform, unlike the
    // other shapes, which scale their dimensions first.
    for (const Vec3& p : vertices_) v.push_back(transform().transformPoint(p));
    for (int i : indices_) idx.push_back(base + i);
}

}  // namespace eng
