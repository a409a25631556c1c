#include <variant>

#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/services/AnalyticsManager.h"

namespace gh {

void registerServicesCommands() {
    using eng::Console;
    Console::instance().add(
        "analytics", "analytics (the last 20 events sent)",
        [](const Console::Args& a, Console::Io& io) {
            if (!a.empty()) return false;
            for (const auto& e : AnalyticsManager::recent()) {
                std::string line = "event " + e.name;
                if (const int* i = std::get_if<int>(&e.value))
                    line += " " + e.param + " = " + std::to_string(*i);
                else if (const std::string* s = std::get_if<std::string>(&e.value))
                    line += " " + e.param + " = \"" + *s + "\"";
                io.print(line);
            }
            io.print("analytics " + std::to_string(AnalyticsManager::recent().size()));
            return true;
        });
}

}  // namespace gh
