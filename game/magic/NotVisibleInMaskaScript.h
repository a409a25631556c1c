#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Hides its target while the mask is worn.
class NotVisibleInMaskaScript : public eng::Component {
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
