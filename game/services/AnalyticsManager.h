#pragma once

#include <deque>
#include <string>
#include <variant>

namespace gh {

// The game's analytics vocabulary goes out through here. Every event is "ANDROID" + its name
// with at most one parameter; sending never fails visibly.
class AnalyticsManager {
  public:
    using Value = std::variant<std::monostate, int, std::string>;
    struct SentEvent {
        std::string time;  // UTC, ISO 8601 with milliseconds
        std::string name;  // as sent
        std::string param;
        Value value;
    };
    static constexpr std::size_t recentCount = 20;

    static void postAnalytics(const std::string& eventName);
    static void postAnalytics(const std::string& eventName, const std::string& enentDataName,
                              int dataValue);
    static void postAnalytics(const std::string& eventName, const std::string& enentDataName,
                              const std::string& dataValue);

    // What the local provider sends: one event, its JSON line and the recent list.
    static void send(const std::string& wireName, const std::string& param, Value value);
    static std::string jsonLine(const SentEvent& e);
    // The last events sent, oldest first.
    static const std::deque<SentEvent>& recent() { return recent_; }
    static void clearRecent() { recent_.clear(); }

  private:
    static inline std::deque<SentEvent> recent_;
};

}  // namespace gh
