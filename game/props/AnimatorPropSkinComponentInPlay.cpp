/*
 * Turns the value of a game state into an integer parameter of the target's animator. Events reach
 * changeStateFunction(), which picks the entry for the current value and either calls write() at
 * once or starts writeAfterDelay(). start() takes the same path with isOnStart set, which selects
 * the startup value and keeps it silent.
 */
#include "game/props/AnimatorPropSkinComponentInPlay.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/props/PropEntries.h"
#include "game/sound/SoundManager.h"

namespace gh {

void AnimatorPropSkinComponentInPlay::listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    auto l = EventListener::bind<&AnimatorPropSkinComponentInPlay::changeStateFunction>(this);
    if (on)
        EventManager::StartListening(std::to_string(actionID), l);
    else
        EventManager::StopListening(std::to_string(actionID), l);
}

void AnimatorPropSkinComponentInPlay::start() {
    listen(true);
    // The flag has to cover the direct call below, which runs to its end before the flag is
    // cleared; a delayed startup write gets its silence through its arguments instead.
    isOnStart = true;
    loadState();
    changeStateFunction(std::to_string(actionID), true);
    isOnStart = false;
}

void AnimatorPropSkinComponentInPlay::onEnable() {
    if (started()) listen(true);
}

void AnimatorPropSkinComponentInPlay::onDisable() {
    listen(false);
}

void AnimatorPropSkinComponentInPlay::write(int value) {
    eng::GameObject* go = targetGO.get();
    // A missing target is skipped quietly, while a target without an Animator is logged.
    if (!go) return;
    if (eng::Animator* a = go->getComponent<eng::Animator>()) {
        a->setInteger(animatorParameterName, value);
    } else {
        eng::log::error("AnimatorPropSkinComponent of state {}: '{}' has no Animator", actionID,
                        go->name);
    }
}

void AnimatorPropSkinComponentInPlay::changeStateFunction(const std::string& name,
                                                          bool isHeroMadeEvent) {
    if (!isMyStateEvent(name)) return;
    const StateValueAnimator* e = firstEntryFor(stateValue, getState());
    // An animatorState of -1 means the entry writes nothing, even at startup when
    // animatorStateOnStart is set.
    if (!e || e->animatorState == -1) return;
    if (isOnStart) {
        // The startup value can differ from the one written on a change: with animatorStateOnStart
        // 5 and animatorState 2, loading writes 5 and a later event writes 2; with -1 both write
        // 2.
        const int v = e->animatorStateOnStart != -1 ? e->animatorStateOnStart : e->animatorState;
        // Restoring a saved state is silent: a door saved open does not creak as the scene
        // loads, with or without the delay.
        if (!e->needDelayOnStart)
            write(v);
        else
            startSequence(writeAfterDelay(v, e->animationDelay, 0, false));
        return;
    }
    if (e->animationDelay == 0) {
        write(e->animatorState);
        if (isHeroMadeEvent) SoundManager::PlaySound(e->sound);
        return;
    }
    // Earlier waits are not cancelled: each lands in the order of its delay.
    startSequence(writeAfterDelay(e->animatorState, e->animationDelay, e->sound, isHeroMadeEvent));
}

// Plays the sound after the wait, together with the write. A sound of 0 means none.
eng::Sequence AnimatorPropSkinComponentInPlay::writeAfterDelay(int value, float delay, int sound,
                                                               bool isHeroMadeEvent) {
    co_await eng::seconds(delay);
    write(value);
    if (sound != 0 && isHeroMadeEvent) SoundManager::PlaySound(sound);
}

}  // namespace gh
