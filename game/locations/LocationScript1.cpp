/*
 * Carries the story logic of the house: a changed game state comes in through gameStateChanged,
 * and react answers with sounds, messages, animations and further state changes. Because progress
 * lives in those states, myStart can rebuild the scene from them. A dialogue state of 2 lets
 * spiritPressed open the dialogue, and 3 means it is told. The state startArrowHint gates a short
 * guide through the inventory, driven by three panel events. Many changes go through step, which
 * acts only from an expected old value, so a repeated trigger has no further effect.
 */
#include "game/locations/LocationScript1.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/IInGameUi.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/energy/EnergyManager.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/IStartGuideUi.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

// The house's logic is written against these numbers; a catalogue that moved one would
// silently rewire the house.
static_assert(idx(S::heartDementor1_K9) == 20 && idx(S::dementor1_K6) == 22);
static_assert(idx(S::doorStete8) == 29 && idx(S::bezlikFinish1) == 34 && idx(S::bezlik1) == 38);
static_assert(idx(S::skalaKrasn_K17) == 49 && idx(S::skalaSin_K0) == 50);
static_assert(idx(S::kletka_k18) == 58 && idx(S::doorStete14) == 59);
static_assert(idx(S::skalaJelt_K20) == 60 && idx(S::key5_K21) == 63);
static_assert(idx(S::dementor3_K21) == 66 && idx(S::bezlik2) == 68 && idx(S::doorStete24) == 71);
static_assert(idx(S::key_Cherep_K16) == 94 && idx(S::monetsK0K23) == 96);
static_assert(idx(S::openOrClozeArka2_k16) == 101 && idx(S::heartDementor4_K25) == 105);
static_assert(idx(S::skalaZelen_K27) == 113 && idx(S::bezlik3AndDementors_K24) == 121);
static_assert(idx(S::kolonka_K29) == 129 && idx(S::bezlik4) == 130);
static_assert(idx(S::pautina_K29) == 132 && idx(S::portal_K0) == 134);
static_assert(idx(S::spirit6) == 178 && idx(S::spirit15) == 187 && idx(S::spirit19) == 191);
static_assert(idx(S::spirit21) == 193 && idx(S::doorState_new1) == 196);
static_assert(idx(S::kristtalSlot_Zone0) == 198 && idx(S::mnogolikStateZone0) == 202);
static_assert(idx(S::door3Zone0) == 206 && idx(S::prohodZone1) == 219);
static_assert(idx(S::kristtalSlot_Zone1) == 227 && idx(S::ricar1State) == 230);
static_assert(idx(S::prohodZone1ZoneMain) == 233 && idx(S::portal1_2) == 237);
// The first and last altar are pinned because react loops over the numbers between them, 238 to
// 241.
static_assert(idx(S::altarForPortal_1) == 238 && idx(S::altarForPortal_4) == 241);
static_assert(idx(S::Stena_otodvigZone1) == 253 && idx(S::devka1) == 254);
// 255 to 277 is one number for each dialogue from 2 to 24, which both the range test in react and
// the table built in myAwake count on.
static_assert(idx(S::devka2) == 255 && idx(S::devka24) == 277);
static_assert(idx(S::sawHintFroze) == 282 && idx(S::startArrowHint) == 286);

constexpr int kirkaItem = 21;  // the purged pickaxe of an earlier edition
// The same number as kristalSin in Items::gameItemsSpace0, counted on from key1 = 1; a reordering
// there has to be carried over here.
constexpr int blueCrystalItem = 17;
constexpr int hintAltarsPortal = 119;

// Used when nothing is attached to the guide seam: the in-game UI manager's own hands.
struct InGameUiGuide : IStartGuideUi {
    // The method is a template argument, so one body does the null check and the logging for the
    // six hands below.
    template <void (InGameUiManager::*Fn)()>
    static void call(const char* what) {
        if (InGameUiManager* m = InGameUiManager::Instance.get())
            (m->*Fn)();
        else
            eng::log::debug("no in-game UI: {} skipped", what);
    }
    void startGuideHandToInventory() override {
        call<&InGameUiManager::startGuideHandToInventory>("startGuideHandToInventory");
    }
    void hideGuideHandToInventory() override {
        call<&InGameUiManager::hideGuideHandToInventory>("hideGuideHandToInventory");
    }
    void startGuideHandToCellPanelItem() override {
        call<&InGameUiManager::startGuideHandToCellPanelItem>("startGuideHandToCellPanelItem");
    }
    void hideGuideHandToCellPanelItem() override {
        call<&InGameUiManager::hideGuideHandToCellPanelItem>("hideGuideHandToCellPanelItem");
    }
    void startGuideHandToCellPanelCloze() override {
        call<&InGameUiManager::startGuideHandToCellPanelCloze>("startGuideHandToCellPanelCloze");
    }
    void hideGuideHandToCellPanelCloze() override {
        call<&InGameUiManager::hideGuideHandToCellPanelCloze>("hideGuideHandToCellPanelCloze");
    }
};

// Without an inventory manager the answer is 0, the id that means no item, so comparisons with a
// real item simply fail.
int inHandItem() {
    return InventoryManager::Instance ? InventoryManager::Instance->InHandItemInd() : 0;
}

}  // namespace

// The table gets 25 entries, 253 to 277, so that the dialogue number is the index: dialogue 22 is
// told by state 275. A table that already has entries is kept as it is.
void LocationScript1::myAwake() {
    Instance = this;
    // Dialogue n is told by state devka n, which is 253 + n.
    if (devkaActionID.empty())
        for (int n = 0; n <= 24; ++n) devkaActionID.push_back(idx(S::devka1) - 1 + n);
}

// Makes this script reachable through two seams and subscribes it to the panel events. myOnDisable
// must undo exactly this list, so a new event or seam has to be added in both.
void LocationScript1::myOnEnable() {
    Seam<IMainLocationScript>::attach(this);
    Seam<ICreatureLocation>::attach(this);
    const auto listener = EventListener::bind<&LocationScript1::onEvent>(this);
    EventManager::StartListening(MyEventsNames::ITEM_TAKEN_TO_HAND, listener);
    EventManager::StartListening(MyEventsNames::CELL_PANEL_OPENED, listener);
    EventManager::StartListening(MyEventsNames::CELL_PANEL_CLOZED, listener);
}

void LocationScript1::myOnDisable() {
    Seam<IMainLocationScript>::detach(this);
    Seam<ICreatureLocation>::detach(this);
    // Bound afresh rather than stored; it has to name the same method and object as the one in
    // myOnEnable to match it.
    const auto listener = EventListener::bind<&LocationScript1::onEvent>(this);
    EventManager::StopListening(MyEventsNames::ITEM_TAKEN_TO_HAND, listener);
    EventManager::StopListening(MyEventsNames::CELL_PANEL_OPENED, listener);
    EventManager::StopListening(MyEventsNames::CELL_PANEL_CLOZED, listener);
}

void LocationScript1::onEvent(const std::string& name, bool) {
    if (name == MyEventsNames::ITEM_TAKEN_TO_HAND)
        onItemTakenToHand();
    else if (name == MyEventsNames::CELL_PANEL_OPENED)
        onICellPanelOpened();
    else if (name == MyEventsNames::CELL_PANEL_CLOZED)
        onCellPanelClozed();
}

// Puts the story objects into their resting look and lays the saved progress over it. The old save
// is brought up to date before catchUpSights runs, so that step works with the adjusted progress.
void LocationScript1::myStart() {
    show(ognemetTriRichagaGO, false);
    show(ognemetKillEnemyGO, false);
    show(DementorK26GO, false);
    show(Dementor0GO, false);
    restoreSpider();
    show(loopSoundbezlikKristStoitNotActive, false);
    show(loopSoundbezlikKristStoitActive, false);
    show(loopSoundSkeletK23GO, false);
    show(batGo, false);
    show(DementorKeyProhod2GO, false);
    restoreFinalScene();
    bringOldSaveUpToDate();
    catchUpSights();
    show(startGuideWallGO, false);
    show(arrowHintStartDoorInGO, false);
}

// The speaker lures the spider away at 3 and is silent at 4; a scene left during the
// 30 seconds in between comes back with the speaker already silent.
void LocationScript1::restoreSpider() {
    const int kolonka = getState(idx(S::kolonka_K29));
    // The state is read once, so a saved 3 passes both tests: the spider gets its final pose, and
    // then the state is moved on to 4. A saved 4 only sets the pose.
    if (kolonka > 2) intPar(paukGo, 4);
    if (kolonka == 3) setState(idx(S::kolonka_K29), 4, true, true);
}

void LocationScript1::restoreFinalScene() {
    show(DementorDevkaFinalGO, false);
    // Every branch sets the same three objects, so the result does not depend on how the scene
    // file left them. A new case has to do the same.
    switch (getState(idx(S::portal_K0))) {
        case 3:
            show(BezlikBelGO, true);
            intPar(BezlikBelAnimator, 1);
            show(dementorBezlikBelGO, true);
            show(dementorBezlikBelLedGO, false);
            break;
        case 4:
            show(BezlikBelGO, true);
            intPar(BezlikBelAnimator, 5);
            show(dementorBezlikBelGO, false);
            show(dementorBezlikBelLedGO, true);
            intPar(dementorBezlikBelLedAnimator, 1);
            // Only a scene left at 4 comes back with the final music; at 5 the figures are
            // restored without it.
            if (SoundManager* sm = SoundManager::Instance()) sm->playMusicFinal();
            break;
        case 5:
            show(BezlikBelGO, false);
            show(dementorBezlikBelGO, false);
            show(dementorBezlikBelLedGO, true);
            intPar(dementorBezlikBelLedAnimator, 1);
            break;
        default:  // 1 and 2: the finale has not begun
            show(BezlikBelGO, false);
            show(dementorBezlikBelGO, false);
            show(dementorBezlikBelLedGO, false);
            break;
    }
}

// Runs at every start, not once per save: after the pickaxe is gone, the inventory check keeps it
// from being removed again.
void LocationScript1::bringOldSaveUpToDate() {
    if (InventoryManager* inv = InventoryManager::Instance.get();
        inv && inv->isItemInInventory(kirkaItem))
        inv->removeItemFromInventory(kirkaItem);
    if (IHintModel* h = Seam<IHintModel>::get("completeAction")) {
        h->completeAction(91, false);
        h->completeAction(110, false);
    }
}

// The bound operation of the pressed object does the work; its name means nothing here.
void LocationScript1::objectPressed(const std::string&) {}

void LocationScript1::gameStateChanged(const std::string& name, bool) {
    int index = -1;
    // The event name is the state's index in decimal and must be a number to its last character:
    // "196" gives 196, while "196a" and an empty name are ignored. The value is then read from the
    // state itself, not taken from the event.
    const char* end = name.data() + name.size();
    if (auto [p, ec] = std::from_chars(name.data(), end, index); ec != std::errc{} || p != end)
        return;
    react(index, getState(index));
}

// Answers one state change. Ranges of like states are handled first and return; the rest go
// through the switch. Values without a branch of their own do nothing here.
void LocationScript1::react(int index, int value) {
    // These two come before the early returns below, so they see every change, including those in
    // the ranges.
    reactEast2(index, value);
    reactSights(index, value);
    if (index >= idx(S::bezlikFinish1) && index <= idx(S::bezlikFinish4)) {
        // Any one of the four is enough: the first to reach 2 moves spirit19 from 1 to 2, and the
        // later ones find it past 1.
        if (value == 2) step(idx(S::spirit19), 1, 2);
        return;
    }
    if (index >= idx(S::altarForPortal_1) && index <= idx(S::altarForPortal_4)) {
        // A change of any altar checks all four again. With 238, 239 and 241 at 2 but 240 still at
        // 1, the return leaves react altogether; only the last altar to reach 2 gets past the loop
        // and opens the portal.
        for (int a = idx(S::altarForPortal_1); a <= idx(S::altarForPortal_4); ++a)
            if (getState(a) != 2) return;
        setState(idx(S::portal1_2), 2, true, true);
        if (IHintModel* h = Seam<IHintModel>::get("completeAction"))
            h->completeAction(hintAltarsPortal, true);
        return;
    }
    // The first dialogue is left out of the range because afterFirstDialog plays sound 369 for it,
    // timed to the fading.
    if (index >= idx(S::devka2) && index <= idx(S::devka24)) {
        if (value == 3) sound(369);
        return;
    }
    switch (static_cast<S>(index)) {
        case S::heartDementor1_K9:
            if (value == 2) monolog(25);
            break;
        case S::dementor1_K6:
            if (value == 3) monolog(41);
            break;
        case S::doorStete8:
            if (value == 2) {
                // Set outright instead of through step, so both spirits get these values whatever
                // they held before.
                setState(idx(S::spirit21), 1, true, true);
                setState(idx(S::spirit6), 2, true, true);
            }
            break;
        case S::bezlik1:
            if (value == 2) {
                intPar(bezlik1Aimator, 1);
                sound(117);
            } else if (value == 3) {
                freeBezlikComplete1();
            }
            break;
        case S::skalaKrasn_K17:
        case S::skalaZelen_K27:
            // Both rocks share the message for a crystal put back, 16; the blue one below has its
            // own, 3.
            reactSkala(value, 16);
            break;
        case S::skalaSin_K0:
            reactSkala(value, 3);
            // The first opening of this rock begins the inventory guide. The hint is raised to 2
            // before the hand is shown, since 2 is the value the panel handlers below wait for;
            // opening the rock again finds 2 or more and starts nothing.
            if (value == 2 && getState(idx(S::startArrowHint)) == 1) {
                setState(idx(S::startArrowHint), 2, true, true);
                guide().startGuideHandToInventory();
            }
            break;
        case S::skalaJelt_K20:
            if (value == 2) monolog(35);
            reactSkala(value, 16);
            break;
        case S::kletka_k18:
            // Dialogue 11 is not offered any more once bezlik2 has reached 3.
            if (value == 2 && getState(idx(S::bezlik2)) != 3) step(idx(S::devka11), 1, 2);
            break;
        case S::doorStete14:
            if (value == 2) step(idx(S::devka7), 1, 2);
            break;
        case S::key5_K21:
            if (value == 2) monolog(39);
            break;
        case S::dementor3_K21:
            if (value == 3) monolog(42);
            break;
        case S::bezlik2:
            if (value == 2) {
                intPar(bezlik2Aimator, 1);
                sound(117);
            } else if (value == 3) {
                freeBezlikComplete2();
            }
            break;
        case S::doorStete24:
            if (value == 2) step(idx(S::spirit15), 1, 2);
            break;
        case S::key_Cherep_K16:
            if (value == 2) monolog(53);
            break;
        case S::monetsK0K23:
            if (value == 2) {
                monolog(54);
            } else if (value == 3) {
                // The coins change hands in the scene first, and the message follows.
                monetsToSkelet();
                monolog(55);
            }
            break;
        case S::openOrClozeArka2_k16:
            if (value == 2) monolog(57);
            break;
        case S::heartDementor4_K25:
            if (value == 2) monolog(61);
            break;
        case S::bezlik3AndDementors_K24:
            if (value == 4) freeBezlikComplete3();
            break;
        case S::kolonka_K29:
            if (value == 1) {
                sound(105);
            } else if (value == 3) {
                startSpiderFleesAndKolonkaStops();
                sound(105);
                // Reaching 3 ends dialogue 16 and offers 24; the change to 4 ends 24. An untouched
                // dialogue 16, still at 1, is not marked as told.
                step(idx(S::devka16), 2, 3);
                step(idx(S::devka24), 1, 2);
            } else if (value == 4) {
                step(idx(S::devka24), 2, 3);
            }
            break;
        case S::bezlik4:
            if (value == 2) {
                intPar(bezlik4Aimator, 1);
                sound(117);
            } else if (value == 3) {
                freeBezlikComplete4();
            }
            break;
        case S::pautina_K29:
            if (value == 3) {
                // Dialogue 15 is also ended by closing its panel in clozeSpiritDialog; whichever
                // comes first moves it to 3, and the other finds nothing to do.
                step(idx(S::devka15), 2, 3);
                step(idx(S::devka16), 1, 2);
            }
            break;
        // Start of a chain in which each solved task ends one dialogue and offers the next: this
        // door offers 2, the crystal slot ends 2 and offers 3, mnogolikStateZone0 ends 3 and
        // offers 4, and door3Zone0 ends 4.
        case S::doorState_new1:
            if (value == 3) {
                sound(301);
                step(idx(S::devka2), 1, 2);
            }
            break;
        case S::kristtalSlot_Zone0:
            if (value == 3) {
                step(idx(S::devka2), 2, 3);
                step(idx(S::devka3), 1, 2);
                // Ends the inventory guide: with the hint at 3 the panel handlers return at once.
                step(idx(S::startArrowHint), 2, 3);
            }
            break;
        case S::mnogolikStateZone0:
            if (value == 3) {
                step(idx(S::devka4), 1, 2);
                step(idx(S::devka3), 2, 3);
            }
            break;
        case S::door3Zone0:
            if (value == 2) {
                sound(322);
                if (SoundManager* sm = SoundManager::Instance()) sm->playMusicZone0();
                step(idx(S::devka4), 2, 3);
            }
            break;
        case S::prohodZone1:
            // The two passages watch each other. If this one reaches 3 first, the other is not at
            // 3 yet and nothing happens; when the other then gets to 3, its branch moves this one
            // to 4. Neither branch answers to 4, so the exchange stops there.
            if (value == 3) step(idx(S::prohodZone1ZoneMain), 3, 4);
            break;
        case S::prohodZone1ZoneMain:
            if (value == 3) step(idx(S::prohodZone1), 3, 4);
            break;
        case S::kristtalSlot_Zone1:
            // The wall follows the slot both ways: 2 moves it from 1 to 2, and any other value
            // takes it back from 2 to 1.
            if (value == 2)
                step(idx(S::Stena_otodvigZone1), 1, 2);
            else
                step(idx(S::Stena_otodvigZone1), 2, 1);
            break;
        case S::ricar1State:
            if (value == 2) odelyMeshokOnRicar1();
            break;
        case S::sawHintFroze:
            if (value == 2) step(idx(S::startArrowHint), 4, 5);
            break;
        default:
            break;
    }
}

// A rock: 1 closed again (the crystal was put back), 2 opened, 3 its crystal taken.
void LocationScript1::reactSkala(int value, int monologOnBack) {
    // Closing and taking the crystal share sound 173, but only closing brings a message, whose
    // number depends on the rock and is passed in. Values outside 1 to 3 are ignored.
    if (value == 1) {
        sound(173);
        monolog(monologOnBack);
    } else if (value == 2) {
        sound(80);
    } else if (value == 3) {
        sound(173);
    }
}

void LocationScript1::onICellPanelOpened() {
    eng::log::info("onICellPanelOpened");
    // Only 2 means the guide is running; before and after it the panel opens without any hands.
    if (getState(idx(S::startArrowHint)) != 2) return;
    // A player who already holds the crystal has no item left to pick, so the guide skips ahead to
    // the close button.
    if (inHandItem() == blueCrystalItem) {
        guide().startGuideHandToCellPanelCloze();
    } else {
        guide().hideGuideHandToInventory();
        guide().startGuideHandToCellPanelItem();
    }
}

void LocationScript1::onItemTakenToHand() {
    // Both conditions count: taking another item leaves the hand on the panel item, so the guide
    // goes on waiting for the crystal.
    if (getState(idx(S::startArrowHint)) != 2 || inHandItem() != blueCrystalItem) return;
    guide().hideGuideHandToCellPanelItem();
    guide().startGuideHandToCellPanelCloze();
}

void LocationScript1::onCellPanelClozed() {
    if (getState(idx(S::startArrowHint)) != 2) return;
    // The hint itself stays at 2, so opening the panel again brings the hands back until the
    // crystal slot is filled.
    guide().hideGuideHandToCellPanelCloze();
}

void LocationScript1::startMoveGuide() {
    HeroMoveController* mover =
        heroGO ? heroGO->getComponentInChildren<HeroMoveController>(true) : nullptr;
    // Without a mover the wall must not go up: it is taken down only by the callback the mover is
    // given below, so the way would stay shut.
    if (!mover) {
        eng::log::error("LocationScript1: no movement controller under heroGO, no move guide");
        return;
    }
    // The callback holds a Ref instead of this, because the guide may finish after the script is
    // gone.
    mover->startGuideOnStart([self = eng::Ref<LocationScript1>(this)] {
        if (LocationScript1* s = self.get()) s->onStartGuideComplete();
    });
    // The wall closes the way while moving is being taught, and the arrow stays hidden until
    // onStartGuideComplete swaps the two.
    show(startGuideWallGO, true);
    show(arrowHintStartDoorInGO, false);
}

void LocationScript1::onStartGuideComplete() {
    show(startGuideWallGO, false);
    show(arrowHintStartDoorInGO, true);
}

// --- the girl's dialogues

int LocationScript1::devkaState(int spiritInd) const {
    // An unknown dialogue gives 0, which is not the 2 that spiritPressed asks for, so such a press
    // is ignored.
    if (spiritInd < 0 || spiritInd >= static_cast<int>(devkaActionID.size())) return 0;
    return getState(devkaActionID[static_cast<std::size_t>(spiritInd)]);
}

void LocationScript1::spiritPressed(int spiritInd) {
    const LocationManager* lm = LocationManager::Instance.get();
    // A press counts only in the basic control mode, so a dialogue cannot be opened on top of
    // another mode.
    if (!lm || !lm->isEqualGameControlType(LocationManager::GameControlType::basic)) return;
    if (devkaState(spiritInd) != 2) return;
    InGameUiManager* ui = InGameUiManager::Instance.get();
    if (!ui) {
        eng::log::error("LocationScript1: no in-game UI for dialogue {}", spiritInd);
        return;
    }
    // Opening changes no state; progress is made in clozeSpiritDialog, which the panel calls back
    // with the dialogue's number. The last argument is true for the first dialogue alone.
    ui->showSpiritDialogPanel(
        spiritInd,
        [self = eng::Ref<LocationScript1>(this)](int n) {
            if (LocationScript1* s = self.get()) s->clozeSpiritDialog(n);
        },
        spiritInd == 1);
}

void LocationScript1::clozeSpiritDialog(int spiritInd) {
    if (spiritInd == 1) {
        // A second close of the first dialogue finds 3 here and stops, otherwise the sequence
        // below would run twice.
        if (getState(idx(S::devka1)) != 2) return;
        setState(idx(S::devka1), 3, true, true);
        sound(169);
        // Returns without giving the controls back: the sequence does that itself, 8.5 s after the
        // close.
        startSequence(afterFirstDialog());
        return;
    }
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showGameControl();
    if (LocationManager* lm = LocationManager::Instance.get()) lm->setControlModeToHero();
    // These dialogues count as told once closed. Others, such as 2, 3, 4 and 16, stay at 2 and can
    // be opened again until react moves them on when their task is done.
    static constexpr int toldOnClose[] = {6, 7, 8, 9, 10, 12, 15, 19, 20};
    for (int n : toldOnClose)
        if (n == spiritInd && spiritInd < static_cast<int>(devkaActionID.size()))
            step(devkaActionID[static_cast<std::size_t>(n)], 2, 3);
    // Written out instead of using step, because the final sequence must start only together with
    // the change from 2 to 3.
    if (spiritInd == 22 && getState(idx(S::devka22)) == 2) {
        setState(idx(S::devka22), 3, true, true);
        startSequence(finalDementorComes());
    }
}

// The first dialogue ends the waking: the energy comes back, the girl fades, and only then
// may the hero move; the movement guide follows.
eng::Sequence LocationScript1::afterFirstDialog() {
    co_await eng::seconds(0.5f);
    // Looked up afresh after each wait, since the interface and the managers may be gone by then.
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showEnergyViewGameControl();
    intPar(devka1Animator, 4);
    if (EnergyManager* e = EnergyManager::Instance.get()) e->setCurrEnergyAfterTempLowEnergy();
    co_await eng::seconds(8.0f);
    intPar(devka1Animator, 5);
    sound(369);
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showGameControl();
    // Control goes back to the hero before the guide starts, because the guide teaches movement
    // and needs a hero that can move.
    if (LocationManager* lm = LocationManager::Instance.get()) lm->setControlModeToHero();
    startMoveGuide();
}

// --- what the hero asks of the house

namespace {
// A point not set in the scene gives null, so whoever asks for one of the five points below has to
// check it.
eng::Transform* pointOf(const eng::Ref<eng::GameObject>& go) {
    return go ? &go->transform() : nullptr;
}
}  // namespace

eng::Transform* LocationScript1::startSpawnPoint() {
    return pointOf(startSpawnPointGO);
}
eng::Transform* LocationScript1::cameraK1SpawnPoint() {
    return pointOf(cameraK1SpawnPointGO);
}
eng::Transform* LocationScript1::zaKartinoySpawnPoint() {
    return pointOf(zaKartinoySpawnPointGO);
}
eng::Transform* LocationScript1::sundukSpawnPoint() {
    return pointOf(sundukSpawnPointGO);
}
eng::Transform* LocationScript1::finalWakeUpPoint() {
    return pointOf(finalWakeUpPointGO);
}
void LocationScript1::comesLater(const char* op) {
    eng::log::info("LocationScript1.{}: not in this build yet", op);
}

// The old value acts as a guard: step(idx(S::devka16), 2, 3) leaves a dialogue at 1 alone, so one
// that was never offered is not marked as told, and one already at 3 is not announced again.
void LocationScript1::step(int index, int from, int to) {
    if (getState(index) == from) setState(index, to, true, true);
}

// Without an in-game UI on the seam the message is dropped, and the game goes on.
void LocationScript1::monolog(int n) {
    if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg")) ui->showMonologMsg(n);
}

void LocationScript1::sound(int n) {
    SoundManager::PlaySound(n);
}

IStartGuideUi& LocationScript1::guide() {
    // Static, so the returned reference stays valid after the call.
    static InGameUiGuide fallback;
    // Asked at every call rather than remembered, so a guide attached later takes over from the
    // next hand on.
    if (Seam<IStartGuideUi>::attached()) return *Seam<IStartGuideUi>::get("guide");
    return fallback;
}

void LocationScript1::show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

void LocationScript1::intPar(const eng::Ref<eng::Animator>& a, int v) {
    if (eng::Animator* p = a.get()) p->setInteger("intPar", v);
}

// For scene references to an object rather than its animator; the animator must sit on that very
// object, and without one the call does nothing.
void LocationScript1::intPar(const eng::Ref<eng::GameObject>& go, int v) {
    eng::Animator* a = go ? go->getComponent<eng::Animator>() : nullptr;
    if (a) a->setInteger("intPar", v);
}

}  // namespace gh
