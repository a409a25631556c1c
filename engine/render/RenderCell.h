#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"

namespace eng {

class CellOpening;
class MeshRenderer;

// A room for visibility: an axis-aligned box around its object's position. When the camera
// stands in a cell, a pass draws what lies in that cell and in the cells its openings show,
// and leaves the rest of the level's cells out. Renderers in no cell are always considered.
class RenderCell final : public Component {
  public:
    ~RenderCell() override;
    bool wantsFrameCalls() const override { return false; }

    Vec3 size{1.0f};

    // Kept until the object moves or the size changes: the renderers ask it for every move.
    Bounds bounds() const {
        const std::uint64_t change = transform().changeCount();
        if (change != boundsChange_ || size != boundsSize_) {
            bounds_ = {transform().position(), size * 0.5f};
            boundsChange_ = change;
            boundsSize_ = size;
        }
        return bounds_;
    }
    const std::vector<CellOpening*>& openings() const { return openings_; }
    // The enabled renderers that lie in this cell (kept by MeshRenderer), in no set order.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

    static const std::vector<RenderCell*>& enabledCells();
    // The innermost cell holding the point, or null.
    static RenderCell* at(const Vec3& p);
    // Changes whenever a cell comes or goes: cached cell choices are stale then. Openings do not
    // change which cell holds a point.
    static std::uint64_t generation();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class CellOpening;
    friend class MeshRenderer;
    std::vector<CellOpening*> openings_;
    std::vector<MeshRenderer*> renderers_;
    mutable Bounds bounds_;
    mutable std::uint64_t boundsChange_ = ~std::uint64_t{0};
    mutable Vec3 boundsSize_{0.0f};
};

class Transform;

// A doorway between two cells: a rectangle `size` wide and high in its object's xy plane. The
// cells are the ones found a little in front of and behind it.
class CellOpening final : public Component {
  public:
    ~CellOpening() override;
    bool wantsFrameCalls() const override { return false; }

    Vec2 size{1.0f};
    // The leaf that can shut the doorway (null: always open), and its shut pose in world space.
    // Standing in that pose it hides what lies beyond the cell behind it; moved at all (swinging
    // or sliding), the doorway is open.
    Ref<Transform> door;
    Vec3 doorShutPosition{0.0f};
    Vec3 doorShutRotation{0.0f};

    bool shut() const;

    // The four corners in world space.
    void corners(Vec3 out[4]) const;
    // The cell on the other side from `from` (null when it leads nowhere).
    RenderCell* other(const RenderCell* from) const;
    void link();

    static const std::vector<CellOpening*>& enabledOpenings();

    void onEnable() override;
    void onDisable() override;

  private:
    void unlink();
    RenderCell* a_ = nullptr;
    RenderCell* b_ = nullptr;
};

}  // namespace eng
