#pragma once

#include <array>

#include "engine/core/Math.h"

namespace eng {
class Camera;
class MeshFilter;
class MeshRenderer;
}  // namespace eng

namespace gh {

// Screen-space geometry the portals decide with: what a camera can see and where a mesh lies
// on its screen.
class CameraUtility {
  public:
    // A box in viewport space (x, y in 0..1, z the depth in front of the camera).
    struct MinMax3D {
        float xMin, xMax, yMin, yMax, zMin, zMax;
        MinMax3D(float min, float max)
            : xMin(min), xMax(max), yMin(min), yMax(max), zMin(min), zMax(max) {}
        void AddPoint(const eng::Vec3& point);
    };

    static const std::array<eng::Vec3, 8> cubeCornerOffsets;

    // The renderer's world bounds touch the camera's view volume.
    static bool VisibleFromCamera(const eng::MeshRenderer& renderer, const eng::Camera& camera);
    // The far mesh lies (partly) beyond the near one and their screen rectangles meet.
    static bool BoundsOverlap(const eng::MeshFilter& nearObject, const eng::MeshFilter& farObject,
                              const eng::Camera& camera);
    // The viewport box of a mesh's bounds; all zero when no corner is in front of the camera.
    static MinMax3D GetScreenRectFromBounds(const eng::MeshFilter& renderer,
                                            const eng::Camera& mainCamera);
};

}  // namespace gh
