#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class Mesh;
class MeshFilter;
class RenderCell;

// Draws its object's mesh (from the MeshFilter) with one material per submesh.
class MeshRenderer final : public Component {
  public:
    enum class ShadowCasting { Off, On, ShadowsOnly };

    MeshRenderer() = default;
    // A copy draws the same; materials of its own are copied too, so that changing them on
    // the copy leaves the original as it is.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;
    bool wantsFrameCalls() const override { return false; }

    // ShadowsOnly keeps the object out of every camera's picture (it would only cast).
    ShadowCasting shadowCastingMode = ShadowCasting::On;

    // The shared materials, as content or code gave them.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of its (first) material, made on first use, so changes
    // stay on this object.
    Material& material();
    std::vector<Material*> materials();
    // What is drawn for submesh i (the last material serves the rest).
    const Material* materialFor(std::size_t submesh) const;

    // Sets the object's MeshFilter mesh (adding the filter when missing).
    void setMesh(std::shared_ptr<const Mesh> mesh);
    const Mesh* mesh() const;

    // World-space box around the drawn mesh.
    Bounds bounds() const;

    // The renderers that are enabled on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    // Last frame a camera drew this renderer (0: never).
    std::uint64_t lastRenderedFrame() const { return lastRendered_; }
    void noteRendered(std::uint64_t frame) { lastRendered_ = frame; }

    void onEnable() override;
    void onDisable() override;

    // The room the renderer lies in, kept while neither it nor the rooms change.
    RenderCell* cell() const;

    // Every enabled renderer is filed in the list of its room (RenderCell::renderers()) or,
    // lying in none, in this one; a pass walks only the lists of the rooms it sees.
    static const std::vector<MeshRenderer*>& outsideRenderers();
    // Brings the lists up to date with what moved, and with rooms that came or went, since the
    // last call. Cheap when little moved: only moved objects are looked at.
    static void refileMoved();
    // Renderers enabled later count higher; draws at equal distance keep this order.
    std::uint64_t enableOrder() const { return enableOrder_; }

  private:
    friend class RenderCell;
    void makeOwn(std::size_t i);
    void refile();
    void file(RenderCell* c);
    void unfile();
    static void cellGone(RenderCell& c);
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;
    mutable Ref<MeshFilter> filter_;
    std::uint64_t lastRendered_ = 0;
    mutable RenderCell* cell_ = nullptr;
    mutable std::uint64_t cellGeneration_ = 0, cellStamp_ = 0;
    mutable Vec3 cellCentre_{0.0f};
    // Where the renderer is filed: its list (null: the outside list) and place in it.
    bool filed_ = false;
    RenderCell* filedCell_ = nullptr;
    std::size_t filedSlot_ = 0;
    std::uint64_t enableOrder_ = 0;
};

}  // namespace eng
