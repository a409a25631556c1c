#pragma once

#include <string>

namespace gh {

// What the settings need of the general UI manager (its UI text table and message box); it
// attaches itself through Seam<IGeneralUi>.
class IGeneralUi {
  public:
    static constexpr const char* seamName = "general UI manager";
    virtual ~IGeneralUi() = default;
    // Row `row` of the UI text table in the current language.
    virtual std::string uiText(int row) const = 0;
    virtual void showMenuMsg(const std::string& textIn, int type, const std::string& text2,
                             bool needHideClozeBtn) = 0;
    // The overlay shown while a rewarded ad "loads"; a manager without one shows nothing.
    virtual void showPanelLoadAd() {}
    virtual void hidePanelLoadAd() {}
};

}  // namespace gh
