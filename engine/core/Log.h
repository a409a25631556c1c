#pragma once

// The game's log. One line per message; game code logs its own texts verbatim.

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace eng::log {

template <class... A>
void debug(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::debug(f, std::forward<A>(a)...);
}
template <class... A>
void info(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::info(f, std::forward<A>(a)...);
}
template <class... A>
void warn(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::warn(f, std::forward<A>(a)...);
}
template <class... A>
void error(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::error(f, std::forward<A>(a)...);
}
inline void info(const std::string& s) {
    spdlog::info("{}", s);
}
inline void warn(const std::string& s) {
    spdlog::warn("{}", s);
}
inline void error(const std::string& s) {
    spdlog::error("{}", s);
}

// Sets up the default logger: stderr, "[level] message".
void setup(bool verbose);

// Collects log lines for tests while alive.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<std::string> lines() const;  // "level: message"
    bool contains(const std::string& text) const;
    std::size_t count(const std::string& text) const;
    void clear();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng::log
