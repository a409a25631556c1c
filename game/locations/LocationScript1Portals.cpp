// The house's places and jumps: which of the three places holds the hero, the zone-0 portal
// maze, the chest, the ladder and the pressable portals.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameStates.h"
#include "game/hero/HeroScript.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {
using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}
// These indices are passed on as plain ints, so the build must fail if an enumerator moves.
static_assert(idx(S::heroLocationState) == 172 && idx(S::monolog_29) == 141);
static_assert(idx(S::sunduk_k23) == 122 && idx(S::monolog_49) == 149);
static_assert(idx(S::completeOgnemet_k7) == 139 && idx(S::prohodZoneMainPeshera) == 234);
static_assert(idx(S::arka2_K16) == 100 && idx(S::openOrClozeArka2_k16) == 101);
static_assert(idx(S::devka10) == 263 && idx(S::devka12) == 265 && idx(S::devka13) == 266 &&
              idx(S::devka15) == 268 && idx(S::devka18) == 271 && idx(S::devka20) == 273);

constexpr int placeHouse = 1, placePicture = 2, placeChest = 3;
constexpr int hintPicture = 28, hintChest = 46;
constexpr int zone0Sound = 56, chestSound = 89;
constexpr int zone0WayBack = 10;
constexpr const char* fromPortalIndKey = "fromPortalIndKey";

using Effect = HeroScript::JumpPortajEffect;

constexpr float arka2SlideTime = 1.7f;  // the slab's slide, a little over its 1.6 s clip

// Frees the lever by time alone; it does not look at the slab's state.
eng::Sequence releaseRichagArka2(LocationScript1* s) {
    co_await eng::seconds(arka2SlideTime);
    s->mayPressRichagArka2 = true;
}
}  // namespace

// Returns whether the jump began, so a caller can hold back its state changes, sounds and saved
// values when the hero did not go. The second argument only names the caller in the log.
bool LocationScript1::heroJump(eng::Transform* to, const char* what) {
    HeroScript* h = HeroScript::current.get();
    if (!h) {
        eng::log::error("LocationScript1.{}: no hero of the house to jump", what);
        return false;
    }
    return h->jumpToPortal(to, Effect::cameraZoomInOut);
}

eng::Sequence LocationScript1::monologLater(float delay, int n) {
    co_await eng::seconds(delay);
    monolog(n);
}

// The place is recorded on each visit, but what follows belongs to the first one: monolog_29 goes
// from 1 to 2 before the monologue is started, so later visits stop at the check.
void LocationScript1::jumpPortalKartina_K16() {
    setState(idx(S::heroLocationState), placePicture, true, true);
    if (getState(idx(S::monolog_29)) != 1) return;
    setState(idx(S::monolog_29), 2, true, true);
    startSequence(monologLater(1.0f, 31));
    hint(hintPicture);
    step(idx(S::devka10), 1, 2);
}

void LocationScript1::jumpFromPortalKartinaToLocation1() {
    setState(idx(S::heroLocationState), placeHouse, true, true);
    step(idx(S::devka12), 1, 2);
}

void LocationScript1::jumpFromSundukToLocation1() {
    setState(idx(S::heroLocationState), placeHouse, true, true);
}

void LocationScript1::jumpToSunduk() {
    if (getState(idx(S::sunduk_k23)) != 3) return;
    // A hero who cannot go (dead, or already on his way) stays in the house with it all undone.
    if (!heroJump(sundukSpawnPoint(), "jumpToSunduk")) return;
    // Written only after the jump has begun, or the state would put the hero in the chest while he
    // still stands in the house.
    setState(idx(S::heroLocationState), placeChest, true, true);
    hint(hintChest);
    sound(chestSound);
    // The hint and sound above accompany each jump; the rest runs only while monolog_49 is 1,
    // which the next line ends.
    if (getState(idx(S::monolog_49)) != 1) return;
    setState(idx(S::monolog_49), 2, true, true);
    step(idx(S::devka15), 1, 2);
    startSequence(monologLater(2.0f, 49));
    setState(idx(S::devka13), 3, true, true);
}

// Portals 0 to 9 look up their destination in jumpZone0Inds. Portal 10 leads back: it uses the
// remembered portal number directly as an index into jumpZone0Points. Entering portal 4 goes to
// point jumpZone0Inds[4] and stores 4, so portal 10 then leads to point 4.
void LocationScript1::heroTouchZone0Portal(int portalInd) {
    int point = -1;
    if (portalInd == zone0WayBack) {
        const eng::Prefs& prefs = eng::Prefs::instance();
        // The stored number wins over the member, and with no stored key the member keeps its
        // value.
        if (prefs.hasKey(fromPortalIndKey)) fromPortalInd = prefs.getInt(fromPortalIndKey, 6);
        point = fromPortalInd;
    } else if (portalInd >= 0 && portalInd < zone0WayBack &&
               portalInd < static_cast<int>(jumpZone0Inds.size())) {
        point = jumpZone0Inds[static_cast<std::size_t>(portalInd)];
    }
    // An unknown portal leaves point at -1, so this one test catches it together with an index
    // past the list and an empty entry.
    if (point < 0 || point >= static_cast<int>(jumpZone0Points.size()) ||
        !jumpZone0Points[static_cast<std::size_t>(point)]) {
        eng::log::error("LocationScript1: zone-0 portal {} leads to no point ({})", portalInd,
                        point);
        return;
    }
    eng::Transform* to = &jumpZone0Points[static_cast<std::size_t>(point)]->transform();
    if (!heroJump(to, "heroTouchZone0Portal")) return;
    sound(zone0Sound);
    // Remembered only after a jump that began, in the member and in the prefs alike; a refused
    // jump leaves the earlier way back intact.
    fromPortalInd = portalInd;
    eng::Prefs::instance().setInt(fromPortalIndKey, portalInd);
}

void LocationScript1::jumpOnLestnicaZone1(eng::GameObject* targetToJump) {
    if (!targetToJump) {
        eng::log::error("LocationScript1.jumpOnLestnicaZone1: no point to climb to");
        return;
    }
    // The result is dropped on purpose of nothing following it: no state or sound depends on this
    // climb.
    heroJump(&targetToJump->transform(), "jumpOnLestnicaZone1");
}

void LocationScript1::heroTouchPortal(eng::Collider& touchCollider) {
    HeroScript* h = HeroScript::current.get();
    if (!h) {
        eng::log::error("LocationScript1.heroTouchPortal: no hero of the house");
        return;
    }
    // No destination is chosen here; the hero is handed the collider and deals with the touch
    // himself.
    h->portalTriggerTouched(touchCollider);
}

void LocationScript1::disablePortalZoneMainPeshera() {
    // Each step names the value it expects, so a state that has already moved past it is not
    // pulled back.
    step(idx(S::prohodZoneMainPeshera), 3, 4);
    step(idx(S::devka18), 1, 2);
    step(idx(S::devka19), 1, 2);
    step(idx(S::devka20), 1, 2);
}

void LocationScript1::pressedRichagArka2_K16() {
    // The slab's animation does not block its state, so the lever waits for the slide itself.
    if (!mayPressRichagArka2) return;
    mayPressRichagArka2 = false;
    startSequence(releaseRichagArka2(this));
    // The target comes from arka2_K16 alone and is written to both states, which keeps them equal:
    // 2 gives 1, anything else gives 2.
    const int to = getState(idx(S::arka2_K16)) == 2 ? 1 : 2;
    setState(idx(S::arka2_K16), to, true, true);
    setState(idx(S::openOrClozeArka2_k16), to, true, true);
}

}  // namespace gh
