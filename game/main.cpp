#include "engine/app/App.h"
#include "game/GameCommands.h"
#include "game/GameTypes.h"
#include "game/menus/RenderScaleSetting.h"
#include "game/services/LogAnaliticsManager.h"

int main(int argc, char** argv) {
    // The game's analytics go to the journal file in its data folder (tests send to memory).
    gh::LogAnaliticsManager::enableJournal();
    eng::App::Hooks hooks;
    hooks.registerTypes = gh::registerGameTypes;
    hooks.registerCommands = [](eng::App&) { gh::registerGameCommands(); };
    // The game starts in the main menu; --scene NAME starts a scene directly.
    hooks.defaultScene = "sceneMain";
    // The player's 3D resolution from the settings, from the first frame on.
    hooks.start = [](eng::App&) { gh::RenderScaleSetting::applySaved(); };
    return eng::runMain(argc, argv, std::move(hooks));
}
