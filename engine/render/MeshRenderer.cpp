/*
 * Keeps the enabled renderers in a global list and files each in the list of the room its bounds
 * centre lies in, or in the outside list. onEnable() registers and files, onDisable() and the
 * destructor undo both, and refileMoved() moves entries between lists as objects or rooms change.
 * cell() picks the room and caches it against the room generation and the transform's change
 * count. Materials are shared until material() or materials() asks for a renderer's own copies,
 * which own_ marks slot by slot.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderCell.h"

namespace eng {

namespace {
std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> v;
    return v;
}
std::vector<MeshRenderer*>& outside() {
    static std::vector<MeshRenderer*> v;
    return v;
}
std::uint64_t enableCount = 0;
// The cell generation the lists were last filed under.
std::uint64_t filedGeneration = 0;
}  // namespace

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      shadowCastingMode(other.shadowCastingMode),
      materials_(other.materials_),
      own_(other.own_) {
    // Shared slots keep pointing at the same material. Filter, room and filing are not taken over:
    // the copy looks up its own filter and is filed when enabled.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (own_[i] && materials_[i]) materials_[i] = std::make_shared<Material>(*materials_[i]);
}

MeshRenderer::~MeshRenderer() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    unfile();
}

void MeshRenderer::onEnable() {
    auto& v = registry();
    // A repeated call neither lists the renderer twice nor changes its order.
    if (std::find(v.begin(), v.end(), this) == v.end()) {
        v.push_back(this);
        enableOrder_ = ++enableCount;
    }
    transform().watchMoves();
    refile();
}

void MeshRenderer::onDisable() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    unfile();
}

const std::vector<MeshRenderer*>& MeshRenderer::outsideRenderers() {
    return outside();
}

void MeshRenderer::file(RenderCell* c) {
    auto& list = c ? c->renderers_ : outside();
    filed_ = true;
    filedCell_ = c;
    // The slot lets unfile() remove the entry without a search.
    filedSlot_ = list.size();
    list.push_back(this);
}

void MeshRenderer::unfile() {
    if (!filed_) return;
    auto& list = filedCell_ ? filedCell_->renderers_ : outside();
    // The last entry fills the gap, so removal costs the same at any length: taking A out of [A,
    // B, C] leaves [C, B] with C's slot set to 0. The order within a list is therefore not the
    // order of enabling.
    MeshRenderer* last = list.back();
    list[filedSlot_] = last;
    last->filedSlot_ = filedSlot_;
    list.pop_back();
    filed_ = false;
    filedCell_ = nullptr;
}

void MeshRenderer::refile() {
    RenderCell* c = cell();
    if (filed_ && c == filedCell_) return;
    // The old entry must go first, since file() overwrites the list and slot needed to find it.
    unfile();
    file(c);
}

void MeshRenderer::cellGone(RenderCell& c) {
    // Each unfile() shortens the list, which ends the loop. The renderers go straight to the
    // outside list because refile() asks cell(), which may still have this room cached.
    while (!c.renderers_.empty()) {
        MeshRenderer* r = c.renderers_.back();
        r->unfile();
        r->file(nullptr);
    }
}

void MeshRenderer::refileMoved() {
    static std::vector<Transform*> moved;
    Transform::takeMoved(moved);
    if (RenderCell::generation() != filedGeneration) {
        // Rooms came or went: every renderer's room is chosen again (rare: loads, unloads).
        filedGeneration = RenderCell::generation();
        // This covers the moved renderers as well, so the list taken above needs no walk of its
        // own.
        for (MeshRenderer* r : registry()) r->refile();
        return;
    }
    // The class is final, so comparing the exact type is enough. Renderers that are not filed are
    // passed over, as refile() would put disabled ones into a list.
    for (Transform* t : moved)
        for (const auto& c : t->gameObject().components())
            if (typeid(*c) == typeid(MeshRenderer))
                if (auto* r = static_cast<MeshRenderer*>(c.get()); r->filed_) r->refile();
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return registry();
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        materials_.front() = std::move(m);
        own_.front() = false;
    }
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    own_.assign(materials_.size(), false);
}

// i must be a valid slot. An empty slot gets a default material, so the callers can hand out a
// pointer that is not null.
void MeshRenderer::makeOwn(std::size_t i) {
    if (own_[i]) return;
    materials_[i] =
        materials_[i] ? std::make_shared<Material>(*materials_[i]) : std::make_shared<Material>();
    own_[i] = true;
}

Material& MeshRenderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        own_.push_back(false);
    }
    makeOwn(0);
    return *materials_.front();
}

std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        makeOwn(i);
        out.push_back(materials_[i].get());
    }
    return out;
}

const Material* MeshRenderer::materialFor(std::size_t submesh) const {
    if (materials_.empty()) return nullptr;
    // With two materials, submesh 5 uses index 1. The result is null if that slot is empty.
    return materials_[std::min(submesh, materials_.size() - 1)].get();
}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    MeshFilter* f = gameObject().getComponent<MeshFilter>();
    if (!f) f = gameObject().addComponent<MeshFilter>();
    f->mesh = std::move(mesh);
    filter_.reset(f);
    // Another mesh has another middle: the room is chosen again.
    cellGeneration_ = 0;
    if (filed_) refile();
}

const Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_.reset(gameObject().getComponent<MeshFilter>());
    return filter_ ? filter_->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Without a mesh a box of no size at the object's position still gives cell() a centre to look
    // up.
    if (!m) return {transform().position(), Vec3(0.0f)};
    return m->bounds().transformed(transform().localToWorldMatrix());
}

RenderCell* MeshRenderer::cell() const {
    const std::uint64_t g = RenderCell::generation(), stamp = transform().changeCount();
    if (g != cellGeneration_ || stamp != cellStamp_) {
        // Much that is set every frame stays where it was (held poses, resting bodies).
        const Vec3 centre = bounds().center;
        // A new change count only costs a fresh centre; the room is looked up when that centre or
        // the generation differs. An object turning about its centre keeps its room.
        if (g != cellGeneration_ || centre != cellCentre_) cell_ = RenderCell::at(centre);
        cellCentre_ = centre;
        cellGeneration_ = g;
        cellStamp_ = stamp;
    }
    return cell_;
}

}  // namespace eng
