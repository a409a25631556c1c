/*
 * Passes calls from the game on to the panels of the play scene and decides when the player has
 * the controls. Panels are looked up at the moment of a call, so one the scene lacks makes its
 * step do nothing, at times with a log line. isInGameControl records that the HUD is up and
 * isInCanvasPanel that a puzzle panel is open. Opening a panel that covers the view hides the HUD
 * and disables the control mode; the matching close undoes both, except for the spirit dialogue,
 * whose opener does so. Steps that have to wait run as sequences.
 */
#include "game/ui/InGameUiManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/energy/PanelDamageScript.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/LocationManager.h"
#include "game/menus/MenuGetEnergyScript.h"
#include "game/inventory/InvInHandScript.h"
#include "game/inventory/cellPanelScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GeneralUIManager.h"
#include "game/ui/HintManager.h"
#include "game/ui/MonologPanelScript.h"
#include "game/ui/SpiritDialogPanelScript.h"
#include "game/ui/StartGameGuide.h"
#include "game/ui/areYouSureGoToMenuScript.h"
#include "game/ui/canvasPanelContainerMainScript.h"
#include "game/ui/showHintPanelScript.h"

namespace gh {

namespace {
constexpr float kEffectSeconds = 0.5f;
// How long a closed puzzle panel still exists, in seconds, before destroyPanelLater removes it.
constexpr float kClosedPanelLifetime = 0.5f;
// The waking panel's own script removes it when its animation ends; this is the backstop.
constexpr float kWakeUpPanelLifetime = 6.0f;

// Parts of the interface that arrive with later subsystems end here until then.
void notYet(const char* what, const char* call) {
    eng::log::debug("no {} yet: {} skipped", what, call);
}

// Does nothing when the reference is unset or its animator is gone, so scenes may leave overlays
// out.
void setIntPar(const eng::Ref<eng::Animator>& a, int v) {
    if (eng::Animator* p = a.get()) p->setInteger("intPar", v);
}

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}

// Null, after a log line naming the call, when the scene has no location manager. Callers then
// skip just the camera and control mode and finish the rest of their work.
LocationManager* location(const char* call) {
    LocationManager* lm = LocationManager::Instance.get();
    if (!lm) eng::log::debug("no location manager: {} leaves the control mode", call);
    return lm;
}
}  // namespace

// The first instance claims both Instance and the seam. A later one returns with registered_ still
// false, so its onDestroy does not detach the one in use.
void InGameUiManager::awake() {
    if (Instance) return;
    Instance = this;
    Seam<IInGameUi>::attach(this);
    registered_ = true;
}

void InGameUiManager::start() {
    setActive(backPanelForShowHint, false);
    setActive(mantiyaPanelGO, false);
    setActive(maskaPanelGO, false);
    removeItemFromHand();
}

// An effect cut short by deactivation must not stay throttled for good.
void InGameUiManager::onEnable() {
    canShowCamearEffect = true;
    canShowDamageEffect = true;
}

void InGameUiManager::onDestroy() {
    if (!registered_) return;
    Seam<IInGameUi>::detach(this);
    if (Instance.get() == this) Instance.reset();
}

// Null when the scene has no HUD object or the object lacks the script; callers cover both with
// one check.
GameControlScript* InGameUiManager::hud() const {
    eng::GameObject* go = gameControlGO.get();
    return go ? go->getComponent<GameControlScript>() : nullptr;
}

cellPanelScript* InGameUiManager::cellPanel() const {
    eng::GameObject* go = cellPanelGO.get();
    return go ? go->getComponent<cellPanelScript>() : nullptr;
}

// The hand slot is found among the HUD's children, so it goes missing together with the HUD
// object.
InvInHandScript* InGameUiManager::hudHandSlot() const {
    eng::GameObject* go = gameControlGO.get();
    return go ? go->getComponentInChildren<InvInHandScript>(true) : nullptr;
}

MonologPanelScript* InGameUiManager::monologPanel() const {
    eng::GameObject* go = monologPanelGO.get();
    return go ? go->getComponent<MonologPanelScript>() : nullptr;
}

SpiritDialogPanelScript* InGameUiManager::spiritDialogPanel() const {
    eng::GameObject* go = spiritDialogPanelGO.get();
    return go ? go->getComponent<SpiritDialogPanelScript>() : nullptr;
}

canvasPanelContainerMainScript* InGameUiManager::panelFrame() const {
    eng::GameObject* go = canvasPanelContainerMainGO.get();
    return go ? go->getComponent<canvasPanelContainerMainScript>() : nullptr;
}

// --- control HUD

void InGameUiManager::showGameControl() {
    // Repeated calls end here, so the HUD's show runs once per hide. The flag changes even without
    // a HUD object, since the monologues depend on it too.
    if (isInGameControl) return;
    isInGameControl = true;
    if (GameControlScript* h = hud()) h->show();
}

void InGameUiManager::hideGameControl() {
    if (!isInGameControl) return;
    isInGameControl = false;
    if (GameControlScript* h = hud()) h->hide();
    if (MonologPanelScript* m = monologPanel()) m->fastHide();
}

// Has no early return, unlike hideGameControl: it also runs when the flag is already down, for
// example to cut short a hide that has begun.
void InGameUiManager::fastHideGameControl() {
    isInGameControl = false;
    if (GameControlScript* h = hud()) h->fastHide();
    if (MonologPanelScript* m = monologPanel()) m->fastHide();
}

void InGameUiManager::showEnergyViewGameControl() {
    if (GameControlScript* h = hud()) h->showEnergyView();
}

void InGameUiManager::hideEnergyViewGameControl() {
    if (GameControlScript* h = hud()) h->hideEnergyView();
}

// Without a HUD the result is the zero vector, which reads as no input.
eng::Vec2 InGameUiManager::getInputVector() const {
    const GameControlScript* h = hud();
    return h ? h->getInputVector() : eng::Vec2(0.0f);
}

void InGameUiManager::resetJoystick() {
    if (GameControlScript* h = hud()) h->resetJoystick();
}

void InGameUiManager::listenForHandRay3d(const std::string& objName, TouchListener* target) {
    if (GameControlScript* h = hud()) h->listenForHandRay3d(objName, target);
}

// --- start guide

StartGameGuide* InGameUiManager::guide(const char* call) const {
    // Finds the guide on each call and logs the calling method's name when there is none, so the
    // methods below need only one check.
    eng::GameObject* go = startGameGuideComponent.get();
    StartGameGuide* g = go ? go->getComponent<StartGameGuide>() : nullptr;
    if (!g) notYet("start guide", call);
    return g;
}

void InGameUiManager::showGuideOnStartRotate() {
    if (StartGameGuide* g = guide("showGuideOnStartRotate")) g->showGuideOnStartRotate();
}
void InGameUiManager::hideGuideOnStartRotate() {
    if (StartGameGuide* g = guide("hideGuideOnStartRotate")) g->hideGuideOnStartRotate();
}
void InGameUiManager::showGuideOnStartMove() {
    if (StartGameGuide* g = guide("showGuideOnStartMove")) g->showGuideOnStartMove();
}
void InGameUiManager::hideGuideOnStartMove() {
    if (StartGameGuide* g = guide("hideGuideOnStartMove")) g->hideGuideOnStartMove();
}
void InGameUiManager::showListDialogGuide() {
    if (StartGameGuide* g = guide("showListDialogGuide")) g->showListDialogGuide();
}
void InGameUiManager::hideListDialogGuide() {
    if (StartGameGuide* g = guide("hideListDialogGuide")) g->hideListDialogGuide();
}
void InGameUiManager::startGuideHandToInventory() {
    if (StartGameGuide* g = guide("startGuideHandToInventory")) g->startGuideHandToInventory();
}
void InGameUiManager::hideGuideHandToInventory() {
    if (StartGameGuide* g = guide("hideGuideHandToInventory")) g->hideGuideHandToInventory();
}
void InGameUiManager::startGuideHandToCellPanelItem() {
    if (StartGameGuide* g = guide("startGuideHandToCellPanelItem"))
        g->startGuideHandToCellPanelItem();
}
void InGameUiManager::hideGuideHandToCellPanelItem() {
    if (StartGameGuide* g = guide("hideGuideHandToCellPanelItem"))
        g->hideGuideHandToCellPanelItem();
}
void InGameUiManager::startGuideHandToCellPanelCloze() {
    if (StartGameGuide* g = guide("startGuideHandToCellPanelCloze"))
        g->startGuideHandToCellPanelCloze();
}
void InGameUiManager::hideGuideHandToCellPanelCloze() {
    if (StartGameGuide* g = guide("hideGuideHandToCellPanelCloze"))
        g->hideGuideHandToCellPanelCloze();
}

// --- hero, damage and screen effects

void InGameUiManager::onKillHero() {
    // The quiet versions are used here: no closing event goes out and the controls are not given
    // back, as hideCellPanelPressed would do.
    fastHideCellPanel();
    fastHideGameControl();
    if (!isInCanvasPanel) return;
    // The puzzle panel is destroyed at once, without the half second onHideCanvasPanel allows, and
    // the HUD stays hidden.
    isInCanvasPanel = false;
    if (eng::GameObject* p = currCanvasPanel.get()) eng::destroy(p);
    currCanvasPanel.reset();
    if (canvasPanelContainerMainScript* f = panelFrame()) f->hide();
}

// Searches the children, as the script may sit below the object set in the scene.
PanelDamageScript* InGameUiManager::damagePanel() const {
    eng::GameObject* go = PanelDamageGO.get();
    PanelDamageScript* p = go ? go->getComponentInChildren<PanelDamageScript>(true) : nullptr;
    if (!p) eng::log::error("InGameUiManager: no energy-over panel in this scene");
    return p;
}

void InGameUiManager::showDamageOnEnergyOver() {
    if (PanelDamageScript* p = damagePanel()) p->showDamageOnEnergyOver();
}
void InGameUiManager::showDamageOnEnergyOverStartGame() {
    if (PanelDamageScript* p = damagePanel()) p->showDamageOnEnergyOverStartGame();
}
void InGameUiManager::showDamageOnEnergyNOT_Over() {
    if (PanelDamageScript* p = damagePanel()) p->showDamageOnEnergyNOT_Over();
}

// Both waking panels are made here. Without a container the panel has no parent; the delayed
// destroy is set at creation, so no one has to track the panel.
void InGameUiManager::makeWakeUpPanel(const eng::TemplateRef& t) {
    if (!t) {
        eng::log::warn("InGameUiManager: no waking panel template set");
        return;
    }
    eng::GameObject* c = ContainerForWakaUpPanelsGO.get();
    if (eng::GameObject* panel = eng::instantiate(t, c ? &c->transform() : nullptr))
        eng::destroy(panel, kWakeUpPanelLifetime);
}

void InGameUiManager::showPanelHeroWakeUpOnStart() {
    makeWakeUpPanel(PanelHeroWakeUpOnStartPrefab);
}

void InGameUiManager::showPanelHeroWakeUpOnKillDementor() {
    makeWakeUpPanel(PanelHeroWakeUpOnKillDementorPrefab);
}

// Sets intPar to 1, waits half a second and sets it to 2, with *allowed false in between. The
// reference is taken by value because the sequence outlives the call, and allowed must point to
// something that lives as long, here a member of this manager.
eng::Sequence InGameUiManager::flash(eng::Ref<eng::Animator> overlay, bool* allowed) {
    *allowed = false;
    setIntPar(overlay, 1);
    co_await eng::seconds(kEffectSeconds);
    setIntPar(overlay, 2);
    *allowed = true;
}

void InGameUiManager::showFadeCamearEffect() {
    // A request during a running effect is dropped, not queued: a second one 0.3 seconds after the
    // first has no effect.
    if (!canShowCamearEffect) return;
    startSequence(flash(fadeCameraPanelAnimator, &canShowCamearEffect));
}

void InGameUiManager::showDamageEffect() {
    if (!canShowDamageEffect) return;
    // Damage has its own flag, so it can flash while the camera fade runs.
    startSequence(flash(damageEffectPanelAnimator, &canShowDamageEffect));
}

void InGameUiManager::setFewHealDamagePanelState(int animatorState) {
    setIntPar(fewHealDamagePanelAnimator, animatorState);
}

// --- magic

void InGameUiManager::addMantiyaToInventory() {
    // The container is null when the scene sets none, and the HUD receives it as it is.
    if (GameControlScript* h = hud()) h->addMantiyaToInventory(itemAnimContainerGO.get());
}
void InGameUiManager::addMaskaToInventory() {
    if (GameControlScript* h = hud()) h->addMaskaToInventory(itemAnimContainerGO.get());
}
void InGameUiManager::addFireMagicInventory() {
    if (GameControlScript* h = hud()) h->addFireMagicToInventory(itemAnimContainerGO.get());
}
void InGameUiManager::addMouseMagicInventory() {
    if (GameControlScript* h = hud()) h->addMouseMagicToInventory(itemAnimContainerGO.get());
}
void InGameUiManager::showMouseMagicCantUp() {
    if (GameControlScript* h = hud()) h->showMouseMagicCantUp();
}
void InGameUiManager::hideMouseMagicCantUp() {
    if (GameControlScript* h = hud()) h->hideMouseMagicCantUp();
}
void InGameUiManager::showMaskaPanel() {
    setActive(maskaPanelGO, true);
}
void InGameUiManager::hideMaskaPanel() {
    setActive(maskaPanelGO, false);
}
void InGameUiManager::showMantiyaPanel() {
    setActive(mantiyaPanelGO, true);
}
void InGameUiManager::hideMantiyaPanel() {
    setActive(mantiyaPanelGO, false);
}

// --- hints, dialogues, menus

showHintPanelScript* InGameUiManager::hintPanel() const {
    eng::GameObject* go = showHintPanelGO.get();
    return go ? go->getComponent<showHintPanelScript>() : nullptr;
}

void InGameUiManager::onPressedHintBtn() {
    SoundManager::PlaySound(128);
    if (HintManager* h = HintManager::Instance.get())
        h->hintPrecced();
    else
        eng::log::warn("InGameUiManager: no hint manager for the hint button");
}

void InGameUiManager::showHintPanel() {
    // The panel is looked up first, so a scene without one keeps its HUD and control mode.
    showHintPanelScript* p = hintPanel();
    if (!p) {
        eng::log::warn("InGameUiManager: no hint panel in this scene");
        return;
    }
    setActive(backPanelForShowHint, true);
    hideGameControl();
    // The guides point at the controls, which the hint's view covers.
    if (eng::GameObject* g = startGameGuideComponent.get())
        if (StartGameGuide* guides = g->getComponent<StartGameGuide>()) guides->showAll(false);
    if (LocationManager* lm = location("showHintPanel")) lm->setControlModeToDisable();
    // The panel gets the same delay that hideMainCameraLater waits, so the two run in step.
    p->showHint(delayOnShowHintPanel);
    startSequence(hideMainCameraLater());
}

eng::Sequence InGameUiManager::hideMainCameraLater() {
    // The main camera stays on until the delay is over. The location manager is looked up after
    // the wait, since it may be gone by then.
    co_await eng::seconds(delayOnShowHintPanel);
    if (LocationManager* lm = location("showHintPanel")) lm->hideMainCamera();
}

// Only starts the way back: the panel is told to hide now, and the HUD, guides, camera and control
// mode return in backFromHint after delayOnHideHintPanel.
void InGameUiManager::hideHintPanel() {
    if (showHintPanelScript* p = hintPanel()) p->hide();
    startSequence(backFromHint());
}

eng::Sequence InGameUiManager::backFromHint() {
    co_await eng::seconds(delayOnHideHintPanel);
    setActive(backPanelForShowHint, false);
    showGameControl();
    if (eng::GameObject* g = startGameGuideComponent.get())
        if (StartGameGuide* guides = g->getComponent<StartGameGuide>()) {
            // A dead hero gets no guides back. Without a location manager the hero counts as
            // alive.
            const LocationManager* alive = LocationManager::Instance.get();
            guides->showAll(!alive || alive->IsHeroAlive());
        }
    if (LocationManager* lm = location("hideHintPanel")) {
        lm->showMainCamera();
        lm->setControlModeToHero();
    }
}

void InGameUiManager::showMonologMsg(int monologInd) {
    // Monologue lines are for the player at the controls only.
    if (!isInGameControl) return;
    if (MonologPanelScript* m = monologPanel())
        m->showMsg(monologInd);
    else
        eng::log::warn("InGameUiManager: no monologue panel for monologue {}", monologInd);
}

// Prefers the menu set in this scene, then the one registered as Instance; null with a log line
// when both are missing.
MenuGetEnergyScript* InGameUiManager::getEnergyMenu(const char* call) const {
    if (eng::GameObject* go = MenuGetEnergyGO.get())
        if (auto* m = go->getComponent<MenuGetEnergyScript>()) return m;
    if (MenuGetEnergyScript* m = MenuGetEnergyScript::Instance.get()) return m;
    notYet("get-energy menu", call);
    return nullptr;
}

void InGameUiManager::showGetEnergyMenu() {
    if (MenuGetEnergyScript* m = getEnergyMenu("showGetEnergyMenu")) {
        m->show();
        // The sound belongs to an opened menu, so it is not played when none is found.
        SoundManager::PlaySound(128);
    }
}
void InGameUiManager::hideGetEnergyMenu() {
    if (MenuGetEnergyScript* m = getEnergyMenu("hideGetEnergyMenu")) m->hide();
}
void InGameUiManager::ShowGetEnergyMiniGame(eng::Delegate<> onComplete) {
    // Without the menu no mini game is played, so the callback is not called.
    if (MenuGetEnergyScript* m = getEnergyMenu("ShowGetEnergyMiniGame"))
        m->ShowGetEnergyMiniGame(onComplete);
}
void InGameUiManager::showSpiritDialogPanel(int msgInd, std::function<void(int)> onHide,
                                            bool needShowListHint) {
    // The check comes before anything is stored or hidden: without a panel onHide is dropped
    // uncalled and the controls stay as they are.
    SpiritDialogPanelScript* p = spiritDialogPanel();
    if (!p) {
        eng::log::warn("InGameUiManager: no spirit dialogue panel for dialogue {}", msgInd);
        return;
    }
    // Stored before the dialogue opens, so it is in place if the panel hides early. It replaces
    // the callback of the dialogue before.
    onHideSpiritDialogPanelAction = std::move(onHide);
    p->showDialogMSG(msgInd, needShowListHint);
    hideGameControl();
    if (LocationManager* lm = location("showSpiritDialogPanel")) lm->setControlModeToDisable();
}
void InGameUiManager::hideSpiritDialogPanel(int currSpiritDialogInd) {
    // The opener brings the HUD and the control mode back.
    if (onHideSpiritDialogPanelAction) onHideSpiritDialogPanelAction(currSpiritDialogInd);
}

// --- inventory panel and hand slots

void InGameUiManager::setCellAmount(int cellInd, int cellAmount) {
    if (cellPanelScript* p = cellPanel()) p->setCellAmount(cellInd, cellAmount);
}

void InGameUiManager::setCellState(int cellInd, int cellState) {
    if (cellPanelScript* p = cellPanel()) p->setCellState(cellInd, cellState);
}

void InGameUiManager::addItemSkinToPanel(int itemInd, int cellInd) {
    if (cellPanelScript* p = cellPanel()) p->addItemSkin(itemInd, cellInd);
}

void InGameUiManager::removeItemSkinFromPanel(int itemInd, int cellInd) {
    if (cellPanelScript* p = cellPanel()) p->removeItemSkin(itemInd, cellInd);
}

void InGameUiManager::showTakeItemAnim(int itemInd, float delayForTakeAnim) {
    if (cellPanelScript* p = cellPanel()) p->showTakeItemAnim(itemInd, delayForTakeAnim);
}

// The item in hand is drawn twice, in the HUD's slot and in the frame around puzzle panels. Both
// are updated on each change, so whichever comes into view is current.
void InGameUiManager::setInHandImage(int imageInd) {
    if (InvInHandScript* h = hudHandSlot()) h->setItemImage(imageInd);
    if (canvasPanelContainerMainScript* f = panelFrame()) f->setInHandImage(imageInd);
}

void InGameUiManager::setInHandAmount(int amount) {
    if (InvInHandScript* h = hudHandSlot()) h->setAmount(amount);
    if (canvasPanelContainerMainScript* f = panelFrame()) f->setInHandAmount(amount);
}

// An empty hand is image 0 in both slots; the amount is left as it was.
void InGameUiManager::removeItemFromHand() {
    setInHandImage(0);
}

// The full opening: panel, HUD, control mode and event. showCellPanel alone moves just the panel.
void InGameUiManager::showCellPanelPressed() {
    showCellPanel();
    hideGameControl();
    if (LocationManager* lm = location("showCellPanelPressed")) lm->setControlModeToDisable();
    EventManager::TriggerEvent(MyEventsNames::CELL_PANEL_OPENED, true);
}

void InGameUiManager::hideCellPanelPressed() {
    hideCellPanel();
    // A puzzle panel under the inventory keeps the controls until it closes itself.
    if (!isInCanvasPanel) {
        showGameControl();
        if (LocationManager* lm = location("hideCellPanelPressed")) lm->setControlModeToHero();
    }
    // Sent in both cases, as the inventory has closed even if a puzzle panel still holds the
    // controls.
    EventManager::TriggerEvent(MyEventsNames::CELL_PANEL_CLOZED, true);
}

void InGameUiManager::showCellPanel() {
    if (cellPanelScript* p = cellPanel()) p->show();
}

void InGameUiManager::hideCellPanel() {
    if (cellPanelScript* p = cellPanel()) p->hide();
}

void InGameUiManager::fastHideCellPanel() {
    if (cellPanelScript* p = cellPanel()) p->fastHide();
}

void InGameUiManager::showConfigFromCellPanel() {
    if (GeneralUIManager* g = GeneralUIManager::Instance.get())
        g->showConfigMenu();
    else
        notYet("general UI manager", "showConfigFromCellPanel");
}

// Goes through the container's children and returns if one holds a question not yet answered. One
// already answered may still be there while it closes and does not block a new one.
void InGameUiManager::showAreYouSureGoToMenu() {
    // One question at a time: the back key and the home button may both ask.
    if (eng::GameObject* c = inGameAskPanelsContainerGO.get())
        for (eng::Transform* t : c->transform().children())
            if (auto* ask = t->gameObject().getComponent<areYouSureGoToMenuScript>();
                ask && !ask->isAnswered())
                return;
    if (!areYouSureGoToMenuPrefab) {
        notYet("confirm-exit panel", "showAreYouSureGoToMenu");
        return;
    }
    eng::GameObject* c = inGameAskPanelsContainerGO.get();
    eng::instantiate(areYouSureGoToMenuPrefab, c ? &c->transform() : nullptr);
}

void InGameUiManager::backToMenuOnInventory() {
    // The HUD goes at once because the scene is about to be left; the false passed on says the
    // game was not completed.
    fastHideGameControl();
    if (GeneralUIManager* g = GeneralUIManager::Instance.get())
        g->fromGameToMainMenu(false);
    else
        notYet("general UI manager", "fromGameToMainMenu");
}

// --- puzzle panels

eng::GameObject* InGameUiManager::createCanvasPanel(const eng::TemplateRef& panelTemplate) {
    // Hands the controls to a puzzle panel: the flag, frame, HUD and control mode change first,
    // then the panel is made in its container. A null result means these steps were undone and the
    // hero has the controls.
    isInCanvasPanel = true;
    if (canvasPanelContainerMainScript* f = panelFrame()) f->show();
    hideGameControl();
    if (LocationManager* lm = location("createCanvasPanel")) lm->setControlModeToDisable();
    eng::GameObject* c = canvasPanelContainerGO.get();
    eng::GameObject* panel = eng::instantiate(panelTemplate, c ? &c->transform() : nullptr);
    if (!panel) {
        // A panel that could not be made must not leave the player without controls.
        eng::log::error("InGameUiManager: puzzle panel \"{}\" could not be made",
                        panelTemplate.path);
        isInCanvasPanel = false;
        if (canvasPanelContainerMainScript* f = panelFrame()) f->hide();
        showGameControl();
        if (LocationManager* lm = location("createCanvasPanel")) lm->setControlModeToHero();
        return nullptr;
    }
    // Kept so that onKillHero and onHideCanvasPanel can remove the panel later.
    currCanvasPanel = panel;
    return panel;
}

// The reference is a copy, so a new panel opened within the half second is not the one destroyed.
// get returns null if the old one is already gone.
eng::Sequence InGameUiManager::destroyPanelLater(eng::Ref<eng::GameObject> panel) {
    co_await eng::seconds(kClosedPanelLifetime);
    if (eng::GameObject* p = panel.get()) eng::destroy(p);
}

void InGameUiManager::onHideCanvasPanel() {
    // With the flag down, closing the inventory gives back the controls again and onKillHero
    // leaves the panel to the destroy started here.
    isInCanvasPanel = false;
    startSequence(destroyPanelLater(currCanvasPanel));
    if (canvasPanelContainerMainScript* f = panelFrame()) f->hide();
    showGameControl();
    if (LocationManager* lm = location("onHideCanvasPanel")) lm->setControlModeToHero();
}

}  // namespace gh
