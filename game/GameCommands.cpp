#include "game/GameCommands.h"

namespace gh {

void registerGameCommands() {
    // One call per subsystem.
    registerCoreCommands();
    registerSettingsCommands();
    registerSoundCommands();
    registerInventoryCommands();
    registerInteractionCommands();
    registerPropsCommands();
    registerHeroCommands();
    registerInGameUiCommands();
    registerCreaturesCommands();
}

}  // namespace gh
