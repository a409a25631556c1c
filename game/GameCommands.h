#pragma once

namespace gh {

// Console commands of the game, by subsystem.
void registerGameCommands();
void registerCoreCommands();

}  // namespace gh
