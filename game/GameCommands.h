#pragma once

#include <string>

namespace gh {

// The index of a state of the current game space by its catalogue name, or -1.
int stateIndexOfName(const std::string& name);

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
void registerSceneFlowCommands();
void registerLifeCommands();
void registerServicesCommands();
void registerPuzzleCommands();
void registerHouseCommands();
void registerStoryUiCommands();
void registerPortalsCommands();
void registerCreaturesCommands();

}  // namespace gh
