#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace gh {

// The symbol lock of a door portal: nine symbol buttons, each lit or unlit by a press. The
// pattern set in the scene opens the portal's state; every wrong press shuts it again. The
// buttons are heard by their names on the event bus, as every press is announced.
class DoorPortalScript : public eng::Component {
  public:
    std::vector<eng::Ref<eng::GameObject>> btnsArGO, activeArGO, notActiveArGO;
    std::vector<int> currSymbStateAr;
    std::vector<int> keyToOpenCombination;
    int portalDoorStateInd = -1;
    int actionInd = -1;
    // The open door, and the eye that watches while the portal is shut.
    eng::Ref<eng::GameObject> doorsGO, glazGO;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    bool wantsFrameCalls() const override { return false; }

    void touchBtnAction(const std::string& name, bool isHeroMadeEvent);

  private:
    void press(std::size_t i);
    void showSymbol(std::size_t i);
    void showButtons(bool on);
    void showOpen(bool open);
    int portalState() const;
    void setPortalState(int v);
    void listen(bool on);
    bool listening_ = false;
};

}  // namespace gh
