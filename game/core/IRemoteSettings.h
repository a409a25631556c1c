#pragma once

#include <string>

namespace gh {

// The remote settings loader as the settings start it; it attaches itself through
// Seam<IRemoteSettings> and answers with GameSettings::afterServerDataLoaded.
class IRemoteSettings {
  public:
    static constexpr const char* seamName = "remote settings loader";
    virtual ~IRemoteSettings() = default;
    virtual void LoadData(const std::string& serverDataUrl, const std::string& serverDataName) = 0;
};

}  // namespace gh
