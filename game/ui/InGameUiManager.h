/*
 * Gives the game one object to call when something on the play screen must change. Panels are held
 * as Refs or made on demand from TemplateRefs, and the const accessors near the end hand out the
 * scripts that drive them. Work that takes time is declared as Sequence coroutines, because the
 * component asks for no frame calls. Lines of thought, cells, the hand and puzzle panels can be
 * reached through IInGameUi; the other calls need this class, found through Instance.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/IInGameUi.h"

namespace eng {
class Animator;
}

namespace gh {

// Forward declarations are enough because the header handles these by pointer; a source that calls
// into a script must include that script's own header.
class GameControlScript;
class PanelDamageScript;
class StartGameGuide;
class InvInHandScript;
class MenuGetEnergyScript;
class TouchListener;
class canvasPanelContainerMainScript;
class cellPanelScript;
class MonologPanelScript;
class SpiritDialogPanelScript;
class showHintPanelScript;

// The one door from game logic to the play scene's interface: the control HUD, the inventory
// panel and its hand slots, puzzle panels, screen effects and wake-up panels. It keeps the
// flags that keep the panels consistent: HUD up, puzzle panel open, effect throttles.
class InGameUiManager : public eng::Component, public IInGameUi {
  public:
    // The first one created registers; later ones do not replace it.
    static inline eng::Ref<InGameUiManager> Instance;

    // Containers
    eng::Ref<eng::GameObject> itemAnimContainerGO, inGameAskPanelsContainerGO,
        ContainerForWakaUpPanelsGO, canvasPanelContainerGO, canvasPanelContainerMainGO;
    // Panels
    eng::Ref<eng::GameObject> gameControlGO, cellPanelGO, MenuGetEnergyGO, PanelDamageGO,
        backPanelForShowHint, showHintPanelGO, monologPanelGO, spiritDialogPanelGO, maskaPanelGO,
        mantiyaPanelGO, startGameGuideComponent;
    // Templates
    eng::TemplateRef PanelHeroWakeUpOnStartPrefab, PanelHeroWakeUpOnKillDementorPrefab,
        areYouSureGoToMenuPrefab;
    // Screen effects
    eng::Ref<eng::Animator> fadeCameraPanelAnimator, damageEffectPanelAnimator,
        fewHealDamagePanelAnimator;
    float delayOnShowHintPanel = 0.5f;
    float delayOnHideHintPanel = 0.5f;
    // Flags
    bool isInGameControl = false;
    bool isInCanvasPanel = false;
    eng::Ref<eng::GameObject> currCanvasPanel;
    // Two flags rather than one, so that holding back one effect need not hold back the other.
    bool canShowCamearEffect = true;
    bool canShowDamageEffect = true;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

    // Control HUD
    void showGameControl();
    void hideGameControl();
    void fastHideGameControl();
    void showEnergyViewGameControl();
    void hideEnergyViewGameControl();
    // Returned by value, so the caller has a snapshot and must ask again for newer input.
    eng::Vec2 getInputVector() const;
    void resetJoystick();
    void listenForHandRay3d(const std::string& objName, TouchListener* target);

    // Start guide
    void showGuideOnStartRotate();
    void hideGuideOnStartRotate();
    void showGuideOnStartMove();
    void hideGuideOnStartMove();
    void showListDialogGuide();
    void hideListDialogGuide();
    void startGuideHandToInventory();
    void hideGuideHandToInventory();
    void startGuideHandToCellPanelItem();
    void hideGuideHandToCellPanelItem();
    void startGuideHandToCellPanelCloze();
    void hideGuideHandToCellPanelCloze();

    // Hero, damage and screen effects
    void onKillHero();
    void showDamageOnEnergyOver();
    void showDamageOnEnergyOverStartGame();
    void showDamageOnEnergyNOT_Over();
    void showPanelHeroWakeUpOnStart();
    void showPanelHeroWakeUpOnKillDementor();
    void showFadeCamearEffect();
    void showDamageEffect();
    // Takes a raw number for the animator, so callers must know its states; this panel has no
    // throttle flag among the fields.
    void setFewHealDamagePanelState(int animatorState);

    // Magic
    void addMantiyaToInventory();
    void addMaskaToInventory();
    void addFireMagicInventory();
    void addMouseMagicInventory();
    void showMouseMagicCantUp();
    void hideMouseMagicCantUp();
    void showMaskaPanel();
    void hideMaskaPanel();
    void showMantiyaPanel();
    void hideMantiyaPanel();

    // Hints, dialogues, menus
    void onPressedHintBtn();
    void showHintPanel();
    void hideHintPanel();
    // MonologPanelScript::showMsg can refuse or postpone a line, and the void result here means
    // the caller is not told.
    void showMonologMsg(int monologInd) override;
    void showGetEnergyMenu();
    void hideGetEnergyMenu();
    void ShowGetEnergyMiniGame(eng::Delegate<> onComplete);
    // Whatever onHide captures must still exist when the dialogue closes, which may be long after
    // this call returns.
    void showSpiritDialogPanel(int msgInd, std::function<void(int)> onHide, bool needShowListHint);
    void hideSpiritDialogPanel(int currSpiritDialogInd);
    // Set by whoever opens the spirit dialogue.
    std::function<void(int)> onHideSpiritDialogPanelAction;

    // Inventory panel and hand slots
    void setCellAmount(int cellInd, int cellAmount) override;
    void setCellState(int cellInd, int cellState) override;
    // The item comes first here, while setCellAmount and setCellState take the cell first. All are
    // plain ints, so swapped arguments compile without a warning.
    void addItemSkinToPanel(int itemInd, int cellInd) override;
    void removeItemSkinFromPanel(int itemInd, int cellInd) override;
    void showTakeItemAnim(int itemInd, float delayForTakeAnim) override;
    void setInHandImage(int imageInd) override;
    void setInHandAmount(int amount) override;
    void removeItemFromHand() override;
    void showCellPanelPressed();
    void hideCellPanelPressed();
    void showCellPanel();
    void hideCellPanel();
    void fastHideCellPanel();
    void showConfigFromCellPanel();
    void showAreYouSureGoToMenu();
    void backToMenuOnInventory();

    // Puzzle panels
    eng::GameObject* createCanvasPanel(const eng::TemplateRef& panelTemplate) override;
    void onHideCanvasPanel();

    // The const covers the manager only: the scripts behind these pointers can still be changed.
    // The pointers carry no ownership.
    GameControlScript* hud() const;
    cellPanelScript* cellPanel() const;
    InvInHandScript* hudHandSlot() const;
    canvasPanelContainerMainScript* panelFrame() const;
    PanelDamageScript* damagePanel() const;
    MonologPanelScript* monologPanel() const;
    SpiritDialogPanelScript* spiritDialogPanel() const;
    showHintPanelScript* hintPanel() const;

  private:
    StartGameGuide* guide(const char* call) const;
    MenuGetEnergyScript* getEnergyMenu(const char* call) const;
    // The Ref is taken by value so that the coroutine frame keeps its own copy across waits; a
    // reference could dangle once the caller returns. The flag is only pointed to, so it must
    // outlive the sequence, as a member of this component does and a local would not.
    eng::Sequence flash(eng::Ref<eng::Animator> overlay, bool* allowed);
    eng::Sequence destroyPanelLater(eng::Ref<eng::GameObject> panel);
    eng::Sequence hideMainCameraLater();
    eng::Sequence backFromHint();
    void makeWakeUpPanel(const eng::TemplateRef& t);
    bool registered_ = false;
};

}  // namespace gh
