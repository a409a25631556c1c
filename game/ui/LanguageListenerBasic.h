#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Shows the current language's variant of a picture: the template `resourcesPath` followed
// by the language index, under `parentGO`; swapped at every language change while enabled.
class LanguageListenerBasic : public eng::Component {
  public:
    std::string resourcesPath;
    eng::Ref<eng::GameObject> parentGO;
    eng::Ref<eng::GameObject> currGO;

    bool wantsFrameCalls() const override { return false; }
    void onEnable() override;
    void start() override;
    void onDisable() override;

    void showPicture();
    void onLanguageChanged(const std::string&, bool) { showPicture(); }

  private:
    void listen();
    bool listening_ = false;
};

}  // namespace gh
