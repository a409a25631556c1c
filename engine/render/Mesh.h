#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

// Triangles with normals and texture coordinates, split into submeshes (one material each).
// Front faces wind so that cross(b - a, c - a) points inside: the view's mirror of Z turns
// them counter-clockwise on screen, GL's default front face.
class Mesh {
  public:
    struct Vertex {
        Vec3 position{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};
        Vec2 uv{0.0f};
    };
    struct Submesh {
        std::uint32_t first = 0;  // index of the first index
        std::uint32_t count = 0;  // number of indices
    };
    // One piece of a combined mesh: a mesh carried by a local matrix into submesh `submesh`.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        Mat4 transform{1.0f};
        int submesh = 0;
    };

    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Baked static light of one vertex (StaticLightBake): ambient occlusion and how much of the
    // baked lights reach it, 255 = all.
    struct BakeSample {
        std::uint8_t ao = 255, shadow = 255, unused0 = 0, unused1 = 255;
    };

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Empty, or one sample per vertex; a mesh with samples is drawn with the baked variant.
    std::vector<BakeSample> bake;
    bool baked() const { return !bake.empty() && bake.size() == vertices.size(); }

    const std::vector<Submesh>& submeshes() const { return submeshes_; }
    std::size_t submeshCount() const { return submeshes_.size(); }
    const Bounds& bounds() const { return bounds_; }
    // The local box around the triangles of submesh i.
    const Bounds& submeshBounds(std::size_t i) const { return submeshBounds_[i]; }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // After editing vertices or indices: one submesh over everything unless given.
    void finish(std::vector<Submesh> submeshes = {});

    // The built-in shapes, shared: "box" (1 unit), "plane" (10 x 10 in XZ, facing up),
    // "quad" (1 x 1 in XY, facing -Z), "cylinder" (radius 0.5, height 2), "sphere"
    // (radius 0.5), "capsule" (radius 0.5, height 2). Null for another name.
    static std::shared_ptr<const Mesh> builtin(std::string_view name);
    static const std::vector<std::string>& builtinNames();
    static std::shared_ptr<Mesh> combine(const std::vector<Part>& parts, std::string name = {});

    // Renderer side: binds the vertex array, uploading first if needed.
    void bindForDraw() const;

  private:
    std::vector<Submesh> submeshes_;
    std::vector<Bounds> submeshBounds_;
    Bounds bounds_;
    mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, bakeVbo_ = 0;
    mutable unsigned glGeneration_ = 0;
    mutable bool uploaded_ = false;
};

}  // namespace eng
