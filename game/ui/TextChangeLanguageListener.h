#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Puts row `textInd` of the interface table, in the current language, on the text of
// `targetGO` (its own object when unset): on its first frame and at every language change
// while enabled. "&" in a text starts a new, indented line.
class TextChangeLanguageListener : public eng::Component {
  public:
    eng::Ref<eng::GameObject> targetGO;
    int textInd = 0;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void start() override;
    void onDisable() override;

    void setText();
    void onLanguageChanged(const std::string&, bool) { setText(); }

  private:
    void listen();
    bool listening_ = false;
};

}  // namespace gh
