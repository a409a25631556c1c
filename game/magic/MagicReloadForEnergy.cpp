/*
 * Runs the energy-paid magic panel: a press on a button leads through the possession state and the
 * energy check to MagicUse, and then to a new look for the panel. The possession state in
 * GameStates decides what a press means, owned starting the magic and in use ending it, while the
 * look only follows it. The worn magics add a countdown that ends them by the same route as a
 * press. initOnInstantiate has to run before the buttons work, as it creates the button set and
 * brings each magic's look in line with the saved state.
 */
#include "game/magic/MagicReloadForEnergy.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/MyEventsNames.h"
#include "game/energy/EnergyManager.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/LocationManager.h"
#include "game/interaction/playerHandsScript.h"
#include "game/magic/MagicReloadForEnergyBtns.h"
#include "game/magic/MagicUse.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using GCT = LocationManager::GameControlType;
constexpr int notOwned = MagicReloadBasic::notOwned, owned = MagicReloadBasic::owned,
              inUse = MagicReloadBasic::inUse;

constexpr auto setActive = &MagicUse::setActive;
constexpr auto setControlType = &MagicUse::setControlType;

// Gives the kind of energy expense for a magic, not an amount; EnergyManager turns it into a
// number. The price label, the affordability check and the label colour go through this one
// mapping, so they cannot disagree. The press handlers name the same kinds directly when they
// charge, so a change here must be made there too.
decEnergyType priceOf(MagicReloadBasic::Magic m) {
    using M = MagicReloadBasic::Magic;
    switch (m) {
        case M::froze:
            return decEnergyType::useMagicFroze;
        case M::mouse:
            return decEnergyType::useMagicMouse;
        case M::maska:
            return decEnergyType::useMagicMaska;
        case M::mantiya:
            return decEnergyType::useMagicMantiya;
    }
    return decEnergyType::none;
}

// Subscribing and unsubscribing both build their listener here, so both name the same method on
// the same object.
EventListener listenerOf(MagicReloadForEnergy* s) {
    return EventListener::bind<&MagicReloadForEnergy::onEnergyCountChange>(s);
}

// Meant for the two worn magics: whatever is not the mask gets the mantle's time. The cast drops a
// fraction of a second, as the countdown works in whole seconds.
int wearSeconds(MagicReloadBasic::Magic m) {
    return static_cast<int>(m == MagicReloadBasic::Magic::maska ? GameSettings::maskaUseTime
                                                                : GameSettings::mantiyaUseTime);
}
}  // namespace

void MagicReloadForEnergy::start() {
    EventManager::StartListening(MyEventsNames::ENERGY_COUNT_CHANGE, listenerOf(this));
}

void MagicReloadForEnergy::onEnable() {
    // Before start() has run this does nothing, because start() makes the first subscription
    // itself; without the check the panel could be registered twice. Later enables restore what
    // onDisable removed.
    if (started())
        EventManager::StartListening(MyEventsNames::ENERGY_COUNT_CHANGE, listenerOf(this));
}

void MagicReloadForEnergy::onDisable() {
    EventManager::StopListening(MyEventsNames::ENERGY_COUNT_CHANGE, listenerOf(this));
}

// Shows a magic in one of three ways by switching two objects and its button. With Look::idle the
// first object is on, the second off and the button on; with Look::inUse the two objects swap and
// the button stays, since a second press ends the magic; with Look::absent all three are off. It
// does not touch the possession state, which the caller must change itself.
void MagicReloadForEnergy::setLook(Magic m, Look l) {
    eng::Ref<eng::GameObject>* idle = nullptr;
    eng::Ref<eng::GameObject>* use = nullptr;
    switch (m) {
        case Magic::froze:
            idle = &fireMagicNotActivatedGO;
            use = &fireMagicActivatedGO;
            break;
        case Magic::mouse:
            idle = &mouseMagicNotActivatedGO;
            use = &mouseMagicActivatedGO;
            break;
        case Magic::maska:
            idle = &haveMaskaGo;
            use = &activeMaskaGO;
            break;
        case Magic::mantiya:
            idle = &haveMantiyaGO;
            use = &activeMantiyaGO;
            break;
    }
    setActive(*idle, l == Look::idle);
    setActive(*use, l == Look::inUse);
    const bool btn = l != Look::absent;
    if (MagicReloadForEnergyBtns* b = btnsComponent.get()) {
        switch (m) {
            case Magic::froze:
                b->setActiveStateFrozeBtn(btn);
                break;
            case Magic::mouse:
                b->setActiveStateMouseBtn(btn);
                break;
            case Magic::maska:
                b->setActiveStateMaskaBtn(btn);
                break;
            case Magic::mantiya:
                b->setActiveStateMantiyaBtn(btn);
                break;
        }
    }
}

void MagicReloadForEnergy::initOnInstantiate(GameControlScript* hud,
                                             eng::GameObject* btnsContainer) {
    // Must come first: it stores the HUD, which startOne reads below.
    MagicReloadBasic::initOnInstantiate(hud, btnsContainer);
    if (btnsPrefab) {
        if (eng::GameObject* b =
                eng::instantiate(btnsPrefab, btnsContainer ? &btnsContainer->transform() : nullptr))
            btnsComponent = b->getComponent<MagicReloadForEnergyBtns>();
    }
    if (MagicReloadForEnergyBtns* b = btnsComponent.get()) {
        eng::Ref<MagicReloadForEnergy> self(this);
        // Wraps a panel method as a button callback. The callback holds a Ref and looks the panel
        // up at each press, so a press does nothing when the lookup gives null.
        auto cb = [self](void (MagicReloadForEnergy::*op)()) {
            return [self, op] {
                if (MagicReloadForEnergy* s = self.get()) (s->*op)();
            };
        };
        b->initOnInstantiate(cb(&MagicReloadForEnergy::pressedFrozeMagic),
                             cb(&MagicReloadForEnergy::pressedMouseMagic),
                             cb(&MagicReloadForEnergy::pressedMaskaMagic),
                             cb(&MagicReloadForEnergy::pressedMantiyaMagic));
    } else {
        eng::log::error("MagicReloadForEnergy on '{}': no button set; the magics cannot be used",
                        name());
    }
    // Comes after the button set is created, because setLook switches the buttons through
    // btnsComponent. Without a button set the loop still runs and the rest of the panel is set up.
    for (Magic m : {Magic::mantiya, Magic::maska, Magic::froze, Magic::mouse}) startOne(m);
}

// Writes the price of one magic and makes the panel match the state it finds. Not owned and owned
// need little more than a look; another value is treated as in use and the effect is set up again
// without charging energy.
void MagicReloadForEnergy::startOne(Magic m) {
    const EnergyManager* e = EnergyManager::Instance.get();
    // Without an EnergyManager the label shows 0, although canPay then refuses the use.
    const int price = e ? static_cast<int>(e->GetEnergyDecCount(priceOf(m))) : 0;
    const std::string priceText = fmt::format("{}", price);
    eng::Text* t = nullptr;
    switch (m) {
        case Magic::froze:
            t = fireMagicPriceText.get();
            break;
        case Magic::mouse:
            t = mouseMagicPriceText.get();
            break;
        case Magic::maska:
            t = maskaPriceText.get();
            break;
        case Magic::mantiya:
            t = mantiyaPriceText.get();
            break;
    }
    if (t) t->setText(priceText);
    GameControlScript* hud = gameControlScript.get();
    const int st = stateOf(m);
    if (st == notOwned || st == owned) {
        setLook(m, st == notOwned ? Look::absent : Look::idle);
        if (m == Magic::froze && hud) hud->setActiveStateUseFroze(false);
        // The hint that the mouse cannot stand up makes no sense without the magic, so it is
        // switched off with it.
        if (m == Magic::mouse && st == notOwned) setActive(mouseMagicCantUpGO, false);
        return;
    }
    switch (m) {
        case Magic::froze:
            setLook(m, Look::inUse);
            if (hud) {
                hud->setActiveStateUseFroze(true);
                if (hud->handsScript) hud->handsScript->showHands();
            }
            resetCurrTouchListener();
            break;
        case Magic::mouse:
            setLook(m, Look::inUse);
            resetCurrTouchListener();
            break;
        case Magic::maska:
        case Magic::mantiya: {
            const bool maska = m == Magic::maska;
            // A worn magic at start is reported as an error but still handled: it gets its full
            // wearing time again, as the seconds left are not read from anywhere.
            eng::log::error("{} == 3 on Start() -   НЕ ДОЛЖНО БЫТЬ ТАКОГО",
                            maska ? "haveMaska" : "haveMantiya");
            (maska ? timeLeftMaska : timeLeftMantiya) = wearSeconds(m);
            writeTimeLeft(m);
            auto& h = maska ? maskaCountdown_ : mantiyaCountdown_;
            // Stopping the old handle first keeps a single countdown running per magic; two would
            // both decrement the same counter and end the magic early.
            h.stop();
            h = startSequence(countdown(m));
            MagicUse::putOn(m, maska);
            setLook(m, Look::inUse);
            break;
        }
    }
}

// Asks whether the magic can be paid and takes no energy. A refusal also opens the menu for
// getting energy, so call it only when the player is really trying to use the magic. A missing
// EnergyManager counts as a refusal.
bool MagicReloadForEnergy::canPay(Magic m) {
    const EnergyManager* e = EnergyManager::Instance.get();
    if (e && e->haveEnoughEnergy(priceOf(m))) return true;
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showGetEnergyMenu();
    return false;
}

void MagicReloadForEnergy::disarmFroze(bool withSound) {
    MagicUse::disarmFroze(gameControlScript.get(), withSound);
    setLook(Magic::froze, Look::idle);
}

// Arms or disarms the ball. Arming needs enough energy but costs nothing; the charge falls in
// pressedUseFireMagicBtn when the ball is thrown, so disarming has nothing to give back.
void MagicReloadForEnergy::pressedFrozeMagic() {
    const int st = stateOf(Magic::froze);
    if (st == inUse) {
        disarmFroze(true);
        return;
    }
    // The state is tested before canPay, so a press on a magic that is not owned does not open the
    // energy menu. The other press handlers rely on the same order.
    if (st != owned || !canPay(Magic::froze)) return;
    MagicUse::armFroze(gameControlScript.get());
    setLook(Magic::froze, Look::inUse);
}

void MagicReloadForEnergy::pressedUseFireMagicBtn() {
    // The energy is checked again, since it may have been spent between arming and throwing.
    if (stateOf(Magic::froze) != inUse || !canPay(Magic::froze)) return;
    if (EnergyManager* e = EnergyManager::Instance.get())
        e->decEnergy(decEnergyType::useMagicFroze);
    MagicUse::throwFroze(gameControlScript.get());
    setLook(Magic::froze, Look::idle);
}

// Toggles the mouse form. Energy is taken on entering it; leaving is free but can be refused.
void MagicReloadForEnergy::pressedMouseMagic() {
    const int st = stateOf(Magic::mouse);
    if (st == inUse) {
        const HeroMoveController* h = HeroMoveController::current.get();
        // While the hero cannot stand up, the press is ignored and the state and look stay as they
        // are. Without a current hero there is nothing to ask, and the form is left.
        if (h && !h->HeroCanUp()) return;
        MagicUse::leaveMouse();
        setLook(Magic::mouse, Look::idle);
        return;
    }
    if (st != owned || !canPay(Magic::mouse)) return;
    if (EnergyManager* e = EnergyManager::Instance.get())
        e->decEnergy(decEnergyType::useMagicMouse);
    MagicUse::becomeMouse(gameControlScript.get());
    setLook(Magic::mouse, Look::inUse);
}

// Common end of a worn magic, reached by a second press, by the countdown at zero and by
// onFastHide. It stops the countdown before anything else, so no later tick can act on a magic
// that is already off.
void MagicReloadForEnergy::takeOff(Magic m, bool withSound) {
    const bool maska = m == Magic::maska;
    (maska ? maskaCountdown_ : mantiyaCountdown_).stop();
    MagicUse::takeOff(m, withSound, withSound);
    setLook(m, Look::idle);
}

// Puts the mask on for its full time, or takes it off early when worn. Energy is charged once on
// putting it on, and seconds left over at an early removal are lost, because the next use sets the
// counter anew.
void MagicReloadForEnergy::pressedMaskaMagic() {
    const int st = stateOf(Magic::maska);
    if (st == inUse) {
        takeOff(Magic::maska, true);
        return;
    }
    if (st != owned || !canPay(Magic::maska)) return;
    if (EnergyManager* e = EnergyManager::Instance.get())
        e->decEnergy(decEnergyType::useMagicMaska);
    timeLeftMaska = wearSeconds(Magic::maska);
    // The full time is written at once, as the countdown writes its first value only after a
    // second has passed.
    writeTimeLeft(Magic::maska);
    maskaCountdown_.stop();
    maskaCountdown_ = startSequence(countdown(Magic::maska));
    MagicUse::putOn(Magic::maska);
    setLook(Magic::maska, Look::inUse);
}

// Works like pressedMaskaMagic, with the mantle's own counter, label and countdown handle, so the
// two can be worn and run out independently.
void MagicReloadForEnergy::pressedMantiyaMagic() {
    const int st = stateOf(Magic::mantiya);
    if (st == inUse) {
        takeOff(Magic::mantiya, true);
        return;
    }
    if (st != owned || !canPay(Magic::mantiya)) return;
    if (EnergyManager* e = EnergyManager::Instance.get())
        e->decEnergy(decEnergyType::useMagicMantiya);
    timeLeftMantiya = wearSeconds(Magic::mantiya);
    writeTimeLeft(Magic::mantiya);
    mantiyaCountdown_.stop();
    mantiyaCountdown_ = startSequence(countdown(Magic::mantiya));
    MagicUse::putOn(Magic::mantiya);
    setLook(Magic::mantiya, Look::inUse);
}

void MagicReloadForEnergy::writeTimeLeft(Magic m) {
    const bool maska = m == Magic::maska;
    if (eng::Text* t = (maska ? timeLeftMaskaT : timeLeftMantiyaT).get())
        t->setText(fmt::format("{}", maska ? timeLeftMaska : timeLeftMantiya));
}

// Counts a worn magic down in steps of one second and takes it off at zero. With 3 seconds left,
// the counted steps write 2, then 1, then 0, and the last one also removes the magic.
eng::Sequence MagicReloadForEnergy::countdown(Magic m) {
    // A reference to the member, not a copy, so writeTimeLeft and describe see each new value.
    int& left = m == Magic::maska ? timeLeftMaska : timeLeftMantiya;
    for (;;) {
        co_await eng::seconds(1.0f);
        const LocationManager* lm = LocationManager::Instance.get();
        // Seconds spent outside the hero control mode are skipped before the decrement: the wait
        // goes on but the time left stands still.
        if (!lm || !lm->isControlModeHero()) continue;
        --left;
        if (left > 0) {
            writeTimeLeft(m);
            continue;
        }
        left = 0;
        writeTimeLeft(m);
        // Forget this sequence's own handle first: takeOff stops the countdown it names.
        (m == Magic::maska ? maskaCountdown_ : mantiyaCountdown_) = eng::SequenceHandle{};
        takeOff(m, true);
        co_return;
    }
}

// Recolours the prices by whether each can be paid now. Labels that are not set are skipped.
void MagicReloadForEnergy::onEnergyCountChange(const std::string&, bool) {
    const EnergyManager* e = EnergyManager::Instance.get();
    if (!e) return;
    const std::pair<Magic, eng::Text*> texts[] = {{Magic::mantiya, mantiyaPriceText.get()},
                                                  {Magic::maska, maskaPriceText.get()},
                                                  {Magic::mouse, mouseMagicPriceText.get()},
                                                  {Magic::froze, fireMagicPriceText.get()}};
    for (const auto& [m, t] : texts)
        if (t)
            t->setColor(e->haveEnoughEnergy(priceOf(m)) ? magicPriceCanUse : magicPriceCanNotUse);
    // Only the ball needs this: it is armed unpaid, so a drop in energy below its price must
    // disarm it. The other magics were paid when they began and keep running.
    if (stateOf(Magic::froze) == inUse && !e->haveEnoughEnergy(decEnergyType::useMagicFroze))
        disarmFroze(true);
}

// Records possession at once but leaves the look to idleAfterObtained, which changes it a second
// later while the animation plays. The animation object is destroyed after three seconds, and
// without a prefab the magic is still given.
void MagicReloadForEnergy::obtained(Magic m, const eng::TemplateRef& anim,
                                    eng::GameObject* container) {
    setStateOf(m, owned);
    if (anim)
        if (eng::GameObject* a =
                eng::instantiate(anim, container ? &container->transform() : nullptr))
            eng::destroy(a, 3.0f);
    startSequence(idleAfterObtained(m));
}

eng::Sequence MagicReloadForEnergy::idleAfterObtained(Magic m) {
    co_await eng::seconds(1.0f);
    setLook(m, Look::idle);
}

void MagicReloadForEnergy::addMantiyaToInventory(eng::GameObject* c) {
    obtained(Magic::mantiya, mantiyaObtainedPrefab, c);
}
void MagicReloadForEnergy::addMaskaToInventory(eng::GameObject* c) {
    obtained(Magic::maska, maskaObtainedPrefab, c);
}
void MagicReloadForEnergy::addFireMagicToInventory(eng::GameObject* c) {
    obtained(Magic::froze, fireObtainedPrefab, c);
}
void MagicReloadForEnergy::addMouseMagicToInventory(eng::GameObject* c) {
    obtained(Magic::mouse, mouseObtainedPrefab, c);
}

// Ends whatever is in use without sounds and without charging energy. Each magic is tested on its
// own, since several can be in use together.
void MagicReloadForEnergy::onFastHide() {
    if (stateOf(Magic::maska) == inUse) takeOff(Magic::maska, false);
    if (stateOf(Magic::mantiya) == inUse) takeOff(Magic::mantiya, false);
    if (stateOf(Magic::froze) == inUse) disarmFroze(false);
    if (stateOf(Magic::mouse) == inUse) {
        // The mouse state is written directly here; this path asks neither HeroCanUp nor
        // MagicUse::leaveMouse.
        setStateOf(Magic::mouse, owned);
        setLook(Magic::mouse, Look::idle);
    }
}

void MagicReloadForEnergy::showMouseMagicCantUp() {
    setActive(mouseMagicCantUpGO, true);
}
void MagicReloadForEnergy::hideMouseMagicCantUp() {
    setActive(mouseMagicCantUpGO, false);
}

// Builds a fresh snapshot with one entry per magic, owned or not, so the state has to be read
// together with the gauge.
std::vector<MagicReloadBasic::MagicInfo> MagicReloadForEnergy::describe() const {
    std::vector<MagicInfo> out;
    const EnergyManager* e = EnergyManager::Instance.get();
    for (Magic m : {Magic::froze, Magic::mouse, Magic::maska, Magic::mantiya}) {
        MagicInfo i;
        i.name = magicName(m);
        i.state = stateOf(m);
        // Paid with energy: ready whenever it can be paid.
        i.gauge = e && e->haveEnoughEnergy(priceOf(m)) ? 1.0f : 0.0f;
        // Seconds are filled in only for a worn mask or mantle; the counters may hold an old value
        // after an early removal.
        if (i.state == inUse && (m == Magic::maska || m == Magic::mantiya))
            i.secondsLeft = static_cast<float>(m == Magic::maska ? timeLeftMaska : timeLeftMantiya);
        out.push_back(i);
    }
    return out;
}

// Goes through the button set, so it takes the same path as a real press and does nothing when
// there is no button set.
void MagicReloadForEnergy::pressMagic(Magic m) {
    pressButton(btnsComponent.get(), m);
}

}  // namespace gh
