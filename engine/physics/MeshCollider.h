#pragma once

#include <string>

#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace eng {

// Static triangle geometry: a built-in shape ("quad" 1x1 facing -Z, "plane" 10x10 facing up,
// "cube" 1x1x1, "cylinder" radius 0.5 and height 2 along Y) or the given vertices and
// triangles. Rays hit only the front of a triangle, the side (b-a)x(c-a) points to.
class MeshCollider : public Collider {
  public:
    MeshCollider();
    ~MeshCollider() override;

    const std::string& mesh() const { return mesh_; }
    // False (after one error line) for an unknown built-in name.
    bool setMesh(const std::string& name);
    void setTriangles(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    // Content: "mesh" (a built-in name), or "vertices" and "triangles".
    void setMeshField(std::string name) { setMesh(name); }
    void setVerticesField(std::vector<Vec3> v);
    void setTrianglesField(std::vector<int> t);

  protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
    bool canMove() const override { return false; }

  private:
    bool valid() const;
    std::string mesh_;
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleMesh> data_, previous_;
};

}  // namespace eng
