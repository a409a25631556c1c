#pragma once

#include "game/props/PressListener.h"

namespace gh {

// A monologue when the object is pressed while its state has one of the listed values.
class MonologOnTouchScriptNew : public PressListener {
  public:
    int monologInd = 1;
    void touchMeAction(const std::string& name, bool isHeroMadeEvent) override;
};

}  // namespace gh
