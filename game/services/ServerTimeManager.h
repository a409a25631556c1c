#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// The server clock of a backend the game does not use yet: the backend is never initialised,
// so a request for the time answers at once that it is not.
class ServerTimeManager : public eng::Component {
  public:
    static inline eng::Ref<ServerTimeManager> Instance;
    // Server times are counted in seconds from this date (1 October 2020, UTC).
    static constexpr int referenceYear = 2020, referenceMonth = 10, referenceDay = 1;

    std::string playerId;

    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    bool IsInitialized() const { return isInitialized_; }
    void GetTime(std::function<void(long long secondsSinceReference)> onTime,
                 std::function<void(const std::string& error)> onFail,
                 std::function<void()> onNotInitialized);

  private:
    bool isInitialized_ = false;
};

}  // namespace gh
