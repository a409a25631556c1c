/*
 * Stamps game events with the time, turns them into JSON lines and hands them to the log manager.
 * The postAnalytics overloads add the prefix and pass on to send(), which writes the line and
 * keeps the event in a short recent list. That list is static and has no lock.
 */
#include "game/services/AnalyticsManager.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/LogAnaliticsManager.h"

namespace gh {

namespace {
constexpr const char* prefix = "ANDROID";

std::string utcNow() {
    using namespace std::chrono;
    // Seconds and milliseconds come from one clock reading, so they cannot disagree around a
    // second's turn. The fraction is padded to three digits: 7 ms gives ".007Z".
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[32];
    std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", b, ms);
}
}  // namespace

void AnalyticsManager::postAnalytics(const std::string& eventName) {
    send(prefix + eventName, {}, std::monostate{});
}

void AnalyticsManager::postAnalytics(const std::string& eventName, const std::string& enentDataName,
                                     int dataValue) {
    send(prefix + eventName, enentDataName, dataValue);
}

void AnalyticsManager::postAnalytics(const std::string& eventName, const std::string& enentDataName,
                                     const std::string& dataValue) {
    send(prefix + eventName, enentDataName, dataValue);
}

std::string AnalyticsManager::jsonLine(const SentEvent& e) {
    // Starts as an object so that an event without a value still writes "parameters":{} and not
    // null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (const int* i = std::get_if<int>(&e.value))
        params[e.param] = *i;
    else if (const std::string* s = std::get_if<std::string>(&e.value))
        params[e.param] = *s;
    // The ordered type keeps the keys as listed: an event "Win" with "level" 3 ends in
    // "name":"ANDROIDWin","parameters":{"level":3}}.
    nlohmann::ordered_json j{{"time", e.time}, {"name", e.name}, {"parameters", params}};
    // Invalid text in a name must not stop the line being written.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsManager::send(const std::string& wireName, const std::string& param, Value value) {
    try {
        SentEvent e{utcNow(), wireName, param, std::move(value)};
        // The line is built before the event is moved into the recent list. Without a log manager
        // the event is still listed there, but if writing throws it is not.
        if (LogAnaliticsManager* m = LogAnaliticsManager::Instance.get()) m->write(jsonLine(e));
        recent_.push_back(std::move(e));
        while (recent_.size() > recentCount) recent_.pop_front();
    } catch (const std::exception& ex) {
        eng::log::debug("analytics event {} dropped: {}", wireName, ex.what());
    }
}

}  // namespace gh
