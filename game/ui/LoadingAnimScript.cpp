/*
 * Turns up to three objects about z by a fixed step per update, so their pace follows the frame
 * rate; an unset object is skipped.
 */
#include "game/ui/LoadingAnimScript.h"

#include "engine/core/Transform.h"

namespace gh {

namespace {
void turn(const eng::Ref<eng::GameObject>& r, float degrees) {
    eng::GameObject* go = r.get();
    if (!go) return;
    eng::Vec3 e = go->transform().eulerAngles();
    e.z += degrees;
    go->transform().setEulerAngles(e);
}
}  // namespace

void LoadingAnimScript::update() {
    if (!isRotate) return;
    turn(rObjGO1, speed1);
    turn(rObjGO2, speed2);
    turn(rObjGO3, speed3);
}

}  // namespace gh
