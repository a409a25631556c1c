#pragma once

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventManager.h"

namespace gh {

// The start guide: animated hands and arrows that teach turning, walking, turning dialogue
// pages, opening the inventory and using its items. Each show makes the guide's template
// under its container; each hide removes the one shown last. While the hero is down (dead or
// fainted) the guides are out of sight, so no hand is drawn over the energy-over panel; they
// come back as they were when he gets up.
class StartGameGuide : public eng::Component {
  public:
    eng::Ref<eng::GameObject> panelContRotateGO, panelContMoveGO, listGuideContGO,
        handToInventoryContGO, handToCellPanelItemContGO, handToCellPanelClozeContGO;
    eng::TemplateRef rotateGuidePrefab, moveGuidePrefab, listGuidePrefab, handToInventoryPrefab,
        handToCellPanelItemPrefab, handToCellPanelClozePrefab;
    eng::Ref<eng::GameObject> rotateGuide, moveGuide, listGuide, handToInventory,
        handToCellPanelItem, handToCellPanelCloze;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void heroAliveChanged(const std::string& eventName, bool isHeroMadeEvent);

    void showGuideOnStartRotate() { show(panelContRotateGO, rotateGuidePrefab, rotateGuide); }
    void hideGuideOnStartRotate() { hide(rotateGuide); }
    void showGuideOnStartMove() { show(panelContMoveGO, moveGuidePrefab, moveGuide); }
    void hideGuideOnStartMove() { hide(moveGuide); }
    void showListDialogGuide() { show(listGuideContGO, listGuidePrefab, listGuide); }
    void hideListDialogGuide() { hide(listGuide); }
    void startGuideHandToInventory() {
        show(handToInventoryContGO, handToInventoryPrefab, handToInventory);
    }
    void hideGuideHandToInventory() { hide(handToInventory); }
    void startGuideHandToCellPanelItem() {
        show(handToCellPanelItemContGO, handToCellPanelItemPrefab, handToCellPanelItem);
    }
    void hideGuideHandToCellPanelItem() { hide(handToCellPanelItem); }
    void startGuideHandToCellPanelCloze() {
        show(handToCellPanelClozeContGO, handToCellPanelClozePrefab, handToCellPanelCloze);
    }
    void hideGuideHandToCellPanelCloze() { hide(handToCellPanelCloze); }
    // Shows or sets aside every guide shown, keeping them for later.
    void showAll(bool visible);

  private:
    void show(const eng::Ref<eng::GameObject>& container, const eng::TemplateRef& prefab,
              eng::Ref<eng::GameObject>& instance);
    static void hide(eng::Ref<eng::GameObject>& instance);
    EventListener aliveListener();
};

}  // namespace gh
