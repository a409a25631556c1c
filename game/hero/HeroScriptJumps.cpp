// The hero's portal jumps: at once, under the UI's fade, or inside the camera's zoom.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/IMainLocationScript.h"
#include "game/core/Seam.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroScript.h"
#include "game/interaction/LocationManager.h"
#include "game/portals/PortalTriggerScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using Effect = HeroScript::JumpPortajEffect;

InGameUiManager* ui() {
    return InGameUiManager::Instance.get();
}

// A blow that kills the hero on the way has put him where he wakes; the jump must not move him.
bool heroAlive() {
    const LocationManager* lm = LocationManager::Instance.get();
    // No location manager counts as alive, so jumps also work in a scene without one.
    return !lm || lm->IsHeroAlive();
}

eng::Transform* pointOf(const eng::Ref<eng::GameObject>& r) {
    eng::GameObject* go = r.get();
    return go ? &go->transform() : nullptr;
}
}  // namespace

// Gatekeeper for both kinds of jump, run before any state changes, so a refused jump leaves
// nothing to undo. Broken setup (no target, no move controller) is logged as an error; a hero on
// its way or dead is an ordinary refusal and goes to the debug log.
bool HeroScript::mayJump(const eng::Transform* target, const char* what) const {
    if (!target) {
        eng::log::error("HeroScript: {} has no point to jump to", what);
        return false;
    }
    if (jumping_) {
        eng::log::debug("HeroScript: {} refused, the hero is already on its way", what);
        return false;
    }
    if (!heroAlive()) {
        eng::log::debug("HeroScript: {} refused, the hero is not alive", what);
        return false;
    }
    if (!hero()) {
        eng::log::error("HeroScript on '{}': no HeroMoveController to move", name());
        return false;
    }
    return true;
}

void HeroScript::startZoom() {
    jumping_ = true;
    const LocationManager* lm = LocationManager::Instance.get();
    // Must be read before the control mode is disabled below; afterwards it would always read as
    // not the hero's, and endZoom would never give control back.
    controlBeforeJump_ = !lm || lm->isControlModeHero();
    if (eng::Animator* a = heroCameraJumpPortalAnimator.get()) a->setInteger("intPar", 1);
    if (LocationManager* lm = LocationManager::Instance.get()) lm->setControlModeToDisable();
    if (InGameUiManager* m = ui()) m->hideGameControl();
}

// Control comes back only to a living hero who had it: a blow that killed him during the
// zoom has already taken it (the waking gives it back), and a panel or dialogue that held it
// when the jump began still does.
void HeroScript::endZoom() {
    jumping_ = false;
    LocationManager* lm = LocationManager::Instance.get();
    if (lm && !lm->IsHeroAlive()) return;
    if (!controlBeforeJump_) return;
    if (lm) lm->setControlModeToHero();
    if (InGameUiManager* m = ui()) m->showGameControl();
}

// True means the jump was accepted, not that the hero has arrived: with none or the fade it has
// been placed on return, with the zoom it moves only after jumpZoomHalf seconds.
bool HeroScript::jumpToPortal(eng::Transform* target, JumpPortajEffect effect) {
    if (!mayJump(target, "jumpToPortal")) return false;
    switch (effect) {
        case Effect::none:
            placeHero(target);
            break;
        case Effect::camearFadeInOut:
            if (InGameUiManager* m = ui()) m->showFadeCamearEffect();
            placeHero(target);
            break;
        case Effect::cameraZoomInOut:
            // Sets jumping_ before the sequence starts, so a second portal touched during the zoom
            // is refused by mayJump.
            startZoom();
            startSequence(zoomJump(target));
            break;
    }
    return true;
}

// The hero moves at 0.4 s, when the camera is fully in, and endZoom runs at 0.8 s. Whether he
// lives is asked after the first wait, since a blow may land during it; endZoom runs either way,
// so jumping_ can't stay set.
eng::Sequence HeroScript::zoomJump(eng::Ref<eng::Transform> to) {
    co_await eng::seconds(jumpZoomHalf);
    if (heroAlive()) placeHero(to.get());
    co_await eng::seconds(jumpZoomHalf);
    endZoom();
}

bool HeroScript::jumpToPortalCalcRot(eng::Transform* to, eng::Transform* from,
                                     JumpPortajEffect effect) {
    if (!mayJump(to, "jumpToPortalCalcRot")) return false;
    // The rotation is copied now, so the starting point needn't outlive the wait. With no starting
    // point the target's own rotation stands in for it.
    const eng::Quat fromRot = from ? from->rotation() : to->rotation();
    switch (effect) {
        case Effect::none:
            // Without an effect this jump still takes until the next frame, so it has to be marked
            // as under way; jumpToPortal with none finishes at once and needs no mark.
            jumping_ = true;
            startSequence(calcRotNextFrame(to, fromRot));
            break;
        case Effect::camearFadeInOut:
            if (InGameUiManager* m = ui()) m->showFadeCamearEffect();
            jumping_ = true;
            startSequence(calcRotNextFrame(to, fromRot));
            break;
        case Effect::cameraZoomInOut:
            startZoom();
            startSequence(zoomJumpCalcRot(to, fromRot));
            break;
    }
    return true;
}

eng::Sequence HeroScript::calcRotNextFrame(eng::Ref<eng::Transform> to, eng::Quat from) {
    co_await eng::nextFrame();
    // Cleared before the checks, so the hero can jump again even if the target has gone or he has
    // died in the meantime.
    jumping_ = false;
    eng::Transform* t = to.get();
    HeroMoveController* h = hero();
    if (t && h && heroAlive()) h->spawnOnPositionCalcRot(t->position(), t->rotation(), from);
}

eng::Sequence HeroScript::zoomJumpCalcRot(eng::Ref<eng::Transform> to, eng::Quat from) {
    co_await eng::seconds(jumpZoomHalf);
    // The target is held through a Ref across the wait and looked up again here; if it is gone the
    // hero stays where he is, but the zoom still ends.
    eng::Transform* t = to.get();
    HeroMoveController* h = hero();
    if (t && h && heroAlive()) h->spawnOnPositionCalcRot(t->position(), t->rotation(), from);
    endZoom();
}

void HeroScript::portalTriggerTouched(eng::Collider& other) {
    eng::GameObject& go = other.gameObject();
    if (!go.compareTag("portalTrigger")) return;
    const PortalTriggerScript* p = go.getComponent<PortalTriggerScript>();
    if (!p) {
        eng::log::error("HeroScript: portal trigger '{}' has no PortalTriggerScript", go.name);
        return;
    }
    // Type 4 turns the hero relative to the portal he came from and moves him on the next frame
    // without an effect; every other type goes through the camera zoom.
    const bool jumped = p->type == 4
                            ? jumpToPortalCalcRot(pointOf(p->jumpPositionGO),
                                                  pointOf(p->fromJumpPositionGO), Effect::none)
                            : jumpToPortal(pointOf(p->jumpPositionGO), Effect::cameraZoomInOut);
    // A refused jump moves no one, so the place the hero is in stays as it was.
    if (!jumped) return;
    // Checked with attached() first, so a portal also works where no main location is present. The
    // calls are made once the jump is accepted, which is before the hero has moved.
    if (IMainLocationScript* loc = Seam<IMainLocationScript>::attached()
                                       ? Seam<IMainLocationScript>::get("portal jump")
                                       : nullptr) {
        if (go.name == "prohodKartinaK16_ACTIVE_BTN")
            loc->jumpPortalKartina_K16();
        else if (go.name == "SkafPortal4_1Trigger_ACTIVE")
            loc->jumpFromPortalKartinaToLocation1();
        else if (go.name == "SkafPortal3_1Trigger_ACTIVE")
            loc->jumpFromSundukToLocation1();
    }
    // Type 3 has its own sound, types 1 and 2 share one, and other types, 4 among them, jump
    // silently.
    if (p->type == 3)
        SoundManager::PlaySound(68);
    else if (p->type == 1 || p->type == 2)
        SoundManager::PlaySound(56);
}

}  // namespace gh
