/*
 * Runs the play HUD around one current touch target. Ray reports enter through listenForHandRay3d,
 * which stores the target and its name; the target then picks the buttons and prices through
 * callbacks, and the pressed methods send the player's choice back to it. The magic panel is a
 * separate object, built one frame after start from the template that fits the game settings, and
 * calls that need it are logged and dropped while it is absent. Showing and hiding drive the
 * animators and the joystick together.
 */
#include "game/interaction/GameControlScript.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/hero/FixedJoystick.h"
#include "game/interaction/LocationManager.h"
#include "game/magic/MagicReloadBasic.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
// Lets the code below treat parts that a scene leaves unset as if they were there.
void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}
void setIntPar(const eng::Ref<eng::Animator>& a, int v) {
    if (eng::Animator* p = a.get()) p->setInteger("intPar", v);
}
// A scene may have no magic panel (its templates unset); the calls then end here.
void noMagicPanel(const char* call) {
    eng::log::debug("no magic panel: {} skipped", call);
}
}  // namespace

void GameControlScript::awake() {
    // An animator that is already assigned is kept; the one on this object is only the fallback.
    if (!animator) animator = getComponent<eng::Animator>();
}

void GameControlScript::start() {
    // Hides the touch buttons before the first ray report, whatever the scene left active.
    setTouchIndicatorActive(TouchTypeToUI::none);
    startSequence(buildMagicPanel());
}

eng::Sequence GameControlScript::buildMagicPanel() {
    // Until this frame has passed no panel has been built, so a magic call made in between is not
    // kept for later.
    co_await eng::nextFrame();
    makeMagicPanel();
}

void GameControlScript::rebuildMagicPanel() {
    if (MagicReloadBasic* m = magicPanel()) m->onFastHide();
    if (eng::GameObject* old = magicScript.get()) eng::destroy(old);
    // The new panel is handed this same container, so buttons left in it would stand beside the
    // new ones.
    if (eng::GameObject* c = magicBtnsContainer.get())
        for (eng::Transform* t : c->transform().children()) eng::destroy(&t->gameObject());
    // makeMagicPanel can return without assigning a panel; the reset keeps magicPanel from still
    // looking at the old object.
    magicScript.reset();
    makeMagicPanel();
}

void GameControlScript::makeMagicPanel() {
    const GameSettings* s = GameSettings::Instance.get();
    if (!s) return;
    const eng::TemplateRef* t = nullptr;
    if (s->currMagicType == GameSettings::MagicType::reloadForEnergy)
        t = &magicReloadForEnergyPanelPrefab;
    else if (s->currMagicType == GameSettings::MagicType::reloadForTime)
        t = &magicReloadForTimePanelPrefab;
    // The pointer is null when the magic type is neither of the two above, and *t is false when
    // the chosen template is unset. Both end in the same way, without a panel.
    if (!t || !*t) {
        noMagicPanel("building the magic panel");
        return;
    }
    eng::GameObject* c = magicContainer.get();
    magicScript = eng::instantiate(*t, c ? &c->transform() : nullptr);
    if (MagicReloadBasic* m = magicPanel())
        m->initOnInstantiate(this, magicBtnsContainer.get());
    else
        eng::log::error("GameControlScript: the magic panel template has no magic panel");
}

MagicReloadBasic* GameControlScript::magicPanel() const {
    eng::GameObject* go = magicScript.get();
    return go ? go->getComponent<MagicReloadBasic>() : nullptr;
}

void GameControlScript::update() {
    // The keyboard's and the game pad's "use" is the hand button, while the HUD offers it.
    if (shown_ && eng::Input::getButtonDown("use")) pressedHandUIBtnGO();
}

void GameControlScript::listenForHandRay3d(const std::string& objName, TouchListener* target) {
    // In a mode without hand use the report is dropped whole: the stored target is neither
    // refreshed nor released.
    if (const LocationManager* lm = LocationManager::Instance.get();
        lm && !lm->isGameControlModeForUseHand())
        return;
    // The name decides whether the target is new. With "a" stored, a report of "b" ends "a",
    // stores "b" and updates it; another "b" only refreshes it; an empty name then releases it. An
    // empty name with nothing stored falls through and does nothing.
    if (objName != currTouchObjName) {
        if (objName.empty() || !target) {
            resetCurrTouchListener();
            return;
        }
        if (TouchListener* old = currTouchListener.get()) {
            // The old target has to hear that the touch is over before the reference to it is
            // overwritten.
            old->objInTouchEnd();
            setIntPar(ImagePricelContAnimator, 2);
        }
        currTouchListener = target;
        currTouchObjName = objName;
        updateTarget(*target);
        return;
    }
    // Refreshed on each report, because the target's state, and with it the fitting buttons, can
    // change while the hero keeps looking at it.
    if (TouchListener* current = currTouchListener.get()) updateTarget(*current);
}

void GameControlScript::updateTarget(TouchListener& target) {
    target.updateTouchObjState([this](TouchTypeToUI t) { setTouchIndicatorActive(t); },
                               [this](float c) { setHealEnergyCount(c); },
                               [this](float c) { setBreakEnergyCount(c); });
}

void GameControlScript::resetCurrTouchListener() {
    if (TouchListener* current = currTouchListener.get()) {
        // Only a target that is still there is told, and only then does the animator get 2; the
        // name and the buttons are cleared in either case.
        current->objInTouchEnd();
        setIntPar(ImagePricelContAnimator, 2);
    }
    currTouchListener.reset();
    currTouchObjName.clear();
    setTouchIndicatorActive(TouchTypeToUI::none);
}

void GameControlScript::setTouchIndicatorActive(TouchTypeToUI type) {
    touchType = type;
    // All eight objects are switched off first, so at most one pair is left on, whichever type was
    // shown before. For healUI that leaves healUIGO and healUIBtnGO.
    for (const auto* r : {&handUIGO, &handUIBtnGO, &doorUIGO, &doorUIBtnGO, &healUIGO, &healUIBtnGO,
                          &solveOrBreakUIGO, &solveOrBreakUIBtnContGO})
        setActive(*r, false);
    switch (type) {
        case TouchTypeToUI::handUI:
            setActive(handUIGO, true);
            setActive(handUIBtnGO, true);
            break;
        case TouchTypeToUI::doorUI:
            setActive(doorUIGO, true);
            setActive(doorUIBtnGO, true);
            break;
        case TouchTypeToUI::healUI:
            setActive(healUIGO, true);
            setActive(healUIBtnGO, true);
            break;
        case TouchTypeToUI::solveOrBreakUI:
            setActive(solveOrBreakUIGO, true);
            setActive(solveOrBreakUIBtnContGO, true);
            break;
        case TouchTypeToUI::none:
            break;
    }
    // With none the animator is left alone here; the code that lets go of a target sets it to 2
    // itself.
    if (type != TouchTypeToUI::none) setIntPar(ImagePricelContAnimator, 1);
}

void GameControlScript::setHealEnergyCount(float count) {
    // The number is not rounded: 2.5 is shown as "2.5".
    if (eng::Text* t = healEnergyText.get()) t->setText(fmt::format("{}", count));
}

void GameControlScript::setBreakEnergyCount(float count) {
    if (eng::Text* t = breakEnergyText.get()) t->setText(fmt::format("{}", count));
}

void GameControlScript::pressedHandUIBtnGO() {
    if (TouchListener* t = currTouchListener.get()) t->UseHandPressed();
}

void GameControlScript::pressedHealUIBtnGO() {
    if (TouchListener* t = currTouchListener.get()) t->healPressed();
}

void GameControlScript::pressedBreakUIBtnGO() {
    if (TouchListener* t = currTouchListener.get()) t->breakPressed();
}

void GameControlScript::pressedSolveUIBtnGO() {
    if (TouchListener* t = currTouchListener.get()) t->solvePressed();
}

void GameControlScript::pressedHint() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->onPressedHintBtn();
}

void GameControlScript::pressedShowCellPanel() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showCellPanelPressed();
    // Outside the check above, so the sound is requested even without a UI manager.
    SoundManager::PlaySound(125);
}

void GameControlScript::pressedGetEnergy() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showGetEnergyMenu();
}

void GameControlScript::pressedUseFireMagicBtn() {
    if (MagicReloadBasic* m = magicPanel())
        m->pressedUseFireMagicBtn();
    else
        noMagicPanel("pressedUseFireMagicBtn");
}

void GameControlScript::setActiveStateUseFroze(bool on) {
    setActive(useFireMagicBtnGO, on);
    setActive(useFireMagicContGO, on);
}

void GameControlScript::setHudIntPar(int v) {
    // Keeps the HUD and the energy view in step: 1 comes from show, 2 from hide and 3 from
    // fastHide.
    setIntPar(animator, v);
    setIntPar(energyViewContAnimator, v);
}

void GameControlScript::show() {
    shown_ = true;
    setHudIntPar(1);
    if (FixedJoystick* j = joystick()) j->activate();
}

void GameControlScript::hide() {
    shown_ = false;
    setHudIntPar(2);
    if (FixedJoystick* j = joystick()) j->deactivate();
}

void GameControlScript::fastHide() {
    // Goes further than hide: besides the joystick it hides the magic panel and puts the control
    // type back to basic.
    shown_ = false;
    setHudIntPar(3);
    if (FixedJoystick* j = joystick()) j->deactivate();
    if (MagicReloadBasic* m = magicPanel())
        m->onFastHide();
    else
        noMagicPanel("fast hide of the magic panel");
    if (LocationManager* lm = LocationManager::Instance.get())
        lm->setGameControlType(LocationManager::GameControlType::basic);
}

void GameControlScript::showEnergyView() {
    // Moves the energy view alone. It can differ from the rest of the HUD until the next show or
    // hide sets both again.
    setIntPar(energyViewContAnimator, 1);
}

void GameControlScript::hideEnergyView() {
    setIntPar(energyViewContAnimator, 2);
}

FixedJoystick* GameControlScript::joystick() const {
    eng::GameObject* go = joystickGO.get();
    return go ? go->getComponent<FixedJoystick>() : nullptr;
}

eng::Vec2 GameControlScript::getInputVector() const {
    const FixedJoystick* j = joystick();
    // A missing joystick reads as no input, so callers need no check of their own.
    return j ? j->inputVector : eng::Vec2(0.0f);
}

void GameControlScript::resetJoystick() {
    if (FixedJoystick* j = joystick()) j->reset();
}

void GameControlScript::addMantiyaToInventory(eng::GameObject* animContainer) {
    // The container is passed on untouched to whichever kind of magic panel was built; the three
    // methods after this one work the same way.
    if (MagicReloadBasic* m = magicPanel())
        m->addMantiyaToInventory(animContainer);
    else
        noMagicPanel("addMantiyaToInventory");
}
void GameControlScript::addMaskaToInventory(eng::GameObject* animContainer) {
    if (MagicReloadBasic* m = magicPanel())
        m->addMaskaToInventory(animContainer);
    else
        noMagicPanel("addMaskaToInventory");
}
void GameControlScript::addFireMagicToInventory(eng::GameObject* animContainer) {
    if (MagicReloadBasic* m = magicPanel())
        m->addFireMagicToInventory(animContainer);
    else
        noMagicPanel("addFireMagicToInventory");
}
void GameControlScript::addMouseMagicToInventory(eng::GameObject* animContainer) {
    if (MagicReloadBasic* m = magicPanel())
        m->addMouseMagicToInventory(animContainer);
    else
        noMagicPanel("addMouseMagicToInventory");
}
void GameControlScript::showMouseMagicCantUp() {
    // Without a panel the hint is lost, not shown once one is built.
    if (MagicReloadBasic* m = magicPanel())
        m->showMouseMagicCantUp();
    else
        noMagicPanel("showMouseMagicCantUp");
}
void GameControlScript::hideMouseMagicCantUp() {
    if (MagicReloadBasic* m = magicPanel())
        m->hideMouseMagicCantUp();
    else
        noMagicPanel("hideMouseMagicCantUp");
}

}  // namespace gh
