#pragma once

#include <string>

namespace gh {

// The analytics manager's posting operations; it attaches itself through Seam<IAnalytics>.
class IAnalytics {
  public:
    static constexpr const char* seamName = "analytics manager";
    virtual ~IAnalytics() = default;
    virtual void postAnalytics(const std::string& eventName) = 0;
    virtual void postAnalytics(const std::string& eventName, const std::string& enentDataName,
                               int dataValue) = 0;
    virtual void postAnalytics(const std::string& eventName, const std::string& enentDataName,
                               const std::string& dataValue) = 0;
};

}  // namespace gh
