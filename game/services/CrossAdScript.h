#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"

namespace eng {
class Image;
}

namespace gh {

// A cross-promotion banner: its picture and link come from the remote settings; it stays
// hidden until the picture has arrived, and tapping it opens the link.
class CrossAdScript : public eng::Component {
  public:
    enum class crossBanerPlace : int { mainMenu = 0, cellPanel = 1 };

    eng::Ref<eng::Image> im;
    crossBanerPlace place = crossBanerPlace::mainMenu;
    std::string crossSAdImageLink;
    std::string crossSAdLink;
    bool isLoadedIm = false;
    float timeoutSeconds = 20;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void load();
    void pressedIm();
    void serverDataLoaded(const std::string& eventName, bool isHeroMadeEvent);
    bool isDownloading() const { return request_ != 0; }

  private:
    void onPicture(const eng::HttpImageResult& r);
    void listen(bool on);
    bool listening_ = false;
    eng::HttpRequestId request_ = 0;
};

}  // namespace gh
