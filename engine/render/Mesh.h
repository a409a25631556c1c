#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

class Texture;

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

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Baked static light (StaticLightBake): a light map of the scene, (r, g) = ambient
    // occlusion and the share of the baked lights that reaches the texel, and per vertex where
    // it lies in that map. A mesh with both is drawn with the baked variant; (0, 0) is a texel
    // the map keeps fully lit.
    std::shared_ptr<const Texture> lightMap;
    std::vector<Vec2> lightUv;
    bool baked() const {
        return released_ ? releasedBaked_ : lightMap && lightUv.size() == vertices.size();
    }

    const std::vector<Submesh>& submeshes() const { return submeshes_; }
    std::size_t submeshCount() const { return submeshes_.size(); }
    const Bounds& bounds() const { return bounds_; }
    std::size_t triangleCount() const {
        return (released_ ? releasedIndices_ : indices.size()) / 3;
    }

    // The GPU (and a software driver) keeps its own copy of what is uploaded, so a mesh made at
    // load time that can be made again lets go of its vertices, indices and bake once uploaded.
    // `remake` fills them again, the same as before, when they are needed: an upload into
    // another context, a merge. Without one the mesh keeps its data.
    void setRemake(std::function<void(Mesh&)> remake) { remake_ = std::move(remake); }
    bool canRelease() const { return static_cast<bool>(remake_); }
    bool released() const { return released_; }
    // Lets go of the data now (nothing without a remake); bounds, submeshes, triangle count and
    // whether it is baked stay known.
    void release() const;
    // Makes the data again after a release.
    void restore() const;
    // The data at hand for a while (a merge, a bake); released again afterwards if it was.
    class DataScope {
      public:
        explicit DataScope(const Mesh& m) : mesh_(m), was_(m.released()) { m.restore(); }
        ~DataScope() {
            if (was_) mesh_.release();
        }
        DataScope(const DataScope&) = delete;
        DataScope& operator=(const DataScope&) = delete;

      private:
        const Mesh& mesh_;
        bool was_;
    };
    // The local box around the triangles of submesh i.
    const Bounds& submeshBounds(std::size_t i) const { return submeshBounds_[i]; }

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
    std::function<void(Mesh&)> remake_;
    mutable bool released_ = false, releasedBaked_ = false;
    mutable std::size_t releasedIndices_ = 0;
};

}  // namespace eng
