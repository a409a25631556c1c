#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// Facts about the device the game runs on, and the few things it asks of the system.
class Platform {
  public:
    // XDG data home + "/grimhallow" unless overridden (--data-dir).
    static std::filesystem::path dataDir();
    static void setDataDir(std::filesystem::path dir);

    // The system language as an English name ("Russian", "English", "Polish", ...), from the
    // locale environment (LC_ALL, LC_MESSAGES, LANG). "Unknown" when none is set.
    static std::string systemLanguage();
    static void overrideSystemLanguage(std::optional<std::string> language);  // tests

    // Total system memory in megabytes; empty when it cannot be read.
    static std::optional<int> systemMemoryMB();

    // Opens an http or https address in the system browser; anything else is refused.
    static bool openURL(const std::string& url);
    // Headless runs and tests open nothing: the address is only logged ("open URL").
    static void setBrowserEnabled(bool on);
    static bool isWebAddress(const std::string& url);
};

}  // namespace eng
