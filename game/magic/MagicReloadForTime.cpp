/*
 * Connects the buttons, the HUD and a common timer to one object per magic, which does the actual
 * work. initOnInstantiate binds the callbacks, starts each magic with its rates and only then sets
 * `loaded`, which lets the timer begin to tick them. The other calls find the right object through
 * of() and pass the request on. A magic without an object is skipped throughout.
 */
#include "game/magic/MagicReloadForTime.h"

#include "engine/core/Log.h"
#include "game/core/GameSettings.h"
#include "game/magic/MagicReloadForTimeBtns.h"
#include "game/magic/MagicReloadForTimeMagic.h"

namespace gh {

// Gives null for a magic whose reference is not set, so each caller checks the result.
MagicReloadForTimeMagic* MagicReloadForTime::of(Magic m) const {
    switch (m) {
        case Magic::froze:
            return frozeMagic.get();
        case Magic::mouse:
            return mouseMagic.get();
        case Magic::maska:
            return maskaMagic.get();
        case Magic::mantiya:
            return mantiyaMagic.get();
    }
    return nullptr;
}

void MagicReloadForTime::initOnInstantiate(GameControlScript* hud, eng::GameObject* btnsContainer) {
    MagicReloadBasic::initOnInstantiate(hud, btnsContainer);
    if (btnsPrefab) {
        if (eng::GameObject* b =
                eng::instantiate(btnsPrefab, btnsContainer ? &btnsContainer->transform() : nullptr))
            btnsComponent = b->getComponent<MagicReloadForTimeBtns>();
    }
    MagicReloadForTimeBtns* b = btnsComponent.get();
    if (!b) {
        eng::log::error("MagicReloadForTime on '{}': no button set; the magics cannot be used",
                        name());
    } else {
        eng::Ref<MagicReloadForTime> self(this);
        // Builds the callback for one magic. It looks up the panel and then the magic at press
        // time, so neither has to be there when the callback is bound.
        auto press = [self](Magic m) {
            return [self, m] {
                if (MagicReloadForTime* s = self.get())
                    if (MagicReloadForTimeMagic* g = s->of(m)) g->pressedBtnMagic();
            };
        };
        auto boost = [self](Magic m) {
            return [self, m] {
                if (MagicReloadForTime* s = self.get())
                    if (MagicReloadForTimeMagic* g = s->of(m)) g->pressedBoost();
            };
        };
        // The button set offers two actions per magic, the magic itself and its boost, and both
        // lead to the same magic object.
        b->onFroze = press(Magic::froze);
        b->onMouse = press(Magic::mouse);
        b->onMaska = press(Magic::maska);
        b->onMantiya = press(Magic::mantiya);
        b->onBoostFroze = boost(Magic::froze);
        b->onBoostMouse = boost(Magic::mouse);
        b->onBoostMaska = boost(Magic::maska);
        b->onBoostMantiya = boost(Magic::mantiya);
    }
    const GameSettings* gs = GameSettings::Instance.get();
    // Missing settings count as a new game.
    const bool isNewGame = !gs || gs->isStartNewGame;
    using S = GameSettings;
    // The rates are the share of the whole time that one timer step covers: for a time of 20
    // seconds, 0.1 / 20 = 0.005 per tick. Changing reloadTimerStep therefore changes tick length
    // and rate together. `b` may be null here, as the magics are started even without a button
    // set.
    if (auto* m = mantiyaMagic.get())
        m->startMagic(isNewGame, b, hud, reloadTimerStep / S::mantiyaMagicReloadTime,
                      reloadTimerStep / S::mantiyaUseTime);
    if (auto* m = maskaMagic.get())
        m->startMagic(isNewGame, b, hud, reloadTimerStep / S::maskaMagicReloadTime,
                      reloadTimerStep / S::maskaUseTime);
    // The ball and the mouse have no wearing time, so their last rate is 0.
    if (auto* m = frozeMagic.get())
        m->startMagic(isNewGame, b, hud, reloadTimerStep / S::frozeMagicReloadTime, 0);
    if (auto* m = mouseMagic.get())
        m->startMagic(isNewGame, b, hud, reloadTimerStep / S::mouseMagicReloadTime, 0);
    // Set last, so that the timer does not tick a magic before its startMagic call.
    loaded = true;
}

void MagicReloadForTime::onEnable() {
    startSequence(reloadTimer());
}

// One loop drives all the magics, so they advance in the same step. It never ends by itself, and
// until `loaded` is set it only waits.
eng::Sequence MagicReloadForTime::reloadTimer() {
    for (;;) {
        co_await eng::seconds(reloadTimerStep);
        if (!loaded) continue;
        for (Magic m : {Magic::froze, Magic::mouse, Magic::mantiya, Magic::maska})
            if (MagicReloadForTimeMagic* g = of(m)) g->tick();
    }
}

void MagicReloadForTime::onFastHide() {
    for (Magic m : {Magic::maska, Magic::mantiya, Magic::froze, Magic::mouse})
        if (MagicReloadForTimeMagic* g = of(m)) g->fastHide();
}

void MagicReloadForTime::addMantiyaToInventory(eng::GameObject* c) {
    if (auto* g = of(Magic::mantiya)) g->obtained(c);
}
void MagicReloadForTime::addMaskaToInventory(eng::GameObject* c) {
    if (auto* g = of(Magic::maska)) g->obtained(c);
}
void MagicReloadForTime::addFireMagicToInventory(eng::GameObject* c) {
    if (auto* g = of(Magic::froze)) g->obtained(c);
}
void MagicReloadForTime::addMouseMagicToInventory(eng::GameObject* c) {
    if (auto* g = of(Magic::mouse)) g->obtained(c);
}

// The panel tests nothing before passing the throw on; whether the ball may be thrown is left to
// fire().
void MagicReloadForTime::pressedUseFireMagicBtn() {
    if (auto* g = of(Magic::froze)) g->fire();
}

void MagicReloadForTime::showMouseMagicCantUp() {
    if (auto* g = of(Magic::mouse)) g->setCantUpShown(true);
}

void MagicReloadForTime::hideMouseMagicCantUp() {
    if (auto* g = of(Magic::mouse)) g->setCantUpShown(false);
}

// Holds an entry only for magics that have an object, so look entries up by name and not by
// position.
std::vector<MagicReloadBasic::MagicInfo> MagicReloadForTime::describe() const {
    std::vector<MagicInfo> out;
    for (Magic m : {Magic::froze, Magic::mouse, Magic::maska, Magic::mantiya})
        if (const MagicReloadForTimeMagic* g = of(m)) out.push_back(g->info());
    return out;
}

void MagicReloadForTime::pressMagic(Magic m) {
    pressButton(btnsComponent.get(), m);
}

}  // namespace gh
