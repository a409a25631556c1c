#include "engine/app/App.h"
#include "game/GameCommands.h"
#include "game/GameTypes.h"
#include "game/services/LogAnaliticsManager.h"

int main(int argc, char** argv) {
    // The game's analytics go to the journal file in its data folder (tests send to memory).
    gh::LogAnaliticsManager::enableJournal();
    eng::App::Hooks hooks;
    hooks.registerTypes = gh::registerGameTypes;
    hooks.registerCommands = [](eng::App&) { gh::registerGameCommands(); };
    // Until the main menu exists the game starts in the second game space, its one
    // playable scene so far; --scene sceneMain reaches the menu's scene.
    hooks.defaultScene = "Scene3";
    return eng::runMain(argc, argv, std::move(hooks));
}
