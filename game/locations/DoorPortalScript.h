#pragma once

#include "game/locations/SymbolButtonsLock.h"

namespace gh {

// The symbol lock of a door portal: the pattern set in the scene opens the portal's state;
// every wrong press shuts it again. Door and eye follow the state like the panel does.
class DoorPortalScript : public SymbolButtonsLock {
  public:
    int portalDoorStateInd = -1;
    int actionInd = -1;
    // The open door, and the eye that watches while the portal is shut.
    eng::Ref<eng::GameObject> doorsGO, glazGO;

    void start() override;

  protected:
    void pressed() override;
    void onShownOpened(bool open) override;

  private:
    void setPortalState(int v);
};

}  // namespace gh
