#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/props/BasicSkinComponentNew.h"
#include "game/props/StateValue.h"

namespace gh {

// Authoring form of a show/hide prop: on its first frame it hands its settings to a run-time
// prop on "VC_container" and removes itself.
class ActivePropSkinComponent : public BasicSkinComponentNew {
  public:
    std::vector<StateValue> stateValue;
    eng::Ref<eng::GameObject> targetGO;
    int spaceID = 0;
    std::string gameStateCommentText;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void setGameStateCommentText(const std::vector<std::string>& valueNames) {
        gameStateCommentText = commentTextOf(valueNames);
    }
};

}  // namespace gh
