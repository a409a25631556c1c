/*
 * Installs the default spdlog logger and lets a Capture listen in on it. While it lives, a Capture
 * adds its own sink to that logger, and its queries read the lines stored there. Messages below
 * the logger's level reach no sink, so they are not captured either.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace eng::log {

namespace {
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string level(spdlog::level::to_string_view(msg.level).data(),
                          spdlog::level::to_string_view(msg.level).size());
        // The payload is the text before the pattern is applied, so warn("low") is stored as
        // "warning: low".
        lines.push_back(level + ": " + std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};
}  // namespace

struct Capture::Impl {
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
};

void setup(bool verbose) {
    // spdlog throws if the name is already registered, so this can run once per process.
    auto logger = spdlog::stderr_color_mt("grimhallow");
    logger->set_pattern("[%l] %v");
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    spdlog::set_default_logger(logger);
}

Capture::Capture() : impl_(std::make_shared<Impl>()) {
    spdlog::default_logger()->sinks().push_back(impl_->sink);
}

Capture::~Capture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Looks in the logger that is default now, so setup must not replace it while a Capture lives.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), impl_->sink), sinks.end());
}

std::vector<std::string> Capture::lines() const {
    return impl_->sink->lines;
}

bool Capture::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t Capture::count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : impl_->sink->lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void Capture::clear() {
    impl_->sink->lines.clear();
}

}  // namespace eng::log
