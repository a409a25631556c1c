#pragma once

namespace gh {

// Console commands of the game, by subsystem.
void registerGameCommands();
void registerCoreCommands();
void registerSettingsCommands();
void registerSoundCommands();
void registerInventoryCommands();
void registerInteractionCommands();
void registerPropsCommands();
void registerHeroCommands();
void registerInGameUiCommands();
void registerCreaturesCommands();

}  // namespace gh
