/*
 * Switches a drain effect on and off and, while isDecHealth is set, moves this object to
 * followTransform and turns the effect towards a stored point.
 */
#include "game/creatures/HeroDecHealthDementorScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace gh {

void HeroDecHealthDementorScript::start() {
    // The check keeps an effect visible if startDecHealth() was already called before this runs.
    if (!isDecHealth)
        if (eng::GameObject* m = MagiyaContGO.get()) m->setActive(false);
}

void HeroDecHealthDementorScript::update() {
    if (!isDecHealth) return;
    if (const eng::Transform* f = followTransform.get()) transform().setPosition(f->position());
    if (eng::GameObject* m = MagiyaContGO.get())
        creature::faceHorizontally(m->transform(), rotateTargetPos);
}

// Stores a position, not a transform, so following a moving source takes further calls, each
// replacing the point.
void HeroDecHealthDementorScript::startDecHealth(const eng::Vec3& p) {
    rotateTargetPos = p;
    isDecHealth = true;
    if (eng::GameObject* m = MagiyaContGO.get()) m->setActive(true);
}

void HeroDecHealthDementorScript::endDecHealth() {
    if (!isDecHealth) return;
    isDecHealth = false;
    if (eng::GameObject* m = MagiyaContGO.get()) m->setActive(false);
}

}  // namespace gh
