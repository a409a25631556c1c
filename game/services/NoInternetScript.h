#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"

namespace gh {

// Knows whether the internet answered the last probe and shows the no-internet message, at most
// once a minute. The probe runs only when started; until then the game counts as connected.
class NoInternetScript : public eng::Component {
  public:
    static inline eng::Ref<NoInternetScript> Instance;
    static constexpr int noInternetTextRow = 100;
    static constexpr float retryAfterFailure = 10;
    static constexpr float retryAfterSuccess = 90;
    static constexpr float showPause = 60;

    // The connectivity-check address (a setting): any small page that answers 2xx.
    std::string checkUrl = "https://connectivitycheck.gstatic.com/generate_204";
    float probeTimeout = 10;

    bool isConnect = true;
    bool mayShow = true;

    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void show();
    void startProbe();
    bool isProbing() const { return probing_; }

  private:
    eng::Sequence probe();
    eng::Sequence allowShowLater();

    bool probing_ = false;
    eng::HttpRequestId request_ = 0;
};

}  // namespace gh
