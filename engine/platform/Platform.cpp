/*
 * Answers questions about the machine from environment variables and /proc, and starts the
 * browser. The data directory, the language and the browser switch sit in function-local statics,
 * built on first use, so the order in which other globals are constructed does not matter. An
 * override, once set, wins over the environment. No lock guards replacing a value, so set them
 * before other threads read them.
 */
#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {

namespace {
std::filesystem::path& dataDirOverride() {
    static std::filesystem::path p;
    return p;
}
std::optional<std::string>& languageOverride() {
    static std::optional<std::string> l;
    return l;
}
}  // namespace

std::filesystem::path Platform::dataDir() {
    if (!dataDirOverride().empty()) return dataDirOverride();
    // A relative XDG_DATA_HOME is skipped and HOME is tried next: HOME=/home/u gives
    // /home/u/.local/share/grimhallow.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x && x[0] == '/')
        return std::filesystem::path(x) / "grimhallow";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "grimhallow";
    return std::filesystem::current_path() / ".grimhallow";
}

void Platform::setDataDir(std::filesystem::path dir) {
    // An empty path brings back the lookup in the environment.
    dataDirOverride() = std::move(dir);
}

std::string Platform::systemLanguage() {
    if (languageOverride()) return *languageOverride();
    static const std::map<std::string, std::string> names = {
        {"ru", "Russian"},   {"en", "English"},    {"de", "German"},     {"es", "Spanish"},
        {"it", "Italian"},   {"fr", "French"},     {"pt", "Portuguese"}, {"pl", "Polish"},
        {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"zh", "Chinese"},    {"ja", "Japanese"},
        {"ko", "Korean"},    {"tr", "Turkish"},    {"nl", "Dutch"},      {"cs", "Czech"}};
    // The first variable that is set and not empty decides, even when its language is missing from
    // the table.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        // A C or POSIX locale sets no language at all.
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "Unknown";
        // "pt_BR.UTF-8" is cut at the underscore to "pt", which gives "Portuguese"; a plain "pl"
        // has nothing to cut and is looked up whole.
        const std::string code = s.substr(0, s.find_first_of("_.@"));
        auto it = names.find(code);
        return it == names.end() ? "Unknown" : it->second;
    }
    return "Unknown";
}

void Platform::overrideSystemLanguage(std::optional<std::string> language) {
    languageOverride() = std::move(language);
}

std::optional<int> Platform::systemMemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    std::string unit;
    // Three fields are read per round, so "MemTotal: 16384000 kB" gives 16000. That line comes
    // first in /proc/meminfo, ahead of the lines that carry no unit.
    while (in >> key >> kb >> unit)
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    return std::nullopt;
}

bool Platform::isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://"))) return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused; space (0x20) and control characters are meant to be.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '\\') return false;
    return true;
}

namespace {
bool& browserEnabled() {
    static bool on = true;
    return on;
}
}  // namespace

void Platform::setBrowserEnabled(bool on) {
    browserEnabled() = on;
}

bool Platform::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        log::warn("refused to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    log::info("open URL {}", url);
    if (!browserEnabled()) return true;
    // No shell: the address is one argument of xdg-open.
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log::warn("could not open {}", url);
        return false;
    }
    // True means that xdg-open was started, not that a page was shown.
    return true;
}

}  // namespace eng
