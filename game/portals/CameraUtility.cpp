/*
 * Answers visibility questions from bounding boxes instead of triangles, so a mesh can count as
 * overlapping where only its box does. GetScreenRectFromBounds carries the corners of a mesh's
 * local bounds through world space into the viewport, and BoundsOverlap compares two such boxes,
 * depth first. The functions keep no state between calls.
 */
#include "game/portals/CameraUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace gh {

const std::array<eng::Vec3, 8> CameraUtility::cubeCornerOffsets = {
    eng::Vec3{1, 1, 1},   eng::Vec3{-1, 1, 1},  eng::Vec3{-1, -1, 1}, eng::Vec3{-1, -1, -1},
    eng::Vec3{-1, 1, -1}, eng::Vec3{1, -1, -1}, eng::Vec3{1, 1, -1},  eng::Vec3{1, -1, 1}};

// Both ends are tested for each point, because the first point added to an inverted box must set
// minimum and maximum alike.
void CameraUtility::MinMax3D::AddPoint(const eng::Vec3& p) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
}

bool CameraUtility::VisibleFromCamera(const eng::MeshRenderer& renderer,
                                      const eng::Camera& camera) {
    return camera.frustum().intersects(renderer.bounds());
}

CameraUtility::MinMax3D CameraUtility::GetScreenRectFromBounds(const eng::MeshFilter& renderer,
                                                               const eng::Camera& mainCamera) {
    constexpr float big = std::numeric_limits<float>::max();
    // Starts inverted, minimum above maximum, so the first corner replaces both ends.
    MinMax3D box(big, -big);
    if (!renderer.mesh) return MinMax3D(0, 0);
    const eng::Bounds b = renderer.mesh->bounds();
    const eng::Mat4& toWorld = renderer.transform().localToWorldMatrix();
    bool anyInFront = false;
    for (const eng::Vec3& corner : cubeCornerOffsets) {
        // Extents are half sizes: center (0, 1, 0) and extents (2, 1, 0.5) with corner (-1, 1, 1)
        // give (-2, 2, 0.5).
        const eng::Vec3 local = b.center + b.extents * corner;
        const eng::Vec3 world = eng::Vec3(toWorld * eng::Vec4(local, 1.0f));
        eng::Vec3 v = mainCamera.worldToViewportPoint(world);
        if (v.z > 0) {
            anyInFront = true;
        } else {
            // Behind the camera its projection flips: count it at the far edge instead.
            v.x = v.x > 0.5f ? 0.0f : 1.0f;
            v.y = v.y > 0.5f ? 0.0f : 1.0f;
        }
        // Only x and y were replaced, so a box reaching behind the camera keeps a zMin of zero or
        // less.
        box.AddPoint(v);
    }
    return anyInFront ? box : MinMax3D(0, 0);
}

bool CameraUtility::BoundsOverlap(const eng::MeshFilter& nearObject,
                                  const eng::MeshFilter& farObject, const eng::Camera& camera) {
    const MinMax3D near = GetScreenRectFromBounds(nearObject, camera);
    const MinMax3D far = GetScreenRectFromBounds(farObject, camera);
    // The far mesh need only reach past the near one's closest depth: against a near span of 2 to
    // 5, 3 to 4 passes and 1 to 2 fails.
    if (far.zMax <= near.zMin) return false;
    const bool xOverlap = far.xMax >= near.xMin && far.xMin <= near.xMax;
    const bool yOverlap = far.yMax >= near.yMin && far.yMin <= near.yMax;
    return xOverlap && yOverlap;
}

}  // namespace gh
