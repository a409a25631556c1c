#pragma once

#include <string>

#include "game/interaction/IPressFeedback.h"
#include "game/props/BasicSkinComponentNew.h"

namespace gh {

// Base of the components that hear presses of their own object: they listen under the
// object's name as it is when they are enabled, so a target renamed later is heard under its
// old name until the component is enabled again.
class PressListener : public BasicSkinComponentNew, public IPressFeedback {
  public:
    std::vector<int> statesAr;
    int spaceID = 0;
    std::string gameStateCommentText;

    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    virtual void touchMeAction(const std::string& name, bool isHeroMadeEvent) = 0;
    bool hearsPresses() const override { return listening_; }
    bool reactsNow() const override { return inListedState(); }
    void setGameStateCommentText(const std::vector<std::string>& valueNames) {
        gameStateCommentText = commentTextOf(valueNames);
    }

  protected:
    // Whether the state's current value is one of `statesAr`.
    bool inListedState() const;

  private:
    void onPress(const std::string& name, bool isHeroMadeEvent) {
        touchMeAction(name, isHeroMadeEvent);
    }
    std::string listenedName_;
    bool listening_ = false;
};

}  // namespace gh
