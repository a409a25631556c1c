/*
 * Adds console commands that start a game space, read or write its states and trace events. A
 * handler returns plain false when the arguments do not fit its usage, and goes through io.error
 * when it can name the problem. The state command needs a started space, so space comes before it
 * in a session.
 */
#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"

namespace gh {

namespace {
using eng::Console;

bool needTable(Console::Io& io) {
    if (!GameStates::Instance) return io.error("no state store in this scene");
    if (!GameStates::Instance->hasTable()) return io.error("no game space started (space N)");
    return true;
}
}  // namespace

// Compares exact names in the current space's catalogue. The first of two equal names wins, and a
// missing store, catalogue or name gives -1.
int stateIndexOfName(const std::string& name) {
    const GameStates* gs = GameStates::Instance.get();
    const GameStatesSpase* cat = gs ? gs->catalogue(GameSettings::currGameSpace) : nullptr;
    if (!cat) return -1;
    for (std::size_t k = 0; k < cat->states.size(); ++k)
        if (cat->states[k].stateName == name) return static_cast<int>(k);
    return -1;
}

void registerCoreCommands() {
    Console& c = Console::instance();
    c.add("space", "space 0|1", [](const Console::Args& a, Console::Io& io) {
        int n;
        if (a.size() != 1 || !Console::parseInt(a[0], n)) return false;
        if (n < 0 || n >= GameSettings::getSpasesCount()) return io.error("no game space " + a[0]);
        if (!GameSettings::Instance || !GameStates::Instance)
            return io.error("no game managers in this scene");
        // The range check above makes the cast valid. The count printed next is read after the
        // switch, so it belongs to the new space.
        GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            static_cast<GameSettings::gameSpacesInd>(n));
        io.print("space " + std::to_string(n) + " states " +
                 std::to_string(GameStates::Instance->getGameStatesCount()));
        return true;
    });
    c.add("state", "state INDEX|NAME [VALUE]", [](const Console::Args& a, Console::Io& io) {
        if (a.empty() || a.size() > 2) return false;
        if (!needTable(io)) return false;
        GameStates& gs = *GameStates::Instance;
        int i = -1;
        // A number is tried first, so a state whose name is itself a number is reached by index.
        // An unknown name becomes -1 and meets the same validity check.
        if (!Console::parseInt(a[0], i)) i = stateIndexOfName(a[0]);
        if (!gs.isValidIndex(i))
            return io.error("no state " + a[0] + " (0.." +
                            std::to_string(gs.getGameStatesCount() - 1) + ")");
        if (a.size() == 2) {
            int v;
            if (!Console::parseInt(a[1], v)) return io.error("\"" + a[1] + "\" is not an integer");
            gs.setGameStateValue(i, v, true, true);
        }
        // Reads the value back from the store instead of echoing the argument, so the line shows
        // what the store now holds.
        io.print("state " + std::to_string(i) + " = " + std::to_string(gs.getGameStateValue(i)));
        return true;
    });
    c.add("trace", "trace events on|off", [](const Console::Args& a, Console::Io& io) {
        if (a.size() != 2 || a[0] != "events" || (a[1] != "on" && a[1] != "off")) return false;
        if (a[1] == "on") {
            // The tracer outlives this command, so it writes to the console itself and does not
            // capture io.
            EventManager::tracer = [](const std::string& name, bool flag) {
                Console::instance().out("event " + name + (flag ? " true" : " false"));
            };
        } else {
            EventManager::tracer = nullptr;
        }
        io.print("trace events " + a[1]);
        return true;
    });
}

}  // namespace gh
