/*
 * Console commands for the story side of the interface: monologues, spirit dialogues, hints,
 * actions and the camera pose. Each handler checks its arguments, finds the managers it needs
 * through their Instance refs, and calls the same methods that the game's interface offers. Two
 * helpers look up the interface and the hint manager and print the error themselves, so the
 * handlers only have to stop on null. Results are read back after the call, so the printed line
 * shows its effect.
 */
#include <fmt/format.h>

#include "engine/app/Console.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/GameCommands.h"
#include "game/interaction/LocationManager.h"
#include "game/ui/HintDataNew.h"
#include "game/ui/HintManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/MonologPanelScript.h"
#include "game/ui/SpiritDialogPanelScript.h"
#include "game/ui/TextDataSO.h"
#include "game/ui/showHintPanelScript.h"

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
    // The row is looked up in language 1, whatever language is current, so a row empty in that
    // language is reported as not existing.
    if (p->table()->text(n, 1).empty()) return io.error(fmt::format("no monologue {}", n));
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
    if (p->table()->text(n, 1).empty()) return io.error(fmt::format("no dialogue {}", n));
    // Hidden controls are an error here, whereas monolog prints a line and succeeds.
    if (!ui->isInGameControl) return io.error("the controls are hidden");
    // The callback runs after this handler has returned, so it captures nothing and looks up the
    // console output and both managers at closing time. Any of them may be missing by then, and
    // each is tested separately.
    ui->showSpiritDialogPanel(
        n,
        [](int row) {
            if (auto& out = Console::instance().out) out(fmt::format("dialog {} closed", row));
            if (InGameUiManager* u = InGameUiManager::Instance.get()) u->showGameControl();
            if (LocationManager* lm = LocationManager::Instance.get()) lm->setControlModeToHero();
        },
        n == 1);
    // msgCount is set when the panel cuts the text into pages, so it has to be read after opening.
    io.print(fmt::format("dialog {} pages {}", n, p->msgCount));
    return true;
}
HintManager* hintsOrError(Console::Io& io) {
    HintManager* h = HintManager::Instance.get();
    if (!h) io.error("no hint manager");
    return h;
}

// Asks for a hint as the hint button does.
bool hint(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    HintManager* h = hintsOrError(io);
    InGameUiManager* ui = uiOrError(io);
    // Both lookups run before this test, so a scene lacking both managers reports both errors.
    if (!h || !ui) return false;
    if (!ui->isInGameControl) return io.error("the controls are hidden: the hint button is too");
    // Tested before the press, so a finished game never reaches the hint button's code.
    if (h->isGameComplete()) {
        io.print("hint none: every action is done");
        return true;
    }
    ui->onPressedHintBtn();
    // Read after the press, so the line describes the action that is current once the button has
    // done its work.
    const HintDataListNew* action = h->currActionData();
    if (!action) {
        io.print("hint none");
        return true;
    }
    io.print(fmt::format("hint {} frames {}", action->actionInd, action->hintItemData.size()));
    return true;
}

// Only reads the hint state, unlike hint, which presses the button. Progress is rounded to one
// decimal here but floored on the progress label, so 38.96 prints as 39.0 while the label says
// 38%.
bool hints(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    HintManager* h = hintsOrError(io);
    if (!h) return false;
    const HintDataListNew* action = h->currActionData();
    io.print(fmt::format("hints progress {:.1f} current {}", h->getProgressInPercent(),
                         action ? std::to_string(action->actionInd) : std::string("none")));
    return true;
}

// Completes an action as game code would (with analytics).
bool action(const Console::Args& a, Console::Io& io) {
    int id = 0;
    // The word "done" is required, so a bare number cannot complete an action by mistake.
    if (a.size() != 2 || a[0] != "done" || !Console::parseInt(a[1], id)) return false;
    HintManager* h = hintsOrError(io);
    if (!h) return false;
    h->completeAction(id, true);
    io.print(fmt::format("action {} done progress {:.1f}", id, h->getProgressInPercent()));
    return true;
}

// Where the player's camera stands now, as a frame line for the hint files.
bool camera(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1 || a[0] != "pose") return false;
    // Stays null if the location manager, the camera object or its Camera component is missing, so
    // one check below covers all three.
    eng::Camera* cam = nullptr;
    if (LocationManager* lm = LocationManager::Instance.get())
        if (eng::GameObject* go = lm->mainCameraGO.get()) cam = go->getComponent<eng::Camera>();
    if (!cam) return io.error("no main camera in this scene");
    io.print(HintDataNew::frameLine(cam->transform().position(), cam->transform().rotation()));
    return true;
}
}  // namespace

// The usage texts show the fixed words "done" and "pose", which the action and camera handlers
// insist on.
void registerStoryUiCommands() {
    Console& c = Console::instance();
    c.add("monolog", "monolog N", monolog);
    c.add("dialog", "dialog N", dialog);
    c.add("hint", "hint", hint);
    c.add("hints", "hints", hints);
    c.add("action", "action done N", action);
    c.add("camera", "camera pose", camera);
}

}  // namespace gh
