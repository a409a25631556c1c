#pragma once

#include <vector>

#include "game/props/BasicSkinComponentNew.h"

namespace gh {

// A monologue when the hero walks into its trigger volume while the state has one of the
// listed values; with `needChangeState` the state then moves on, so it is told once.
class MonologOnTriggerScriptNew : public BasicSkinComponentNew {
  public:
    int monologInd = 1;
    std::vector<int> statesAr;
    bool needChangeState = false;
    int newState = 2;
    int spaceID = 0;
    std::string gameStateCommentText;

    bool wantsFrameCalls() const override { return false; }
    void onTriggerEnter(eng::Collider& other) override;
    void setGameStateCommentText(const std::vector<std::string>& valueNames) {
        gameStateCommentText = commentTextOf(valueNames);
    }
};

}  // namespace gh
