/*
 * Keeps the lists of enabled cells and openings and links them into a graph of rooms joined by
 * doorways. A cell coming or going raises the generation count and links every listed opening
 * anew; an opening links itself when enabled, by asking which cell holds a point on either side. A
 * link is held at both ends, in the opening's cell pointers and in the cells' own lists, so link
 * and unlink change the two together.
 */
#include "engine/render/RenderCell.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {
std::vector<RenderCell*>& cells() {
    static std::vector<RenderCell*> v;
    return v;
}
std::vector<CellOpening*>& openingList() {
    static std::vector<CellOpening*> v;
    return v;
}
std::uint64_t& gen() {
    static std::uint64_t g = 1;
    return g;
}
template <class T>
void drop(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
// Openings find their cells lazily: a cell enabled after an opening links it in then.
void relinkAll() {
    for (CellOpening* o : openingList()) o->link();
}
}  // namespace

RenderCell::~RenderCell() {
    MeshRenderer::cellGone(*this);
    drop(cells(), this);
}

void RenderCell::onEnable() {
    // The search keeps a cell from being listed twice when it is enabled again.
    if (std::find(cells().begin(), cells().end(), this) == cells().end()) cells().push_back(this);
    ++gen();
    relinkAll();
}

void RenderCell::onDisable() {
    // Its renderers wait in the outside list until the next pass files them anew.
    MeshRenderer::cellGone(*this);
    // Dropped before relinking, or at() would still find this cell and openings would link back to
    // it.
    drop(cells(), this);
    ++gen();
    relinkAll();
}

const std::vector<RenderCell*>& RenderCell::enabledCells() {
    return cells();
}

std::uint64_t RenderCell::generation() {
    return gen();
}

RenderCell* RenderCell::at(const Vec3& p) {
    RenderCell* best = nullptr;
    float bestVolume = 0;
    for (RenderCell* c : cells()) {
        const Bounds b = c->bounds();
        if (!b.contains(p)) continue;
        const float v = b.extents.x * b.extents.y * b.extents.z;
        // Half extents give an eighth of the true volume, which ranks the same: a 4 x 3 x 4 cell
        // counts 6. On a tie the cell listed first stays.
        if (!best || v < bestVolume) {
            best = c;
            bestVolume = v;
        }
    }
    return best;
}

CellOpening::~CellOpening() {
    unlink();
    drop(openingList(), this);
}

void CellOpening::onEnable() {
    if (std::find(openingList().begin(), openingList().end(), this) == openingList().end())
        openingList().push_back(this);
    link();
}

void CellOpening::onDisable() {
    unlink();
    drop(openingList(), this);
}

const std::vector<CellOpening*>& CellOpening::enabledOpenings() {
    return openingList();
}

void CellOpening::unlink() {
    for (RenderCell* c : {a_, b_})
        if (c) drop(c->openings_, this);
    a_ = b_ = nullptr;
}

void CellOpening::link() {
    unlink();
    const Vec3 p = transform().position(), f = transform().forward();
    // Half a wall's thickness and more on either side.
    a_ = RenderCell::at(p + f * 0.3f);
    b_ = RenderCell::at(p - f * 0.3f);
    // Both points in one cell lead nowhere; clearing one side also keeps that cell from listing
    // this opening twice.
    if (a_ == b_) b_ = nullptr;
    for (RenderCell* c : {a_, b_})
        if (c) c->openings_.push_back(this);
}

RenderCell* CellOpening::other(const RenderCell* from) const {
    if (from == a_) return b_;
    if (from == b_) return a_;
    return nullptr;
}

bool CellOpening::shut() const {
    const Transform* d = door.get();
    if (!d) return false;
    constexpr float kMetres = 5e-3f, kDegrees = 1.0f;
    // Both must hold: a leaf 2 mm off but turned by 3 degrees counts as open.
    return glm::length(d->position() - doorShutPosition) < kMetres &&
           math::angle(d->rotation(), math::euler(doorShutRotation)) < kDegrees;
}

void CellOpening::corners(Vec3 out[4]) const {
    const Transform& t = transform();
    const Vec3 c = t.position(), r = t.right() * (size.x * 0.5f), u = t.up() * (size.y * 0.5f);
    // Goes round the rectangle, so neighbours in the array share an edge.
    out[0] = c - r - u;
    out[1] = c + r - u;
    out[2] = c + r + u;
    out[3] = c - r + u;
}

}  // namespace eng
