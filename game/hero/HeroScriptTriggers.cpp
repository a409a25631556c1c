// The trigger volumes the house's hero walks into: by trigger type first, then by tag.
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/IMainLocationScript.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/hero/HeroMoveController.h"
#include "game/hero/HeroScript.h"
#include "game/hero/HeroSpawnPoints.h"
#include "game/hero/HeroTriggerScript.h"
#include "game/hero/HeroUi.h"
#include "game/hero/IndexScript.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

namespace {
using T = HeroTriggerScript::HeroTriggerType;

// Folds "no GameStates" and "no table loaded" into one null, so callers have a single check to
// make.
GameStates* states() {
    GameStates* s = GameStates::Instance.get();
    return s && s->hasTable() ? s : nullptr;
}

// A missing table or an index out of range reads as 0, the same as a state that really is 0.
int stateOf(int ind) {
    const GameStates* s = states();
    return s && s->isValidIndex(ind) ? s->getSettledGameStateValue(ind) : 0;
}

void setState(int ind, int val) {
    if (GameStates* s = states(); s && s->isValidIndex(ind))
        s->setGameStateValue(ind, val, true, true);
}

// Moves a state on only from the expected step: setIf(206, 3, 5) writes 5 when 206 reads 3 and
// leaves any other value alone. This keeps a repeated entry from setting progress back. Each was
// value used here is above 0, so the 0 of an unreadable state never matches.
void setIf(int ind, int was, int val) {
    if (stateOf(ind) == was) setState(ind, val);
}

void hint(int action) {
    if (IHintModel* h = Seam<IHintModel>::get("completeAction")) h->completeAction(action, true);
}

IMainLocationScript* mainScript(const char* call) {
    return Seam<IMainLocationScript>::get(call);
}

// The call is skipped when there is no main location, and its name is passed along as the label.
// The do/while makes it a single statement, which the unbraced if/else chain in onTriggerExit
// depends on.
#define GH_LOC(op)                                               \
    do {                                                         \
        if (IMainLocationScript* l_ = mainScript(#op)) l_->op(); \
    } while (0)
}  // namespace

// One collider can pass through all three steps, as the type, portal and tag checks don't exclude
// each other. heroTrigger keeps the last typed trigger entered and isn't cleared on exit.
void HeroScript::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& go = other.gameObject();
    if (auto* t = go.getComponent<HeroTriggerScript>()) {
        heroTrigger = t;
        runTriggerType(*t);
    }
    portalTriggerTouched(other);
    runTriggerTag(other);
}

void HeroScript::runTriggerType(HeroTriggerScript& t) {
    switch (t.heroTriggerType) {
        case T::zone0KillDementor:
            setIf(206, 3, 5);
            break;
        case T::heroEnterVerhZone0Action93:
            hint(93);
            // The hint is completed on each entry, while the state moves from 3 to 4 only if it
            // still stands at 3.
            setIf(286, 3, 4);
            break;
        case T::gotoKrisaAction101:
            hint(101);
            break;
        case T::gotoRicarAction103:
            hint(103);
            break;
        case T::gotoSundukFromZone1Action10:
            hint(10);
            break;
        case T::completeOgnemetSundukAction11:
            hint(11);
            GH_LOC(completeOgnemet_K7);
            break;
        case T::gotoRoom3PeshAction120:
            hint(120);
            break;
        case T::gotoKristZelPeshAction124:
            hint(124);
            break;
        case T::trigMonolog64:
            GH_LOC(checkAllBezlikNearPortalOnTouchNriggerHero);
            break;
        case T::gotoAfterAtronah1Action133:
            hint(133);
            break;
        case T::gototronah2MouseAction134:
            hint(134);
            break;
        case T::heroEnterRoomAtronah1:
            // With 259 at 1 and 222 at 3, entering sets them to 2 and 4. Once they read so, a
            // further entry only writes 2 into 278 again, which has no condition.
            setIf(259, 1, 2);
            setState(278, 2);
            setIf(222, 3, 4);
            break;
        case T::heroEnterRoomKolyaHeart:
            setIf(270, 1, 2);
            setState(279, 2);
            break;
        case T::finalPortalActivateDialogDevkaDementor:
            GH_LOC(onHeroTrigLastDialogDevka);
            break;
        case T::kosmosTrigger: {
            IMainLocationScript* loc = mainScript("kosmosTrigger spawn point");
            const HeroSpawnPoints* own =
                currLocationGO ? currLocationGO->getComponent<HeroSpawnPoints>() : nullptr;
            // Takes the point from the main location when there is one, and from the
            // HeroSpawnPoints on currLocationGO only when there is none. A main location that
            // returns null is not backed up by the second source.
            auto pick =
                [&](eng::Transform* (IMainLocationScript::*fromLoc)(),
                    eng::Ref<eng::GameObject> HeroSpawnPoints::*fromOwn) -> eng::Transform* {
                if (loc) return (loc->*fromLoc)();
                eng::GameObject* g = own ? (own->*fromOwn).get() : nullptr;
                return g ? &g->transform() : nullptr;
            };
            using L = IMainLocationScript;
            using P = HeroSpawnPoints;
            eng::Transform* to = nullptr;
            // State 172 picks the place: 1 gives the start point if 208 is 1 and the cameraK1
            // point otherwise, 2 gives zaKartinoy. Any other value, including the 0 read without a
            // state table, gives sunduk.
            const int place = stateOf(172);
            if (place == 1)
                to = stateOf(208) == 1 ? pick(&L::startSpawnPoint, &P::startSpawnPointGO)
                                       : pick(&L::cameraK1SpawnPoint, &P::cameraK1SpawnPointGO);
            else if (place == 2)
                to = pick(&L::zaKartinoySpawnPoint, &P::zaKartinoySpawnPointGO);
            else
                to = pick(&L::sundukSpawnPoint, &P::sundukSpawnPointGO);
            if (!to) {
                eng::log::error("HeroScript: kosmosTrigger has no spawn point to send the hero to");
                break;
            }
            placeHero(to);
            break;
        }
    }
}

// The spawn point is looked up after the half second, so the blow uses the one valid when it
// lands.
eng::Sequence HeroScript::fireBlowLater() {
    co_await eng::seconds(0.5f);
    decHeroEnergyOnDamageOther(decEnergyType::damageFire, cameraK1SpawnPoint());
}

// Only the first matching tag acts, and an unknown tag does nothing.
void HeroScript::runTriggerTag(eng::Collider& other) {
    eng::GameObject& go = other.gameObject();
    const std::string& tag = go.tag;
    if (tag == "ognemetFireActive") {
        EventManager::TriggerEvent(MyEventsNames::HERO_DEAD_IN_FIRE, true);
        SoundManager::PlaySound(20);
        // The hero is passed as a parameter, not captured: a coroutine keeps its parameters in its
        // own frame, while a lambda's captures would die with the temporary lambda before the wait
        // is over. The event goes out at the touch and again half a second later, just before the
        // blow.
        startSequence([](HeroScript* self) -> eng::Sequence {
            co_await eng::seconds(0.5f);
            EventManager::TriggerEvent(MyEventsNames::HERO_DEAD_IN_FIRE, true);
            self->decHeroEnergyOnDamageOther(decEnergyType::damageFire, self->cameraK1SpawnPoint());
        }(this));
    } else if (tag == "killOgnemetRichagiTrigger") {
        startSequence(fireBlowLater());
    } else if (tag == "trigKillHeroOnKolya") {
        SoundManager::PlaySound(85);
        // The location hears of this before the blow is dealt, so its handler runs ahead of
        // whatever the blow changes.
        GH_LOC(afterheroKilledOnKolya);
        decHeroEnergyOnDamageOther(decEnergyType::damageKolya, cameraK1SpawnPoint());
    } else if (tag == "ricar1Trigger") {
        GH_LOC(enteRricar1Trigger);
    } else if (tag == "ricar2Trigger") {
        GH_LOC(enteRricar2Trigger);
    } else if (tag == "batTrigger") {
        GH_LOC(enterBatTrigger);
    } else if (tag == "soundRik") {
        GH_LOC(enterSoundRik);
    } else if (tag == "soundGrom") {
        GH_LOC(enterSoundGrom);
    } else if (tag == "finalPortal") {
        enterFinalPortal();
    } else if (tag == "zone0Portal") {
        const IndexScript* idx = go.getComponent<IndexScript>();
        // A portal without an IndexScript is reported to the location as index 0.
        if (IMainLocationScript* l = mainScript("heroTouchZone0Portal"))
            l->heroTouchZone0Portal(idx ? idx->index : 0);
    } else if (tag == "heroCantUp") {
        if (HeroMoveController* h = hero()) h->heroEneterCantUpZone();
    }
}

// The game is won: the hero stops where he stands, the controls go, and the panel's button
// leads back to the menu. The saved place goes back to where he woke before the portal, so a
// game continued after the win starts in the hall, not inside the portal's volume again.
void HeroScript::enterFinalPortal() {
    if (LocationManager* lm = LocationManager::Instance.get()) lm->setControlModeToDisable();
    if (HeroMoveController* h = hero()) {
        // Input and velocity are both cleared, since disabling control alone need not stop a
        // movement already under way.
        h->resetControlFinger();
        h->resetVelocity();
        IMainLocationScript* loc = mainScript("finalWakeUpPoint");
        // Without a main location or a waking point the saved position is left as it is, and the
        // win panel is still shown.
        if (eng::Transform* p = loc ? loc->finalWakeUpPoint() : nullptr)
            h->keepSavedPosition(p->position());
    }
    heroUi::hideGameControl();
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get())
        ui->showCongratulationsPanel();
    else
        eng::log::error("HeroScript: the final portal with no general UI to end the game");
}

// Only tags whose effect lasts while the hero is inside need an exit; each of these undoes or
// closes its counterpart in runTriggerTag.
void HeroScript::onTriggerExit(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "ricar1Trigger")
        GH_LOC(exitRicar1Trigger);
    else if (tag == "ricar2Trigger")
        GH_LOC(exitRicar2Trigger);
    else if (tag == "heroCantUp")
        if (HeroMoveController* h = hero()) h->heroExitCantUpZone();
}

}  // namespace gh
