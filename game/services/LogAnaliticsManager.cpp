/*
 * Sets up the analytics journal and takes events through the IAnalytics seam. enableJournal has to
 * come before awake, because awake creates the journal object; start then checks that it can be
 * written and sets isInit. The postAnalytics overloads hand events to AnalyticsManager, while
 * write appends a finished line to the journal.
 */
#include "game/services/LogAnaliticsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/Seam.h"
#include "game/services/AnalyticsJournal.h"
#include "game/services/AnalyticsManager.h"

namespace gh {

void LogAnaliticsManager::enableJournal(std::filesystem::path folder) {
    journalOn_ = true;
    journalFolder_ = std::move(folder);
}

// Defined here because the header only forward-declares AnalyticsJournal, and unique_ptr needs the
// complete type to delete it.
LogAnaliticsManager::LogAnaliticsManager() = default;
LogAnaliticsManager::~LogAnaliticsManager() = default;

void LogAnaliticsManager::awake() {
    // A duplicate leaves registered_ false, which makes its start and onDestroy do nothing.
    if (Instance) return;
    Instance = this;
    registered_ = true;
    if (journalOn_)
        journal_ = std::make_unique<AnalyticsJournal>(
            (journalFolder_.empty() ? eng::Platform::dataDir() : journalFolder_) / journalName);
    Seam<IAnalytics>::attach(this);
}

// The local service's dependency check: the journal can be written, or there is none to write.
void LogAnaliticsManager::start() {
    if (!registered_) return;
    // On failure isInit stays false, though the manager remains attached to the seam and keeps its
    // journal object.
    if (journal_ && !journal_->available()) {
        eng::log::error("analytics: dependencies not available: {} cannot be written",
                        journal_->file().string());
        return;
    }
    eng::log::info("analytics: dependencies available");
    isInit = true;
}

void LogAnaliticsManager::onDestroy() {
    if (!registered_) return;
    Seam<IAnalytics>::detach(this);
    if (Instance.get() == this) Instance.reset();
    isInit = false;
    // Comes after the seam and Instance are released, so no call through them can add a line
    // behind the flush.
    if (journal_) journal_->flush();
}

void LogAnaliticsManager::write(std::string line) {
    // Without a journal the line is dropped silently.
    if (journal_) journal_->append(std::move(line));
}

void LogAnaliticsManager::LogSimple(const std::string& s) {
    eng::log::info("LogSimple 1{}", s);
    // Whatever send throws ends here as a log line, so callers need no handling of their own.
    try {
        AnalyticsManager::send(s, {}, std::monostate{});
        eng::log::info("LogSimple OK");
    } catch (...) {
        eng::log::info("LogSimple FAIL");
    }
}

void LogAnaliticsManager::postAnalytics(const std::string& eventName) {
    AnalyticsManager::postAnalytics(eventName);
}
void LogAnaliticsManager::postAnalytics(const std::string& eventName,
                                        const std::string& enentDataName, int dataValue) {
    AnalyticsManager::postAnalytics(eventName, enentDataName, dataValue);
}
void LogAnaliticsManager::postAnalytics(const std::string& eventName,
                                        const std::string& enentDataName,
                                        const std::string& dataValue) {
    AnalyticsManager::postAnalytics(eventName, enentDataName, dataValue);
}

}  // namespace gh
