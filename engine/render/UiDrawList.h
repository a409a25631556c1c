#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;

// Positions are screen pixels, origin bottom-left, y up; uv (0,0) is the texture's
// bottom-left. The colour multiplies the texture (or is the colour itself without one).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

// What the interface draws this frame, in order, on top of every camera. The interface
// fills it each frame; the renderer draws it after the 3D cameras and clears it.
class UiDrawList {
  public:
    // The one list of the current frame: the interface fills it in its lateUpdate, the
    // renderer draws it after every camera and clears it.
    static UiDrawList& frame();

    struct Batch {
        const Texture* texture = nullptr;  // null: plain colour
        std::size_t first = 0;             // index of the first vertex
        std::size_t count = 0;             // vertex count, a multiple of 3
    };

    // Triangles: every three vertices make one. Consecutive calls with the same texture
    // share one batch.
    void addTriangles(const Texture* texture, const UiVertex* vertices, std::size_t count);
    // An axis-aligned rectangle from (x0,y0) to (x1,y1) with uv from uv0 to uv1.
    void addRect(const Texture* texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);
    void clear();
    // While set, everything added is cut to this screen rectangle (min, max in pixels).
    void setClip(const std::optional<Vec4>& minMax) { clip_ = minMax; }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

  private:
    std::vector<UiVertex> vertices_;
    std::vector<Batch> batches_;
    std::optional<Vec4> clip_;
    void addClipped(const Texture* texture, const UiVertex* tri);
};

}  // namespace eng
