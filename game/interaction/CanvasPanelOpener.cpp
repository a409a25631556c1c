/*
 * Creates the puzzle panel on first use, shows the kept one afterwards, and uses hasDelegate to
 * keep the adding and removing of the completion handler in step, so repeated enables do not add
 * it twice.
 */
#include "game/interaction/CanvasPanelOpener.h"

#include "engine/core/Log.h"
#include "game/core/ICanvasPanel.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"

namespace gh {

namespace {
ICanvasPanel* panelOf(eng::GameObject* go) {
    return go ? go->getComponent<ICanvasPanel>() : nullptr;
}
}  // namespace

void CanvasPanelOpener::openPanel(const eng::Delegate<>& onComplete) {
    if (eng::GameObject* kept = panelGO.get()) {
        // No handler is added here, as that would report one solved puzzle twice.
        kept->setActive(true);
        return;
    }
    IInGameUi* ui = Seam<IInGameUi>::get("createCanvasPanel");
    if (!ui) return;
    eng::GameObject* made = ui->createCanvasPanel(panelPrefab);
    if (!made) return;
    panelGO = made;
    if (ICanvasPanel* p = panelOf(made)) {
        p->addCompleteListener(onComplete);
        hasDelegate = true;
    } else {
        eng::log::error("panel '{}' ({}) has no panel component to report its completion",
                        made->name, panelPrefab.path);
    }
}

void CanvasPanelOpener::listenAgain(const eng::Delegate<>& onComplete) {
    ICanvasPanel* p = panelOf(panelGO.get());
    // Before the first press there is no panel to listen to; openPanel attaches the handler when
    // it makes one.
    if (!p || hasDelegate) return;
    p->addCompleteListener(onComplete);
    hasDelegate = true;
}

void CanvasPanelOpener::stopListening(const eng::Delegate<>& onComplete) {
    ICanvasPanel* p = panelOf(panelGO.get());
    if (!p || !hasDelegate) return;
    p->removeCompleteListener(onComplete);
    hasDelegate = false;
}

}  // namespace gh
