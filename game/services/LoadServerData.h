#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/HttpClient.h"
#include "game/core/IRemoteSettings.h"

namespace eng {
class XmlDocument;
}

namespace gh {

class GameSettings;

// Fetches the maker's small XML file of advertising settings, copies this game's values into
// the game settings and tells the settings whether the read was complete. The last complete
// file is kept in the data folder and stands in when the server cannot be reached.
class LoadServerData : public eng::Component, public IRemoteSettings {
  public:
    static inline eng::Ref<LoadServerData> Instance;
    static constexpr const char* cacheFileName = "crossAdsData.xml";

    // A slow server gives up after this; the frames never wait for it.
    float timeoutSeconds = 10;

    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void LoadData(const std::string& serverDataUrl, const std::string& serverDataName) override;

    // Copies the values of `serverDataName`'s section in document order into `settings` (or
    // only checks them when it is null); false at the first missing or empty element, the
    // values before it staying.
    static bool readInto(const eng::XmlDocument& doc, const std::string& serverDataName,
                         GameSettings* settings);
    static std::filesystem::path cachePath();
    bool isLoading() const { return request_ != 0; }

  private:
    void onAnswer(const eng::HttpResult& r, const std::string& serverDataName);
    // Offline: the cached file when it reads completely; otherwise the defaults stay.
    void fallBack(const std::string& serverDataName);
    static void finish(bool isCompleteLoad);
    static void saveCache(const std::string& body);

    eng::HttpRequestId request_ = 0;
};

}  // namespace gh
