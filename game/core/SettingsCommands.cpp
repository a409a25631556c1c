#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"

namespace gh {

void registerSettingsCommands() {
    eng::Console::instance().add(
        "lang", "lang", [](const eng::Console::Args& a, eng::Console::Io& io) {
            if (!a.empty()) return false;
            if (!GameSettings::Instance) return io.error("no game settings in this scene");
            io.print("lang " + std::to_string(GameSettings::Instance->getCurrLang()));
            return true;
        });
}

}  // namespace gh
