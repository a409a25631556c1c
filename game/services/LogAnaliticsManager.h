#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IAnalytics.h"

namespace gh {

class AnalyticsJournal;

// The analytics services' set-up and the app-events service. Its local provider is the
// journal file "analytics.jsonl" in the data folder; only a real game process writes it (the
// game's main switches the file on), so in-process tests send to the recent list only.
class LogAnaliticsManager : public eng::Component, public IAnalytics {
  public:
    static inline eng::Ref<LogAnaliticsManager> Instance;
    static inline bool isInit = false;
    static constexpr const char* journalName = "analytics.jsonl";

    // Switches the journal file on; it goes to the data folder as it is when the manager
    // wakes, unless a folder is given.
    static void enableJournal(std::filesystem::path folder = {});

    LogAnaliticsManager();
    ~LogAnaliticsManager() override;
    void awake() override;
    void start() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void LogSimple(const std::string& s);
    void logActionComplete(int) {}
    void logShowGetEnergyMiniGame(int) {}
    void logCompleteGetEnergyMiniGame(int) {}
    void logRewardAdCompleteEnergy() {}
    void logRewardAdCompleteEnergyNew() {}

    // IAnalytics, for the callers that reach analytics through its seam.
    void postAnalytics(const std::string& eventName) override;
    void postAnalytics(const std::string& eventName, const std::string& enentDataName,
                       int dataValue) override;
    void postAnalytics(const std::string& eventName, const std::string& enentDataName,
                       const std::string& dataValue) override;

    void write(std::string line);
    AnalyticsJournal* journal() const { return journal_.get(); }

  private:
    static inline bool journalOn_ = false;
    static inline std::filesystem::path journalFolder_;
    std::unique_ptr<AnalyticsJournal> journal_;
    bool registered_ = false;
};

}  // namespace gh
