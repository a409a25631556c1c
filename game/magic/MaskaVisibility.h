#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Shows or hides its target by whether the mask is worn: shown while worn for the objects only
// the mask reveals, hidden while worn for those it hides. A disabled marker misses the mask's
// events; enabling it again does not read the mask's state anew.
class MaskaVisibility : public eng::Component {
  public:
    eng::Ref<eng::GameObject> targetGO;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    bool wantsFrameCalls() const override { return false; }

    void maskaOdel(const std::string&, bool);
    void maskaSnyal(const std::string&, bool);

  protected:
    explicit MaskaVisibility(bool shownWhileWorn) : shownWhileWorn_(shownWhileWorn) {}

  private:
    void listen(bool on);
    void showFor(bool worn);
    bool shownWhileWorn_;
};

}  // namespace gh
