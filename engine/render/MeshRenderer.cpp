#include "engine/render/MeshRenderer.h"

#include <algorithm>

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
}  // namespace

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      shadowCastingMode(other.shadowCastingMode),
      materials_(other.materials_),
      own_(other.own_) {
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (own_[i] && materials_[i]) materials_[i] = std::make_shared<Material>(*materials_[i]);
}

MeshRenderer::~MeshRenderer() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void MeshRenderer::onEnable() {
    auto& v = registry();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void MeshRenderer::onDisable() {
    auto& v = registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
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
    return materials_[std::min(submesh, materials_.size() - 1)].get();
}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> mesh) {
    MeshFilter* f = gameObject().getComponent<MeshFilter>();
    if (!f) f = gameObject().addComponent<MeshFilter>();
    f->mesh = std::move(mesh);
    filter_.reset(f);
}

const Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_.reset(gameObject().getComponent<MeshFilter>());
    return filter_ ? filter_->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return {transform().position(), Vec3(0.0f)};
    return m->bounds().transformed(transform().localToWorldMatrix());
}

RenderCell* MeshRenderer::cell() const {
    const std::uint64_t g = RenderCell::generation(), stamp = transform().changeCount();
    if (g != cellGeneration_ || stamp != cellStamp_) {
        cell_ = RenderCell::at(bounds().center);
        cellGeneration_ = g;
        cellStamp_ = stamp;
    }
    return cell_;
}

}  // namespace eng
