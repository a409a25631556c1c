/*
 * Answers the ends of two animations by setting the next intPar, and swaps the spider's material
 * when the freezing ball touches it.
 */
#include "game/creatures/PaukScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"

namespace gh {

void PaukScript::endAtakaAnim() {
    setIntPar(2);
}

void PaukScript::endUbegaetAnim() {
    setIntPar(4);
}

void PaukScript::onCollisionEnter(const eng::Collision& c) {
    if (c.gameObject) hit(*c.gameObject);
}

void PaukScript::onTriggerEnter(eng::Collider& other) {
    hit(other.gameObject());
}

void PaukScript::hit(const eng::GameObject& other) {
    if (!other.compareTag("magicFroze")) return;
    eng::log::info("попали в паука");
    // Only the look changes: the animator is not touched, and without a renderer or a material the
    // hit is just logged.
    if (eng::MeshRenderer* r = PaukRenderer.get(); r && paukMaterialLed)
        r->setSharedMaterial(paukMaterialLed);
}

void PaukScript::setIntPar(int v) {
    // Looked up on each call; without an Animator nothing happens.
    if (auto* a = getComponent<eng::Animator>()) a->setInteger("intPar", v);
}

}  // namespace gh
