/*
 * Casts a ray to a named target on physics steps and shows or hides a camera by what the ray hits
 * first. The trigger callbacks only set a flag; fixedUpdate() reads it, does the cast and passes
 * the result to show(). start() hides the camera, so it stays off until a ray has reached the
 * target.
 */
#include "game/portals/SkafCameraRaycaterScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace gh {

void SkafCameraRaycaterScript::awake() {
    RaycastTargetGO = eng::GameObject::find("shkafCameraRaycastTarget");
    layerMask_ = eng::Layers::everything() & ~eng::Layers::mask({"Ignore Raycast"});
}

void SkafCameraRaycaterScript::start() {
    // Second try, for a target that could not be found yet when awake() ran.
    if (!RaycastTargetGO) RaycastTargetGO = eng::GameObject::find("shkafCameraRaycastTarget");
    if (!RaycastTargetGO)
        eng::log::error("SkafCameraRaycaterScript on '{}': no shkafCameraRaycastTarget", name());
    if (!cameraGO) eng::log::error("SkafCameraRaycaterScript on '{}': no cameraGO", name());
    isHeroInRaycastTrigger = false;
    show(false);
}

void SkafCameraRaycaterScript::show(bool on) {
    eng::GameObject* cam = cameraGO.get();
    if (!cam) return;
    // The object is activated before its camera is enabled, and deactivated only after the camera
    // is disabled.
    if (on) cam->setActive(true);
    if (eng::Camera* c = cam->getComponent<eng::Camera>()) c->setEnabled(on);
    if (!on) cam->setActive(false);
}

bool SkafCameraRaycaterScript::viewShown() const {
    const eng::GameObject* cam = cameraGO.get();
    const eng::Camera* c = cam ? cam->getComponent<eng::Camera>() : nullptr;
    return cam && cam->activeSelf() && c && c->enabled();
}

void SkafCameraRaycaterScript::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag("hero")) isHeroInRaycastTrigger = true;
}

void SkafCameraRaycaterScript::onTriggerExit(eng::Collider& other) {
    if (other.gameObject().compareTag("hero")) isHeroInRaycastTrigger = false;
}

void SkafCameraRaycaterScript::fixedUpdate() {
    const eng::GameObject* target = RaycastTargetGO.get();
    if (!isHeroInRaycastTrigger || !target) return;
    const eng::Vec3 from = transform().position();
    const eng::Vec3 to = target->transform().position();
    const float d = glm::distance(from, to);
    // Guards the division by d below, which needs a non-zero distance to give a direction.
    if (d < 1e-5f) return;
    eng::RaycastHit hit;
    // The ray runs one unit past the target point: at a distance of 4 it is 5 long, so a surface
    // just behind the point still counts. Triggers are ignored, so trigger volumes do not block
    // the view.
    if (!eng::Physics::raycast(from, (to - from) / d, hit, d + 1, layerMask_,
                               eng::QueryTriggers::Ignore))
        return;  // nothing in the way and nothing reached: the view stays as it is
    // The target is a point on the hero: hitting the body that carries it sees it too.
    bool seen = false;
    // The walk only goes upwards from the target, so hitting a child or a sibling of it counts as
    // blocked.
    for (const eng::Transform* t = &target->transform(); t && !seen; t = t->parent())
        seen = &t->gameObject() == hit.gameObject();
    show(seen);
}

}  // namespace gh
