/*
 * Carries the settings of an animator prop until start() copies them to the run-time component and
 * removes this one.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/props/BasicSkinComponentNew.h"
#include "game/props/StateValueAnimator.h"

namespace gh {

// Authoring form of an animator prop (see ActivePropSkinComponent).
class AnimatorPropSkinComponent : public BasicSkinComponentNew {
  public:
    std::vector<StateValueAnimator> stateValue;
    // Replaces the run-time component's own default when copied.
    std::string animatorParameterName = "intPar";
    eng::Ref<eng::GameObject> targetGO;
    int spaceID = 0;
    std::string gameStateCommentText;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void setGameStateCommentText(const std::vector<std::string>& valueNames) {
        // Index 0 is skipped: {"none", "closed", "open"} gives "1-closed" and "2-open".
        gameStateCommentText = commentTextOf(valueNames);
    }
};

}  // namespace gh
