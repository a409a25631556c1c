#include <fmt/format.h>

#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/interaction/LocationManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/MonologPanelScript.h"
#include "game/ui/SpiritDialogPanelScript.h"
#include "game/ui/TextDataSO.h"

namespace gh {

namespace {
using eng::Console;

InGameUiManager* uiOrError(Console::Io& io) {
    InGameUiManager* ui = InGameUiManager::Instance.get();
    if (!ui) io.error("no in-game interface in this scene");
    return ui;
}

// Asks for a monologue line as game code does: dropped while the HUD is hidden.
bool monolog(const Console::Args& a, Console::Io& io) {
    int n = 0;
    if (a.size() != 1 || !Console::parseInt(a[0], n)) return false;
    InGameUiManager* ui = uiOrError(io);
    if (!ui) return false;
    MonologPanelScript* p = ui->monologPanel();
    if (!p) return io.error("no monologue panel in this scene");
    if (n <= 0 || n >= p->table()->textCount())
        return io.error(fmt::format("no monologue {} (rows 1 to {})", n, p->table()->textCount() - 1));
    if (!ui->isInGameControl) {
        io.print(fmt::format("monolog {} dropped: the controls are hidden", n));
        return true;
    }
    ui->showMonologMsg(n);
    io.print(fmt::format("monolog {}", n));
    return true;
}

// Opens a spirit dialogue; closing it gives the controls back as the house's openers do.
bool dialog(const Console::Args& a, Console::Io& io) {
    int n = 0;
    if (a.size() != 1 || !Console::parseInt(a[0], n)) return false;
    InGameUiManager* ui = uiOrError(io);
    if (!ui) return false;
    SpiritDialogPanelScript* p = ui->spiritDialogPanel();
    if (!p) return io.error("no spirit dialogue panel in this scene");
    if (n <= 0 || n >= p->table()->textCount())
        return io.error(fmt::format("no dialogue {} (rows 1 to {})", n, p->table()->textCount() - 1));
    ui->showSpiritDialogPanel(
        n,
        [](int row) {
            if (auto& out = Console::instance().out) out(fmt::format("dialog {} closed", row));
            if (InGameUiManager* u = InGameUiManager::Instance.get()) u->showGameControl();
            if (LocationManager* lm = LocationManager::Instance.get()) lm->setControlModeToHero();
        },
        n == 1);
    io.print(fmt::format("dialog {} pages {}", n, p->msgCount));
    return true;
}
}  // namespace

void registerStoryUiCommands() {
    Console& c = Console::instance();
    c.add("monolog", "monolog N", monolog);
    c.add("dialog", "dialog N", dialog);
}

}  // namespace gh
