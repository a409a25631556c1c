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
// file is kept in the data folder: it serves without asking while it is younger than
// `refreshSeconds`, and stands in when the server cannot be reached. A server that could not
// be reached is not asked again for `retrySeconds`, so a missing one costs nothing at start.
class LoadServerData : public eng::Component, public IRemoteSettings {
  public:
    static inline eng::Ref<LoadServerData> Instance;
    static constexpr const char* cacheFileName = "crossAdsData.xml";
    // The address that last failed and when (seconds since the epoch).
    static constexpr const char* failedUrlKey = "serverDataFailedUrl";
    static constexpr const char* failedAtKey = "serverDataFailedAt";

    // A slow server gives up after this; the frames never wait for it.
    float timeoutSeconds = 10;
    int refreshSeconds = 12 * 3600;
    int retrySeconds = 12 * 3600;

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
    // Fills the settings from the kept file when it reads completely; false leaves them alone.
    static bool fromCache(const std::string& serverDataName);
    bool cacheIsFresh() const;
    bool failedRecently(const std::string& serverDataUrl) const;
    static void finish(bool isCompleteLoad);
    static void saveCache(const std::string& body);

    eng::HttpRequestId request_ = 0;
};

}  // namespace gh
