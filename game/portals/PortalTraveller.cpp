/*
 * Makes and cuts the second body of a traveller standing in a portal threshold, and hands the
 * journey itself to the hero's move controller. The first entry copies the body and gathers both
 * material lists; later entries only show the copy again, and leaving hides it. The slice setters
 * write through those lists, so before the first entry they change nothing.
 */
#include "game/portals/PortalTraveller.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectCopy.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/HeroMoveController.h"
#include "game/portals/PortalActionScript.h"

namespace gh {

PortalTraveller::~PortalTraveller() = default;

std::vector<std::shared_ptr<eng::Material>> PortalTraveller::collectMaterials(eng::GameObject& go) {
    std::vector<std::shared_ptr<eng::Material>> out;
    for (eng::MeshRenderer* r : go.getComponentsInChildren<eng::MeshRenderer>(true)) {
        r->materials();  // own copies: the cut must not reach other objects sharing them
        for (const auto& m : r->sharedMaterials()) out.push_back(m);
    }
    return out;
}

void PortalTraveller::EnterPortalThreshold() {
    eng::GameObject* body = graphicsObject.get();
    if (!body) return;
    if (eng::GameObject* clone = graphicsClone.get()) {
        clone->setActive(true);
        return;
    }
    // The copy gets the body's own parent, so the same local scale gives it the same size in the
    // world.
    eng::GameObject* clone = eng::copyObject(*body, body->transform().parent());
    clone->name = body->name + " (copy)";
    clone->transform().setLocalScale(body->transform().localScale());
    graphicsClone = clone;
    // Gathered once, together with the copy: a material put on the body later is not in the list
    // and is not cut.
    originalMaterials = collectMaterials(*body);
    cloneMaterials = collectMaterials(*clone);
}

void PortalTraveller::ExitPortalThreshold() {
    if (eng::GameObject* clone = graphicsClone.get()) clone->setActive(false);
    // Only the body's normal is cleared. The copy is hidden by now, and its materials keep their
    // last values until setSlice writes them again.
    for (const auto& m : originalMaterials)
        if (m) m->setVector("sliceNormal", eng::Vec3(0.0f));
}

void PortalTraveller::Teleport(eng::Transform* fromPortal, eng::Transform* toPortal,
                               const eng::Vec3& pos, const eng::Quat& rot) {
    if (HeroMoveController* hero = getComponent<HeroMoveController>())
        hero->Teleport1(fromPortal, toPortal, pos, rot);
    else
        eng::log::error("PortalTraveller on '{}': only the hero can travel", name());
    eng::log::info("Teleport {}", name());
    // The arrival calls come after the move, so they run with the hero's Teleport1 already called.
    if (toPortal)
        if (PortalActionScript* action = toPortal->gameObject().getComponent<PortalActionScript>())
            action->InvokeAction();
}

void PortalTraveller::SetSliceOffsetDst(float dst, bool clone) {
    for (std::size_t i = 0; i < originalMaterials.size(); ++i) {
        const auto& list = clone ? cloneMaterials : originalMaterials;
        if (i < list.size() && list[i]) list[i]->setFloat("sliceOffsetDst", dst);
    }
}

void PortalTraveller::setSlice(bool clone, const eng::Vec3& centre, const eng::Vec3& normal,
                               float offset) {
    // The body's list sets the count for both. If the body has 3 materials and the copy 2, index 2
    // is skipped for the copy.
    for (std::size_t i = 0; i < originalMaterials.size(); ++i) {
        const auto& list = clone ? cloneMaterials : originalMaterials;
        if (i >= list.size() || !list[i]) continue;
        list[i]->setVector("sliceCentre", centre);
        list[i]->setVector("sliceNormal", normal);
        list[i]->setFloat("sliceOffsetDst", offset);
    }
}

}  // namespace gh
