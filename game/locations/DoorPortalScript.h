#pragma once

#include "game/locations/SymbolButtonsLock.h"

namespace gh {

// The symbol lock of a door portal: the pattern set in the scene opens the portal's state;
// every wrong press shuts it again.
class DoorPortalScript : public SymbolButtonsLock {
  public:
    int portalDoorStateInd = -1;
    int actionInd = -1;
    // The open door, and the eye that watches while the portal is shut.
    eng::Ref<eng::GameObject> doorsGO, glazGO;

    void start() override;

  protected:
    void pressed() override;

  private:
    void showOpen(bool open);
    int portalState() const;
    void setPortalState(int v);
};

}  // namespace gh
