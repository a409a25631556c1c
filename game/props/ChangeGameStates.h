#pragma once

#include "game/props/BasicSkinComponentNew.h"

namespace gh {

// Sets a state from a scene binding (a button, an animation event, a callback list).
class ChangeGameStates : public BasicSkinComponentNew {
  public:
    int targetState = 1;
    int spaceID = 0;
    std::string gameStateCommentText;
    bool wantsFrameCalls() const override { return false; }
    void setNewState();
    void setGameStateCommentText(const std::vector<std::string>& valueNames) {
        gameStateCommentText = commentTextOf(valueNames);
    }
};

}  // namespace gh
