/*
 * Brings the hero into play one end of frame after start: a new game puts it on the location's
 * spawn point and plays a waking animation there, a continued game puts it on the saved place at
 * once. Both ways end in giveControl, which hands over controls, main camera and UI; in a new game
 * that waits for the animation's callback. When the spawn point or the waking is missing, control
 * is given straight away, so the player isn't left without it. Trigger enter and exit only write
 * log lines.
 */
#include "game/hero/HeroScript3.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameSettings.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroUi.h"
#include "game/hero/WakeUpAnimScript.h"
#include "game/interaction/LocationManager.h"
#include "game/locations/LocationScript3.h"

namespace gh {

void HeroScript3::start() {
    startSequence(initOnStartHero());
}

eng::Sequence HeroScript3::initOnStartHero() {
    // Puts the work off to the end of the frame, so that what other objects do earlier in that
    // frame is already in place when the settings and location are read.
    co_await eng::endOfFrame();
    HeroMoveController* hero = getComponent<HeroMoveController>();
    if (!hero) {
        eng::log::error("HeroScript3 on '{}': no HeroMoveController beside it", name());
        co_return;
    }
    const GameSettings* gs = GameSettings::Instance.get();
    // With no settings object the hero takes the new-game path, which needs no saved place.
    if (!gs || gs->isStartNewGame)
        startNewGame(*hero);
    else
        continueGame(*hero);
}

eng::Transform* HeroScript3::spawnPoint() const {
    const LocationScript3* script =
        currLocationGO ? currLocationGO->getComponent<LocationScript3>() : nullptr;
    // The location manager is asked only when currLocationGO is unset or carries no
    // LocationScript3. The result is null if neither source gives a script with a spawn object.
    if (!script && LocationManager::Instance)
        script =
            dynamic_cast<LocationScript3*>(LocationManager::Instance->currLocationScript.get());
    eng::GameObject* go = script ? script->heroSpawnPositionOnStartGO.get() : nullptr;
    return go ? &go->transform() : nullptr;
}

void HeroScript3::startNewGame(HeroMoveController& hero) {
    eng::Transform* spawn = spawnPoint();
    if (!spawn) {
        eng::log::error(
            "HeroScript3 on '{}': the location script has no spawn point; the hero "
            "starts where it stands",
            name());
        giveControl();
        return;
    }
    const eng::Vec3 pos = spawn->position();
    const eng::Quat rot = spawn->rotation();
    eng::Transform* parent = currLocationGO ? &currLocationGO->transform() : nullptr;
    eng::GameObject* anim =
        wakeUpOnStartPrefab ? eng::instantiate(wakeUpOnStartPrefab, pos, rot, parent) : nullptr;
    WakeUpAnimScript* wake = anim ? anim->getComponent<WakeUpAnimScript>() : nullptr;
    // The hero is placed before the waking is checked, so a missing animation still leaves it at
    // the spawn point.
    hero.spawnOnPosition(pos, rot);
    if (!wake) {
        eng::log::error("HeroScript3 on '{}': no start waking animation with a WakeUpAnimScript",
                        name());
        // An instance without the script could never call back to end the waking, so it is removed
        // before control is given.
        if (anim) eng::destroy(anim);
        giveControl();
        return;
    }
    cameraWakeUpGO = anim;
    // The callback holds a Ref instead of a bare this, and does nothing if the hero is gone when
    // the animation ends.
    eng::Ref<HeroScript3> self(this);
    wake->initCalBack([self] {
        if (HeroScript3* s = self.get()) s->afterEndStartWakeUpAnim();
    });
    // The waking camera is what the player sees until the animation ends.
    if (LocationManager* lm = LocationManager::Instance.get()) {
        lm->setControlModeToDisable();
        lm->hideMainCamera();
    }
    heroUi::hideGameControl();
    heroUi::showPanelHeroWakeUpOnStart();
    eng::log::info("initOnStartHero_IEnumerator");
}

void HeroScript3::continueGame(HeroMoveController& hero) {
    hero.jumpOnSavedPosOnLoadGame();
    giveControl();
}

void HeroScript3::afterEndStartWakeUpAnim() {
    cameraWakeUpGO = nullptr;
    giveControl();
}

void HeroScript3::giveControl() {
    if (LocationManager* lm = LocationManager::Instance.get()) {
        lm->setControlModeToHero();
        lm->showMainCamera();
        // Space 1 has no blows: the hero is alive from the moment it has control, which is
        // also what lets its position be saved as it walks.
        lm->IsHeroAlive(true);
    }
    heroUi::showGameControl();
}

void HeroScript3::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag("Scene3_Test")) eng::log::info("Мы зашли в тестовый тригер");
}

void HeroScript3::onTriggerExit(eng::Collider& other) {
    if (other.gameObject().compareTag("Scene3_Test"))
        eng::log::info("Мы вышли из тестового тригера");
}

}  // namespace gh
