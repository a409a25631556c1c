#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ui/MonologPanelScript.h"
#include "game/ui/SpiritDialogPanelScript.h"

namespace gh {

void registerStoryUiTypes() {
    auto& r = eng::TypeRegistry::instance();
    r.component<MonologPanelScript>("MonologPanelScript")
        .field("textData", &MonologPanelScript::textData)
        .field("msgText", &MonologPanelScript::msgText)
        .field("animator", &MonologPanelScript::animator)
        .op("showMsg", &MonologPanelScript::showMsg)
        .op("pressedClozeMsg", &MonologPanelScript::pressedClozeMsg)
        .op("fastHide", &MonologPanelScript::fastHide)
        .op("endHideMonolog", &MonologPanelScript::endHideMonolog);
    r.component<SpiritDialogPanelScript>("SpiritDialogPanelScript")
        .field("textData", &SpiritDialogPanelScript::textData)
        .field("msgText", &SpiritDialogPanelScript::msgText)
        .field("animator", &SpiritDialogPanelScript::animator)
        .field("nextImGO", &SpiritDialogPanelScript::nextImGO)
        .field("prevImGo", &SpiritDialogPanelScript::prevImGo)
        .field("clozeImGo", &SpiritDialogPanelScript::clozeImGo)
        .field("btnPrevGO", &SpiritDialogPanelScript::btnPrevGO)
        .field("btnNextClozeGO", &SpiritDialogPanelScript::btnNextClozeGO)
        .op("pressedNextCloze", &SpiritDialogPanelScript::pressedNextCloze)
        .op("pressedPrev", &SpiritDialogPanelScript::pressedPrev);
}

}  // namespace gh
