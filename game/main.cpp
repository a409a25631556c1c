#include "engine/app/App.h"
#include "game/GameCommands.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    eng::App::Hooks hooks;
    hooks.registerTypes = gh::registerGameTypes;
    hooks.registerCommands = [](eng::App&) { gh::registerGameCommands(); };
    // Until the main menu exists the game starts in the second game space, its one
    // playable scene so far; --scene sceneMain reaches the menu's scene.
    hooks.defaultScene = "Scene3";
    return eng::runMain(argc, argv, std::move(hooks));
}
