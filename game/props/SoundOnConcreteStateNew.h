#pragma once

#include "game/props/PressListener.h"

namespace gh {

// A sound when the object is pressed while its state has one of the listed values.
class SoundOnConcreteStateNew : public PressListener {
  public:
    int sound = 1;
    void touchMeAction(const std::string& name, bool isHeroMadeEvent) override;
};

}  // namespace gh
