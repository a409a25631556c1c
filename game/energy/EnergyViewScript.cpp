/*
 * Shows the energy in two independent ways. Each energy event runs showEnergy, which sets a target
 * position for the bar and updates the text, directly or through the countUp sequence. The bar
 * then moves toward its target in update, a little per call. prevEnergyCount is the number on
 * screen and currEnergyCount the one to reach.
 */
#include "game/energy/EnergyViewScript.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/energy/EnergyManager.h"

namespace gh {

namespace {
EventListener listenerOf(EnergyViewScript* s) {
    return EventListener::bind<&EnergyViewScript::onEnergyCountChange>(s);
}
// Without a manager the display shows a full 100.
float energyNow() {
    const EnergyManager* e = EnergyManager::Instance.get();
    return e ? e->GetCurrEnergy() : EnergyManager::startEnergy;
}
}  // namespace

void EnergyViewScript::start() {
    // The width must be known before showEnergy, which works out the bar's position from it.
    if (eng::GameObject* go = sliderInGO.get())
        if (auto* rt = go->getComponent<eng::RectTransform>()) sliderWidth = rt->rect().width();
    EventManager::StartListening(MyEventsNames::ENERGY_COUNT_CHANGE, listenerOf(this));
    showEnergy(true);
}

void EnergyViewScript::onEnable() {
    // The first enable comes before start, which does the listening itself; this branch serves
    // later enables and catches up on changes missed while disabled.
    if (started()) {
        EventManager::StartListening(MyEventsNames::ENERGY_COUNT_CHANGE, listenerOf(this));
        showEnergy(false);
    }
}

void EnergyViewScript::onDisable() {
    EventManager::StopListening(MyEventsNames::ENERGY_COUNT_CHANGE, listenerOf(this));
}

void EnergyViewScript::onEnergyCountChange(const std::string&, bool) {
    showEnergy(false);
}

void EnergyViewScript::showEnergy(bool isOnStart) {
    currEnergyCount = energyNow();
    // With a width of 200, energy 75 gives 150 visible and a target of -50. Energy above 100 is
    // held at a full bar with target 0, though the text still shows it.
    const float full = sliderWidth * std::min(currEnergyCount / EnergyManager::startEnergy, 1.0f);
    tartgetSliderPos = -(sliderWidth - full);
    if (isOnStart) {
        setSliderX(tartgetSliderPos);
        prevEnergyCount = currEnergyCount;
        writeText();
        return;
    }
    if (currEnergyCount < prevEnergyCount) {
        // A count-up still running would go on writing over the lower number.
        counting_.stop();
        prevEnergyCount = currEnergyCount;
        writeText();
        return;
    }
    // Going from 25 to 75 gives steps of 5, ten of them 0.2 seconds apart. A second gain during
    // the count starts from the number on screen, not from the old goal.
    addEnergyStep = (currEnergyCount - prevEnergyCount) / stepsCount;
    counting_.stop();
    counting_ = startSequence(countUp());
}

eng::Sequence EnergyViewScript::countUp() {
    while (prevEnergyCount < currEnergyCount && addEnergyStep > 0) {
        co_await eng::seconds(countStepSeconds);
        // The cap keeps rounding in the steps from passing the goal.
        prevEnergyCount = std::min(prevEnergyCount + addEnergyStep, currEnergyCount);
        writeText();
    }
    prevEnergyCount = currEnergyCount;
    writeText();
}

void EnergyViewScript::writeText() {
    if (eng::Text* t = energyText.get()) t->setText(shownText());
}

std::string EnergyViewScript::shownText() const {
    // A count-up step can land a hair under a whole number; the text must not show 74 for 75.
    const float v = std::floor(prevEnergyCount + 1e-3f);
    return fmt::format("{} / {}", static_cast<int>(v),
                       static_cast<int>(EnergyManager::startEnergy));
}

eng::Image* EnergyViewScript::sliderImage() const {
    eng::GameObject* go = sliderInGO.get();
    return go ? go->getComponent<eng::Image>() : nullptr;
}

float EnergyViewScript::sliderPos() const {
    const eng::GameObject* go = sliderInGO.get();
    return go ? go->transform().localPosition().x : 0.0f;
}

void EnergyViewScript::setSliderX(float x) {
    eng::GameObject* go = sliderInGO.get();
    if (!go) return;
    eng::Vec3 p = go->transform().localPosition();
    p.x = x;
    go->transform().setLocalPosition(p);
    // The interface has no clipping: the part slid out of the frame is simply not drawn.
    if (eng::Image* img = sliderImage(); img && sliderWidth > 0) {
        img->fillMethod = eng::Image::FillMethod::Horizontal;
        img->fillOrigin = 1;
        // With a width of 200 and x at -50 the fill is 0.75, matching the part left inside the
        // frame.
        img->fillAmount = std::clamp((sliderWidth + x) / sliderWidth, 0.0f, 1.0f);
    }
}

void EnergyViewScript::update() {
    const float x = sliderPos();
    if (x == tartgetSliderPos) return;
    const float d = tartgetSliderPos - x;
    // The last short step lands exactly on the target, so the bar doesn't swing around it and the
    // equality test above can end the motion. At 1.3 per call, a move of 50 takes 39 calls.
    if (std::abs(d) < sliderAnimSpeed)
        setSliderX(tartgetSliderPos);
    else
        setSliderX(x + (d > 0 ? sliderAnimSpeed : -sliderAnimSpeed));
}

}  // namespace gh
