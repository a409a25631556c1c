/*
 * Runs the hero's life from the start of play through blows, fainting and death to waking again. A
 * new game plays a waking animation at the spawn point, while a loaded one restores the saved
 * place and then gives control or shows the death screen. Blows spend energy; when it runs out, a
 * death camera takes over until the continue event wakes him. Timed parts are sequences, and
 * waking animations report back through a callback whose work is done directly if the animation
 * cannot be made. The location manager's alive flag keeps blows from overlapping a death.
 */
#include "game/hero/HeroScript.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/core/IMainLocationScript.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/energy/EnergyManager.h"
#include "game/hero/CameraAnimDeadScript.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroSpawnPoints.h"
#include "game/hero/WakeUpAnimScript.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
InGameUiManager* ui(const char* call) {
    InGameUiManager* m = InGameUiManager::Instance.get();
    if (!m) eng::log::debug("no in-game UI: {} skipped", call);
    return m;
}
// Calls a UI method that takes no arguments, or logs its name if there is no UI. The do-while
// makes it one statement, so it can stand in an if/else without braces, as in scriptedAttack().
#define GH_UI(op)                                    \
    do {                                             \
        if (InGameUiManager* m_ = ui(#op)) m_->op(); \
    } while (0)

LocationManager* location() {
    return LocationManager::Instance.get();
}

// Without an energy manager the starting energy is used.
float energyNow() {
    const EnergyManager* e = EnergyManager::Instance.get();
    return e ? e->GetCurrEnergy() : EnergyManager::startEnergy;
}

EventListener continueListener(HeroScript* s) {
    return EventListener::bind<&HeroScript::continueGameAfterEnergyOverListener>(s);
}

eng::Transform* pointOf(const eng::Ref<eng::GameObject>& r) {
    eng::GameObject* go = r.get();
    return go ? &go->transform() : nullptr;
}
}  // namespace

// Looked up afresh on each call and null if the component is absent, so callers test the result.
HeroMoveController* HeroScript::hero() const {
    return getComponent<HeroMoveController>();
}

void HeroScript::start() {
    EventManager::StartListening(MyEventsNames::CONTINUE_GAME_ENERGYOVER, continueListener(this));
    startSequence(initOnStartHero());
}

void HeroScript::onEnable() {
    // The first registration belongs to start(); without this test the listener would be
    // registered twice.
    if (started())
        EventManager::StartListening(MyEventsNames::CONTINUE_GAME_ENERGYOVER,
                                     continueListener(this));
}

void HeroScript::onDisable() {
    EventManager::StopListening(MyEventsNames::CONTINUE_GAME_ENERGYOVER, continueListener(this));
}

// An attached main location script has the last word, even if it returns null. The HeroSpawnPoints
// of the current location are asked only when no such script is attached.
eng::Transform* HeroScript::startSpawnPoint() const {
    if (Seam<IMainLocationScript>::attached())
        return Seam<IMainLocationScript>::get("startSpawnPointGO")->startSpawnPoint();
    const HeroSpawnPoints* p =
        currLocationGO ? currLocationGO->getComponent<HeroSpawnPoints>() : nullptr;
    return p ? pointOf(p->startSpawnPointGO) : nullptr;
}

eng::Transform* HeroScript::cameraK1SpawnPoint() const {
    if (Seam<IMainLocationScript>::attached())
        return Seam<IMainLocationScript>::get("cameraK1SpawnPointGO")->cameraK1SpawnPoint();
    const HeroSpawnPoints* p =
        currLocationGO ? currLocationGO->getComponent<HeroSpawnPoints>() : nullptr;
    return p ? pointOf(p->cameraK1SpawnPointGO) : nullptr;
}

// The heading is held by the yaw container, which the look code turns directly, so it is read
// before the hero's own transform.
eng::Quat HeroScript::heroYaw() const {
    const HeroMoveController* h = hero();
    if (h && h->rotateContYGO) return h->rotateContYGO->transform().rotation();
    return transform().rotation();
}

void HeroScript::placeHero(const eng::Transform* at) {
    // With no point to go to, the hero stays where he is.
    if (!at) return;
    if (HeroMoveController* h = hero()) h->spawnOnPosition(at->position(), at->rotation());
}

// --- start of play

eng::Sequence HeroScript::initOnStartHero() {
    // The rest runs a frame after start(), so the managers looked up below have had the first
    // frame to set themselves up.
    co_await eng::nextFrame();
    HeroMoveController* h = hero();
    if (!h) {
        eng::log::error("HeroScript on '{}': no HeroMoveController beside it", name());
        co_return;
    }
    const GameSettings* gs = GameSettings::Instance.get();
    // Missing settings count as a new game, so no saved position is read without them.
    if (!gs || gs->isStartNewGame) {
        eng::Transform* spawn = startSpawnPoint();
        if (!spawn) {
            eng::log::error(
                "HeroScript on '{}': no start spawn point; the hero starts where it "
                "stands",
                name());
            giveControl();
            co_return;
        }
        // If the animation cannot be made, no callback will ever come, so the hero is placed and
        // given control at once.
        if (!makeWaking(wakeUpOnStartPrefab, spawn->position(), spawn->rotation(),
                        &HeroScript::afterEndStartWakeUpAnim)) {
            placeHero(spawn);
            giveControl();
            co_return;
        }
        GH_UI(showPanelHeroWakeUpOnStart);
        if (GameStates* st = GameStates::Instance.get(); st && st->isValidIndex(heroStartedState))
            st->setGameStateValue(heroStartedState, 2, true, false);
        // The hero is already moved while the animation plays, so the main camera is in the right
        // place when it returns. Control stays off until the waking callback has run its course.
        placeHero(spawn);
        SoundManager::PlaySound(wakeSound);
        if (LocationManager* lm = location()) {
            lm->setControlModeToDisable();
            lm->hideMainCamera();
        }
        co_return;
    }
    h->jumpOnSavedPosOnLoadGame();
    // A game saved with no energy left opens on the death screen instead of giving control.
    if (energyNow() > 0)
        giveControl();
    else
        dieOnArrival();
}

void HeroScript::giveControl() {
    if (LocationManager* lm = location()) {
        lm->IsHeroAlive(true);
        lm->setControlModeToHero();
        lm->showMainCamera();
    }
    GH_UI(showGameControl);
}

void HeroScript::dieOnArrival() {
    // The camera is made before the main one is hidden, because it copies the main camera's
    // rotation.
    if (CameraAnimDeadScript* cam = makeDeadCamera()) cam->initOnStart();
    GH_UI(showDamageOnEnergyOverStartGame);
    GH_UI(onKillHero);
    if (LocationManager* lm = location()) {
        lm->IsHeroAlive(false);
        lm->setControlModeToDisable();
        lm->hideMainCamera();
    }
}

// Creates the waking animation and has it call `then` on this hero when it ends. A null return
// means `then` will not be called, and the caller must do that work itself.
eng::GameObject* HeroScript::makeWaking(const eng::TemplateRef& t, const eng::Vec3& pos,
                                        const eng::Quat& rot, void (HeroScript::*then)()) {
    eng::Transform* parent = currLocationGO ? &currLocationGO->transform() : nullptr;
    eng::GameObject* anim = t ? eng::instantiate(t, pos, rot, parent) : nullptr;
    WakeUpAnimScript* wake = anim ? anim->getComponent<WakeUpAnimScript>() : nullptr;
    if (!wake) {
        eng::log::error("HeroScript on '{}': no waking animation with a WakeUpAnimScript", name());
        // An instance without the script could never report its end, so it is removed rather than
        // left in the scene.
        if (anim) eng::destroy(anim);
        return nullptr;
    }
    cameraWakeUpGO = anim;
    // The callback holds a Ref, not a raw pointer, and tests it when called, so an animation that
    // outlasts the hero does nothing.
    eng::Ref<HeroScript> self(this);
    wake->initCalBack([self, then] {
        if (HeroScript* s = self.get()) (s->*then)();
    });
    return anim;
}

void HeroScript::afterEndStartWakeUpAnim() {
    cameraWakeUpGO = nullptr;
    if (energyNow() <= 0) {
        dieOnArrival();
        return;
    }
    if (LocationManager* lm = location()) {
        // He counts as alive from here, but control mode is not switched on yet; that is left to
        // endOfStartWaking().
        lm->IsHeroAlive(true);
        lm->showMainCamera();
    }
    startSequence(endOfStartWaking());
}

eng::Sequence HeroScript::endOfStartWaking() {
    // The first spirit dialogue gives the energy and the controls back when it closes; where
    // there is none to open, the hero simply gets up with the energy he has.
    if (!Seam<IMainLocationScript>::attached()) {
        eng::log::debug("no main location script: no first spirit dialogue, control at once");
        giveControl();
        co_return;
    }
    if (EnergyManager* e = EnergyManager::Instance.get()) e->setTempLowEnergy();
    co_await eng::seconds(0.5f);
    // Fetched again because the script may have gone during the pause. In that case no dialogue
    // will restore the energy, so the lines below undo the temporary low level and give control.
    if (IMainLocationScript* loc = Seam<IMainLocationScript>::get("spiritPressed(1)")) {
        loc->spiritPressed(1);
        co_return;
    }
    if (EnergyManager* e = EnergyManager::Instance.get()) e->setCurrEnergyAfterTempLowEnergy();
    giveControl();
}

// --- the death camera

CameraAnimDeadScript* HeroScript::makeDeadCamera() {
    // There is at most one death camera. The old one goes first, even if no new one can then be
    // made.
    if (eng::GameObject* old = cameraDeadGO.get()) eng::destroy(old);
    if (!cameraDeadPrefab) {
        eng::log::error("HeroScript on '{}': no death camera template", name());
        return nullptr;
    }
    const LocationManager* lm = location();
    const eng::Quat rot = lm ? lm->mainCameraRotation() : heroYaw();
    eng::GameObject* cam =
        eng::instantiate(cameraDeadPrefab, transform().position() + eng::Vec3{0, 1, 0}, rot);
    if (!cam) return nullptr;
    cameraDeadGO = cam;
    return cam->getComponent<CameraAnimDeadScript>();
}

// --- blows

void HeroScript::blowFeedback() {
    GH_UI(showDamageEffect);
    if (HeroMoveController* h = hero()) h->showCameraDamageEffect();
    // The test for an empty list comes first because the upper bound is size - 1, which would be
    // -1. Three sounds stay within indexes 0 to 2.
    if (!killHeroSounds.empty())
        SoundManager::PlaySound(killHeroSounds[static_cast<std::size_t>(
            eng::Random::range(0, static_cast<int>(killHeroSounds.size()) - 1))]);
}

void HeroScript::takeBlow(decEnergyType type, eng::Transform* spawnPos) {
    LocationManager* lm = location();
    // A dead or fainting hero takes no blow, so energy is not spent twice and the death steps
    // below do not run again.
    if (!lm || !lm->IsHeroAlive()) return;
    spawnTransformAfterKillHero = spawnPos ? &spawnPos->gameObject() : nullptr;
    EnergyManager* e = EnergyManager::Instance.get();
    if (!e) {
        eng::log::error("HeroScript: no energy manager; the blow does nothing");
        return;
    }
    // A true result from decEnergy() is treated as the energy having run out. The death camera
    // must be made before placeHero(): it takes the hero's present position, so it stays where he
    // fell while his body moves to the spawn point.
    if (e->decEnergy(type)) {
        makeDeadCamera();
        placeHero(pointOf(spawnTransformAfterKillHero));
        GH_UI(showDamageOnEnergyOver);
        GH_UI(onKillHero);
        lm->IsHeroAlive(false);
        lm->setControlModeToDisable();
        lm->hideMainCamera();
    }
    // Fatal and lesser blows alike get the flash, shake and sound.
    blowFeedback();
}

void HeroScript::decHeroEnergyOnDamageEnemy(decEnergyType type, eng::Transform* spawnPos) {
    takeBlow(type, spawnPos);
}

void HeroScript::decHeroEnergyOnDamageOther(decEnergyType type, eng::Transform* spawnPos) {
    takeBlow(type, spawnPos);
}

void HeroScript::decEnergyOnDementorTake(eng::Transform* spawnPos) {
    takeBlow(decEnergyType::decOnDementorTakePerSecond, spawnPos);
}

// --- the scripted attack

void HeroScript::DamageHeroAndMoveTCell(eng::Transform* loockAtPos, eng::Transform* spawnTransform,
                                        float delay, decEnergyType type) {
    LocationManager* lm = location();
    if (!lm || !lm->IsHeroAlive()) return;
    // Cleared before the sequence starts, so takeBlow() and a second scripted attack are turned
    // away until the hero has woken.
    lm->IsHeroAlive(false);
    GH_UI(onKillHero);
    lm->setControlModeToDisable();
    lm->hideMainCamera();
    if (CameraAnimDeadScript* cam = makeDeadCamera()) {
        if (loockAtPos)
            cam->initOnStart(loockAtPos->position());
        else
            cam->initOnStart();
    }
    startSequence(scriptedAttack(spawnTransform, delay, type));
}

// The spawn point is held as a Ref because the sequence runs for seconds after the call, and the
// object may be gone by the time it is used.
eng::Sequence HeroScript::scriptedAttack(eng::Ref<eng::Transform> spawn, float delay,
                                         decEnergyType type) {
    EnergyManager* e = EnergyManager::Instance.get();
    // The energy is taken before the delay, and the result decides later which screen is shown and
    // whether he wakes by himself. Without a manager he counts as having energy left.
    const bool outOfEnergy = e ? e->decEnergy(type) : false;
    co_await eng::seconds(delay);
    GH_UI(showDamageEffect);
    if (!killHeroSounds.empty())
        SoundManager::PlaySound(killHeroSounds[static_cast<std::size_t>(
            eng::Random::range(0, static_cast<int>(killHeroSounds.size()) - 1))]);
    co_await eng::seconds(0.1f);
    // Fetched again after the waits, since the continue listener may have destroyed the camera
    // meanwhile.
    if (eng::GameObject* cam = cameraDeadGO.get())
        if (auto* s = cam->getComponent<CameraAnimDeadScript>()) s->enableRB(true);
    if (outOfEnergy)
        GH_UI(showDamageOnEnergyOver);
    else
        GH_UI(showDamageOnEnergyNOT_Over);
    co_await eng::seconds(2.0f);
    // The hero is moved while the death camera still shows the scene, so the player does not see
    // the jump.
    placeHero(spawn.get());
    // Out of energy, the sequence ends with the death camera still in place;
    // continueGameAfterEnergyOverListener() removes it and wakes him. Otherwise waking begins
    // delay + 0.1 + 2 + 1.5 seconds after the attack, so 4.6 s for a delay of 1.
    if (outOfEnergy) co_return;
    co_await eng::seconds(1.5f);
    if (HeroMoveController* h = hero()) h->resetControlFinger();
    if (eng::GameObject* cam = cameraDeadGO.get()) eng::destroy(cam);
    cameraDeadGO = nullptr;
    const eng::Transform* at = spawn.get();
    // Without a spawn point or a usable animation, the callback's work is done at once, so control
    // still comes back.
    if (!at || !makeWaking(wakeUpOnKillDementorPrefab, at->position(), at->rotation(),
                           &HeroScript::afterEndWakeUpOnKillDementorAnim)) {
        afterEndWakeUpOnKillDementorAnim();
        co_return;
    }
    GH_UI(showPanelHeroWakeUpOnKillDementor);
    SoundManager::PlaySound(wakeSound);
}

void HeroScript::afterEndWakeUpOnKillDementorAnim() {
    // Reached from the animation's callback or directly from scriptedAttack(). The animation may
    // be gone or already on its way out, so it is destroyed only if neither holds.
    if (eng::GameObject* w = cameraWakeUpGO.get(); w && !w->isDestroying()) eng::destroy(w);
    cameraWakeUpGO = nullptr;
    if (LocationManager* lm = location()) {
        lm->setControlModeToHero();
        lm->showMainCamera();
    }
    GH_UI(showGameControl);
    // Comes after control, camera and UI are back, so a blow cannot land while the hero is still
    // being restored.
    if (LocationManager* lm = location()) lm->IsHeroAlive(true);
    startSequence(monologAfterFaint());
}

eng::Sequence HeroScript::monologAfterFaint() {
    co_await eng::seconds(2.0f);
    // GH_UI passes no arguments, so the UI is fetched by hand for this call.
    if (InGameUiManager* m = ui("showMonologMsg")) m->showMonologMsg(afterFaintMonolog);
}

// --- continue after the energy ran out

void HeroScript::continueGameAfterEnergyOverListener(const std::string&, bool) {
    if (eng::GameObject* cam = cameraDeadGO.get()) eng::destroy(cam);
    cameraDeadGO = nullptr;
    // He wakes where his body stands, which is the spawn point if the blow that felled him named
    // one.
    if (!makeWaking(wakeUpOnStartPrefab, transform().position(), heroYaw(),
                    &HeroScript::afterContinueWaking)) {
        afterContinueWaking();
        return;
    }
    GH_UI(showPanelHeroWakeUpOnStart);
    SoundManager::PlaySound(wakeSound);
}

void HeroScript::afterContinueWaking() {
    cameraWakeUpGO = nullptr;
    // Drops a drag left from before the faint, so it cannot turn the view on waking. This method
    // does not refill the energy.
    if (HeroMoveController* h = hero()) h->resetControlFinger();
    if (LocationManager* lm = location()) {
        lm->setControlModeToHero();
        lm->showMainCamera();
    }
    GH_UI(showGameControl);
    if (LocationManager* lm = location()) lm->IsHeroAlive(true);
}

}  // namespace gh
