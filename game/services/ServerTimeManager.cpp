#include "game/services/ServerTimeManager.h"

namespace gh {

void ServerTimeManager::awake() {
    if (!Instance) Instance = this;
}

void ServerTimeManager::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void ServerTimeManager::GetTime(std::function<void(long long)> onTime,
                                std::function<void(const std::string&)> onFail,
                                std::function<void()> onNotInitialized) {
    (void)onTime;
    (void)onFail;
    // Without a backend there is no time to give; a caller is told so instead of waiting.
    if (!isInitialized_ && onNotInitialized) onNotInitialized();
}

}  // namespace gh
