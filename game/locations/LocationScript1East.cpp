// The house's mechanical puzzles: the three levers of zone 1, the obelisks and the round
// staircase of K14, the clock of K23 and the spider's cage of K29. Each mechanism holds a
// press lock while it moves, so a second press during its animation does nothing.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/IInGameUi.h"
#include "game/core/decEnergyType.h"
#include "game/core/Seam.h"
#include "game/creatures/AtrohahZone1Script.h"
#include "game/hero/HeroScript.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/Items.h"
#include "game/locations/LocationScript1.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
using I = Items::gameItemsSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}
constexpr int item(I i) {
    return static_cast<int>(i);
}

// Both getState and setState take bare ints, so these checks tie each name to its number; moving
// an enumerator stops the build instead of silently driving another mechanism.
static_assert(idx(S::richagi_1) == 23 && idx(S::richagi_3) == 25 && idx(S::doorStete7) == 26);
// The four obelisks must stay consecutive: richagKruglLestPrecced reaches them by adding 0 to 3 to
// the first one's index.
static_assert(idx(S::obelisk_K14_1) == 41 && idx(S::obelisk_K14_4) == 44);
static_assert(idx(S::kruglLestnica_K14) == 45 && idx(S::devka9) == 262);
static_assert(idx(S::clockVerh_K23) == 89 && idx(S::shest1_K16) == 92);
// The numbers do not follow the names here (shest2 is 91, shest1 is 92), so the gears are listed
// by name in a table and not reached by an offset.
static_assert(idx(S::shest2_K16) == 91 && idx(S::shest3_K16) == 98 && idx(S::clockNiz_K23) == 99);
static_assert(idx(S::strelka1_k23) == 167 && idx(S::strelka2_k23) == 168);
static_assert(idx(S::kolonka_K29) == 129 && idx(S::kletkaDoor_K29) == 131);
static_assert(item(I::shesterenka1) == 23 && item(I::shesterenka3) == 25);
static_assert(idx(S::bezlikFinish2) == 35 && idx(S::bezlikFinish4) == 37 && idx(S::devka11) == 264);

// The staircase lever works only with the obelisks turned to this, the book page's clue.
constexpr int obeliskKey[4] = {1, 4, 3, 2};

// The levers turned up once more after a burst, for every branch but the atronah's fire.
eng::Sequence releaseTriRichaga(LocationScript1* s, float after) {
    co_await eng::seconds(after);
    s->mayPressTriRichaga = true;
}

// One sequence both puts out the flame and frees the levers, so they stay locked for as long as it
// burns. A missing flame object skips only the hiding; the lock is still released.
eng::Sequence fireAtLevers(LocationScript1* s) {
    co_await eng::seconds(1.5f);
    if (eng::GameObject* g = s->ognemetTriRichagaGO.get()) g->setActive(false);
    s->mayPressTriRichaga = true;
}

eng::Sequence fireAtAtronahEnds(LocationScript1* s) {
    co_await eng::seconds(3.0f);
    if (eng::GameObject* g = s->ognemetKillEnemyGO.get()) g->setActive(false);
    s->mayPressTriRichaga = true;
}

eng::Sequence releaseObelisks(LocationScript1* s) {
    co_await eng::seconds(1.7f);
    s->mayRotateObelisk = true;
}

eng::Sequence releaseStaircase(LocationScript1* s) {
    co_await eng::seconds(7.0f);
    s->mayPressKruglLestRichag = true;
}

// Takes the lock by pointer so that both clock hands can share it. The pointer is used a second
// after the caller has returned, so it must point at a member of the script, not at a local.
eng::Sequence releaseHand(bool* mayPress) {
    co_await eng::seconds(1.0f);
    *mayPress = true;
}

}  // namespace

// Without a hint model the call does nothing, and the mechanism that asked for the hint carries
// on.
void LocationScript1::hint(int actionInd) {
    if (IHintModel* h = Seam<IHintModel>::get("completeAction")) h->completeAction(actionInd, true);
}

// --- the three levers of zone 1

void LocationScript1::TriRichaga_Richag1_Pressed() {
    pressTriRichaga(idx(S::richagi_1));
}
void LocationScript1::TriRichaga_Richag2_Pressed() {
    pressTriRichaga(idx(S::richagi_2));
}
void LocationScript1::TriRichaga_Richag3_Pressed() {
    pressTriRichaga(idx(S::richagi_3));
}

// Turns one lever, then judges all three 0.4 seconds later. The lock taken here is not released
// here: each branch of evaluateTriRichaga has to start a sequence that does it, or the levers stay
// dead.
void LocationScript1::pressTriRichaga(int index) {
    if (!mayPressTriRichaga) {
        sound(179);
        return;
    }
    sound(35);
    mayPressTriRichaga = false;
    // Value 1 becomes 2, and anything else becomes 1, so an unexpected value also falls back into
    // the pair.
    setState(index, getState(index) == 1 ? 2 : 1, true, true);
    // The script goes in as a parameter, not a capture: the lambda object is gone once this
    // statement ends, while the coroutine keeps its own copy of its parameters through the wait.
    startSequence([](LocationScript1* s) -> eng::Sequence {
        co_await eng::seconds(0.4f);
        s->evaluateTriRichaga();
    }(this));
}

void LocationScript1::closeDoorUnderLevers() {
    // The guard keeps the door sound for a door that really was open; most wrong combinations find
    // it shut already.
    if (getState(idx(S::doorStete7)) != 2) return;
    setState(idx(S::doorStete7), 1, true, true);
    sound(349);
}

void LocationScript1::evaluateTriRichaga() {
    // The combination is read after the delay, from the states themselves. From 1,1,1, turning the
    // third lever gives 1,1,2 and opens the door; turning the first one next gives 2,1,2, which
    // falls to the last branch and shuts it.
    const int a = getState(idx(S::richagi_1)), b = getState(idx(S::richagi_2)),
              c = getState(idx(S::richagi_3));
    if (a == 1 && b == 2 && c == 1) {
        closeDoorUnderLevers();
        show(ognemetTriRichagaGO, true);
        sound(20);
        startSequence(fireAtLevers(this));
    } else if (a == 1 && b == 1 && c == 2) {
        setState(idx(S::doorStete7), 2, true, true);
        sound(349);
        startSequence(releaseTriRichaga(this, 1.5f));
    } else if (a == 2 && b == 1 && c == 1) {
        closeDoorUnderLevers();
        AtrohahZone1Script* atronah =
            atronahGO ? atronahGO->getComponentInChildren<AtrohahZone1Script>(true) : nullptr;
        // A missing atronah is only logged: the flame and its sound still play, and the sequences
        // below still run.
        if (atronah)
            atronah->killAtronah(false);
        else
            eng::log::error("LocationScript1: no atronah under atronahGO, nothing to burn");
        show(ognemetKillEnemyGO, true);
        sound(20);
        startSequence(fireAtAtronahEnds(this));
        startSequence(releaseTriRichaga(this, 1.5f));
    } else {
        closeDoorUnderLevers();
        startSequence(releaseTriRichaga(this, 1.5f));
    }
}

// --- the obelisks and the round staircase of K14

void LocationScript1::pressedObelisk1() {
    rotateObelisk(idx(S::obelisk_K14_1));
}
void LocationScript1::pressedObelisk2() {
    rotateObelisk(idx(S::obelisk_K14_2));
}
void LocationScript1::pressedObelisk3() {
    rotateObelisk(idx(S::obelisk_K14_3));
}
void LocationScript1::pressedObelisk4() {
    rotateObelisk(idx(S::obelisk_K14_4));
}

// All four obelisks share one lock, so turning one holds the other three for 1.7 seconds too.
void LocationScript1::rotateObelisk(int index) {
    if (!mayRotateObelisk) return;
    mayRotateObelisk = false;
    const int v = getState(index);
    // Cycles 1, 2, 3, 4 and back to 1. A value outside that range is left alone, though the sound
    // and the lock follow all the same.
    if (v >= 1 && v <= 4) setState(index, v == 4 ? 1 : v + 1, true, true);
    sound(83);
    startSequence(releaseObelisks(this));
}

void LocationScript1::richagKruglLestPrecced() {
    // Checked before the lock, so a wrong setting gives its refusal sound even while the staircase
    // moves. With all four at 1, the key 1,4,3,2 takes no turn of the first, three of the second,
    // two of the third and one of the fourth.
    for (int i = 0; i < 4; ++i)
        if (getState(idx(S::obelisk_K14_1) + i) != obeliskKey[i]) {
            sound(179);
            return;
        }
    if (!mayPressKruglLestRichag) return;
    mayPressKruglLestRichag = false;
    startSequence(releaseStaircase(this));
    // The state changes at once, while the lock lasts 7 seconds. Only the turn from 1 to 2 gives
    // the hint and moves devka9 on; turning back needs the same obelisk setting but tells nothing.
    if (getState(idx(S::kruglLestnica_K14)) == 1) {
        setState(idx(S::kruglLestnica_K14), 2, true, true);
        hint(23);
        step(idx(S::devka9), 1, 2);
    } else {
        setState(idx(S::kruglLestnica_K14), 1, true, true);
    }
    sound(84);
}

// Kolya's blow throws the hero out, and the staircase turns back behind him.
eng::Sequence LocationScript1::staircaseTurnsBack() {
    co_await eng::seconds(1.0f);
    // Written directly and not through the lever, so the staircase turns back whatever the
    // obelisks show.
    setState(idx(S::kruglLestnica_K14), 1, true, true);
    sound(84);
}

void LocationScript1::afterheroKilledOnKolya() {
    startSequence(staircaseTurnsBack());
}
void LocationScript1::heroKilledOnKolya() {
    startSequence(staircaseTurnsBack());
}

// --- the clock of K23

void LocationScript1::pressedClockVerh_K23() {
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) return;
    const int inHand = inv->InHandItemInd();
    struct Gear {
        int item, hintId, state, from, to;
    };
    // The target values 3, 3 and 4 are what pressStrelka demands before the hands will move;
    // change them in both places together.
    static constexpr Gear gears[] = {
        {item(I::shesterenka1), 68, idx(S::shest1_K16), 2, 3},
        {item(I::shesterenka2), 69, idx(S::shest2_K16), 2, 3},
        {item(I::shesterenka3), 70, idx(S::shest3_K16), 3, 4},
    };
    // The press looks only at the item in hand and uses one gear at most; with anything else in
    // hand it does nothing.
    for (const Gear& g : gears) {
        if (inHand != g.item) continue;
        inv->removeItemFromInventory(g.item);
        hint(g.hintId);
        step(g.state, g.from, g.to);
        sound(93);
        return;
    }
}

void LocationScript1::pressedStrelka1_k26() {
    pressStrelka(idx(S::strelka1_k23), mayPressStrelka1_k26);
}
void LocationScript1::pressedStrelka2_k26() {
    pressStrelka(idx(S::strelka2_k23), mayPressStrelka2_k26);
}

void LocationScript1::pressStrelka(int index, bool& mayPress) {
    // Until all three gears are in, either hand answers with a monologue and a sound, and no lock
    // is taken.
    if (getState(idx(S::shest1_K16)) != 3 || getState(idx(S::shest2_K16)) != 3 ||
        getState(idx(S::shest3_K16)) != 4) {
        monolog(77);
        sound(177);
        return;
    }
    if (!mayPress) return;
    // Once clockNiz_K23 is 2 the hands are frozen, so a solved clock cannot be turned away from
    // its hour.
    if (getState(idx(S::clockNiz_K23)) == 2) {
        sound(177);
        return;
    }
    mayPress = false;
    startSequence(releaseHand(&mayPress));
    const int hour = getState(index);
    // Hours run 1 to 12: 9 becomes 10, 12 becomes 1, and a value below 1 also starts again at 1.
    setState(index, hour >= 12 || hour < 1 ? 1 : hour + 1, true, true);
    // Both hands are read after the write, so either one may make the last move: with the first at
    // 10, turning the second from 11 to 12 solves it.
    if (getState(idx(S::strelka1_k23)) == 10 && getState(idx(S::strelka2_k23)) == 12 &&
        getState(idx(S::clockNiz_K23)) == 1) {
        setState(idx(S::clockNiz_K23), 2, true, true);
        hint(71);
        sound(95);
    }
    sound(178);
}

// --- the spider's cage of K29

void LocationScript1::pressed_DoorKletka_K29() {
    // While the column is below 3 the spider strikes and the door is not touched. Its animation
    // and sound come first, so they play even when no hero is found to hurt.
    if (getState(idx(S::kolonka_K29)) < 3) {
        intPar(paukGo, 1);
        sound(103);
        if (HeroScript* hero = heroGO ? heroGO->getComponentInChildren<HeroScript>(true) : nullptr)
            hero->DamageHeroAndMoveTCell(lockAtPointPaukGO ? &lockAtPointPaukGO->transform()
                                                           : nullptr,
                                         sundukSpawnPoint(), 1.1f, decEnergyType::damageRicar);
        return;
    }
    const int door = getState(idx(S::kletkaDoor_K29));
    // From 3 on, the door toggles between 1 and 2, and any other value stays put. The hint and the
    // bezlik4 step belong to the opening only.
    if (door == 1) {
        setState(idx(S::kletkaDoor_K29), 2, true, true);
        hint(51);
        step(idx(S::bezlik4), 1, 2);
    } else if (door == 2) {
        setState(idx(S::kletkaDoor_K29), 1, true, true);
    }
}

// --- the faceless ones of the east, freed where they were found: each then waits by the
// great portal (bezlikFinish n = 2)

void LocationScript1::freeBezlikComplete2() {
    setState(idx(S::bezlikFinish2), 2, true, true);
    intPar(bezlik2Aimator, 2);
    sound(118);
    step(idx(S::devka11), 2, 3);
}

void LocationScript1::freeBezlikComplete3() {
    setState(idx(S::bezlikFinish3), 2, true, true);
    intPar(bezlik3Aimator, 1);
}

void LocationScript1::freeBezlikComplete4() {
    setState(idx(S::bezlikFinish4), 2, true, true);
    intPar(bezlik4Aimator, 2);
    // The monologue waits 4 seconds in its own sequence; the state, the animation and the sound do
    // not wait for it.
    startSequence(monologLater(4.0f, 56));
    sound(118);
}

}  // namespace gh
