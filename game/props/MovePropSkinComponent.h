#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/props/StateValueMove.h"

namespace gh {

// Authoring form of a moving prop (see ActivePropSkinComponent).
class MovePropSkinComponent : public eng::Component {
  public:
    eng::Ref<eng::GameObject> targetGO;
    int actionIdnew = 0;
    bool setTempValue = true;
    std::vector<StateValueMove> stateValue;
    std::vector<bool> currSt;
    int currStateValue = -1;
    int spaceID = 0;
    std::string gameStateCommentText;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void setGameStateCommentText(const std::vector<std::string>& valueNames);
    // Keeps one entry marked current: the one whose mark was just switched on.
    void setActiveCurrState();
    // Stores the target's present pose into the current entry.
    void setCurrPosition();
};

}  // namespace gh
