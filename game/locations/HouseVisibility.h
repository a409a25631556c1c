#pragma once

#include <string>

#include "engine/core/Component.h"

namespace gh {

class HouseRoom;

// Draws only the rooms the hero can see into: his own and those within `depth` doorways of
// it (not looking on past the room behind a shut door), and lights only his own and the next
// ones, and the rooms that working portals in them look into. A software renderer has no other way to skip the
// house behind the walls, and the frame would pay for every room in the view's direction. When the
// hero stands in no room (between places, in a test rig) the whole house is drawn.
class HouseVisibility : public eng::Component {
  public:
    int depth = 2;

    void update() override;
    void onDisable() override;

  private:
    void showFrom(HouseRoom* room);
    HouseRoom* current_ = nullptr;
    int framesSince_ = 0;
    bool showingAll_ = true;
};

}  // namespace gh
