/*
 * Fills the console with the game's commands, one subsystem after another. A new subsystem needs
 * its function declared in the header and called here, or its commands stay unknown.
 */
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
    registerSceneFlowCommands();
    registerLifeCommands();
    registerServicesCommands();
    registerPuzzleCommands();
    registerHouseCommands();
    registerStoryUiCommands();
    registerPortalsCommands();
    registerCreaturesCommands();
}

}  // namespace gh
