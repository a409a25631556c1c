/*
 * Plays one random step sound per playStepSound call, from the mouse list or from the list for the
 * floor that HeroMoveController last found. The form is cached in isMouse, refreshed at start and
 * on each control-type event, so a step need not ask the location manager.
 */
#include "game/hero/HeroGoAnimatorScript.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
EventListener listenerOf(HeroGoAnimatorScript* s) {
    return EventListener::bind<&HeroGoAnimatorScript::gameControlTypeChanged>(s);
}

// The list must not be empty; playStepSound tests that before each call.
int pick(const std::vector<int>& list) {
    return list[eng::Random::index(list.size())];
}
}  // namespace

// Listening starts with the first frame, and the form is read then, so the start-up order
// of the scene's components does not matter (the location manager restores the control type
// on its own first frame).
void HeroGoAnimatorScript::start() {
    EventManager::StartListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, listenerOf(this));
    gameControlTypeChanged(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, false);
}

void HeroGoAnimatorScript::onEnable() {
    // Before the first start this does nothing, as start() registers the listener itself. On a
    // later enable, start() also reads the form again, since changes made while disabled were not
    // heard.
    if (started()) start();
}

void HeroGoAnimatorScript::onDisable() {
    EventManager::StopListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, listenerOf(this));
}

void HeroGoAnimatorScript::gameControlTypeChanged(const std::string&, bool) {
    const LocationManager* lm = LocationManager::Instance.get();
    isMouse = lm && lm->isEqualGameControlType(LocationManager::GameControlType::mouse);
}

const std::vector<int>& HeroGoAnimatorScript::soundsOfFloor(int type) const {
    switch (type) {
        case 1:
            return soundsAr1;
        case 2:
            return soundsAr2;
        case 3:
            return soundsAr3;
        default:
            return soundsAr0;
    }
}

void HeroGoAnimatorScript::playStepSound() {
    if (isMouse) {
        if (!soundsArMouse.empty()) SoundManager::PlaySound(pick(soundsArMouse));
        return;
    }
    const HeroMoveController* hero = heroMoveCobtrollerComp.get();
    if (!hero) {
        eng::log::error("HeroGoAnimatorScript on '{}': no hero movement controller", name());
        return;
    }
    // Copied before the grounded test, so the field follows the hero's floor type even on a step
    // that stays silent.
    floorType = hero->floorType;
    if (!hero->isGrounded) return;
    const std::vector<int>& list = soundsOfFloor(floorType);
    if (list.empty()) return;
    SoundManager::PlaySound(pick(list))->SetVolume(stepVolume);
}

}  // namespace gh
