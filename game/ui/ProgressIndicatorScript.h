#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace gh {

// "Progress: 38%": the hint system's progress, refreshed when it changes and when the
// language changes.
class ProgressIndicatorScript : public eng::Component {
  public:
    static constexpr int labelTextRow = 135;
    eng::Ref<eng::Text> percentText;

    bool wantsFrameCalls() const override { return false; }
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void refresh(const std::string&, bool);

  private:
    void listen();
    bool listening_ = false;
};

}  // namespace gh
