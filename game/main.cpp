#include "engine/app/App.h"
#include "game/GameCommands.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    eng::App::Hooks hooks;
    hooks.registerTypes = gh::registerGameTypes;
    hooks.registerCommands = [](eng::App&) { gh::registerGameCommands(); };
    // The game starts in the main menu; --scene NAME starts a scene directly.
    hooks.defaultScene = "sceneMain";
    return eng::runMain(argc, argv, std::move(hooks));
}
