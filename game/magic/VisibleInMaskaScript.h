#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Shows its target only while the mask is worn. A disabled marker misses the mask's events;
// enabling it again does not read the mask's state anew.
class VisibleInMaskaScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> targetGO;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void maskaOdel(const std::string&, bool);
    void maskaSnyal(const std::string&, bool);

  private:
    void listen(bool on);
};

}  // namespace gh
