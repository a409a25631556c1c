#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace gh {

// The consent panel: the player agrees or not to personalised advertising; either answer
// closes it. Its link opens the privacy policy.
class GDPRPanelScript : public eng::Component {
  public:
    static constexpr const char* textsPath = "Services/ConsentTexts";

    eng::Ref<eng::Text> titleText, bodyText, yesText, noText, linkText;
    std::string privacyUrl;
    std::function<void(bool yes)> onDecided;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void pressedYes() { decide(true); }
    void pressedNo() { decide(false); }
    void pressedLink();

  private:
    void decide(bool yes);
    bool decided_ = false;
};

}  // namespace gh
