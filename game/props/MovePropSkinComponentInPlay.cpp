/*
 * Moves and turns a target to the pose listed for the current state value. An event starts a
 * sequence that waits for the end of the frame, finds the entry and hands it to apply(), which
 * either sets the pose at once (startup) or records start, goal and speed for update() to work
 * through. While a tween runs, the state can be held at a temporary value, which a timed sequence
 * then puts back.
 */
#include "game/props/MovePropSkinComponentInPlay.h"

#include <glm/geometric.hpp>

#include "engine/time/Clock.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/props/PropEntries.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
// Within these limits update() snaps to the exact goal and ends the motion.
constexpr float arriveDistance = 0.02f;
constexpr float arriveDegrees = 2.0f;
}  // namespace

void MovePropSkinComponentInPlay::listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    auto l = EventListener::bind<&MovePropSkinComponentInPlay::changeStateFunction>(this);
    if (on)
        EventManager::StartListening(std::to_string(actionID), l);
    else
        EventManager::StopListening(std::to_string(actionID), l);
}

void MovePropSkinComponentInPlay::start() {
    listen(true);
    // Stays set until the sequence started below has run, so that the loaded pose is applied
    // without a tween.
    isMomentMove = true;
    loadState();
    // The mark is cleared by the deferred application itself.
    changeStateFunction(std::to_string(actionID), true);
}

void MovePropSkinComponentInPlay::onEnable() {
    if (started()) listen(true);
}

void MovePropSkinComponentInPlay::onDisable() {
    listen(false);
}

void MovePropSkinComponentInPlay::changeStateFunction(const std::string& name,
                                                      bool isHeroMadeEvent) {
    if (!isMyStateEvent(name)) return;
    startSequence(applyAtEndOfFrame(isHeroMadeEvent));
}

eng::Sequence MovePropSkinComponentInPlay::applyAtEndOfFrame(bool isHeroMadeEvent) {
    co_await eng::endOfFrame();
    // Read after the wait, so it is the value at the end of the frame that counts, not the one at
    // the time of the event.
    int value = getState();
    // Blocked by another prop of the same state: its remembered value tells the pose.
    if (value == GameStates::tempGameStateValue) value = getPrevState();
    if (const StateValueMove* e = firstEntryFor(stateValue, value)) apply(*e, isHeroMadeEvent);
    isMomentMove = false;
}

void MovePropSkinComponentInPlay::apply(const StateValueMove& e, bool isHeroMadeEvent) {
    // An entry with no tween time is left unapplied, even at startup; the speeds below divide by
    // this value.
    if (e.tweenTime == 0) return;
    eng::GameObject* go = targetGO.get();
    if (!go) return;
    eng::Transform& t = go->transform();
    const eng::Quat rot = eng::math::euler(e.rot);
    if (isMomentMove) {
        if (e.needMove) t.setPosition(e.pos);
        if (e.needRotate) t.setRotation(rot);
        return;
    }
    if (isHeroMadeEvent) SoundManager::PlaySound(e.sound);
    // If the state is already blocked, it is not blocked again and no second restore is started.
    if (setTempValue && getState() != GameStates::tempGameStateValue) {
        setTempGameStateValue();
        startSequence(restoreStateAfter(e.tweenTime));
    }
    const float now = eng::Time::time();
    if (e.needMove) {
        startPosition = t.position();
        targetPosition = e.pos;
        journeyLength = glm::distance(startPosition, targetPosition);
        // A distance of 3 with a tween time of 2 gives 1.5 units per second; likewise a turn of 90
        // degrees gives 45 degrees per second.
        speedMove = journeyLength / e.tweenTime;
        startTimePos = now;
        needMove = true;
    }
    if (e.needRotate) {
        startRotation = t.rotation();
        targetRotation = rot;
        speedRotate = eng::math::angle(startRotation, targetRotation) / e.tweenTime;
        startTimeRot = now;
        needRotate = true;
    }
}

eng::Sequence MovePropSkinComponentInPlay::restoreStateAfter(float seconds) {
    co_await eng::seconds(seconds);
    setPrevGameStateValue();
}

void MovePropSkinComponentInPlay::update() {
    if (!needRotate && !needMove) return;
    eng::GameObject* go = targetGO.get();
    if (!go) {
        // With the target gone both motions are dropped, so later updates return at the first
        // line.
        needRotate = needMove = false;
        return;
    }
    eng::Transform& t = go->transform();
    if (needRotate) {
        // The turn advances step by step from the present rotation, unlike the move, which is
        // worked out from its start and the clock.
        const eng::Quat r = eng::math::rotateTowards(t.rotation(), targetRotation,
                                                     speedRotate * eng::Time::deltaTime());
        if (eng::math::angle(r, targetRotation) < arriveDegrees) {
            t.setRotation(targetRotation);
            needRotate = false;
        } else {
            t.setRotation(r);
        }
    }
    if (needMove) {
        // Tested before the division by journeyLength, so a move that starts at its goal ends
        // here. Otherwise the snap comes in an update after the one that brought the target close.
        if (glm::distance(t.position(), targetPosition) < arriveDistance) {
            t.setPosition(targetPosition);
            needMove = false;
        } else {
            // Share of the way covered: 1 second at 1.5 units per second over 3 units gives 0.5.
            // The clamp keeps a late frame from overshooting.
            const float f =
                eng::math::clamp01((eng::Time::time() - startTimePos) * speedMove / journeyLength);
            t.setPosition(startPosition + (targetPosition - startPosition) * f);
        }
    }
}

}  // namespace gh
