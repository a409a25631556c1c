/*
 * Keeps at most one repeat strike pending: each entry cancels the old wait, strikes if the hero is
 * inside and unprotected, and starts a new wait that comes back to tryStrike().
 */
#include "game/creatures/GuardianKillVolume.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace gh {

void GuardianKillVolume::onDisable() {
    // A volume switched off (the guardian frozen) strikes no more; the hero is not inside it.
    heroInKillTrigger = false;
    killHeroCoroutine = {};
}

void GuardianKillVolume::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag("hero")) heroInKillTrigger = true;
    tryStrike();
}

void GuardianKillVolume::onTriggerExit(eng::Collider& other) {
    if (other.gameObject().compareTag("hero")) heroInKillTrigger = false;
}

void GuardianKillVolume::tryStrike() {
    if (killHeroCoroutine.running()) stopSequence(killHeroCoroutine);
    killHeroCoroutine = {};
    if (!heroInKillTrigger || heroProtected() || !isActiveAndEnabled()) return;
    strikeHero();
    killHeroCoroutine = startSequence(repeatStrike());
}

eng::Sequence GuardianKillVolume::repeatStrike() {
    co_await eng::seconds(repeatInterval());
    // The handle refers to this very sequence, so it is cleared first; otherwise tryStrike() could
    // find it running and stop the sequence that is calling it.
    killHeroCoroutine = {};
    tryStrike();
}

}  // namespace gh
