/*
 * Makes the story and hint panels known to the engine's shared type registry by string name. Each
 * chain starts from one component type and attaches named fields (member pointers) and named ops
 * (method pointers) to it. The string is the lookup key and the pointer is what it reaches, so the
 * two have to be kept in step by hand.
 */
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ui/HintManager.h"
#include "game/ui/HintTestScript.h"
#include "game/ui/MonologPanelScript.h"
#include "game/ui/SpiritDialogPanelScript.h"
#include "game/ui/showHintPanelScript.h"

namespace gh {

// Registration happens when this is called, not at static initialisation, so it has to run before
// anything looks these names up.
void registerStoryUiTypes() {
    auto& r = eng::TypeRegistry::instance();
    // The compiler catches a renamed member through its pointer but says nothing about the string.
    // After a rename, either keep the old string or change it in whatever uses it.
    r.component<MonologPanelScript>("MonologPanelScript")
        .field("textData", &MonologPanelScript::textData)
        .field("msgText", &MonologPanelScript::msgText)
        .field("animator", &MonologPanelScript::animator)
        .op("showMsg", &MonologPanelScript::showMsg)
        .op("pressedClozeMsg", &MonologPanelScript::pressedClozeMsg)
        .op("fastHide", &MonologPanelScript::fastHide)
        .op("endHideMonolog", &MonologPanelScript::endHideMonolog);
    // textData, msgText and animator are also keys of MonologPanelScript; they do not clash
    // because each chain belongs to its own component type.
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
    r.component<HintManager>("HintManager")
        .field("hintSpasesDataNames", &HintManager::hintSpasesDataNames)
        .op("hintPrecced", &HintManager::hintPrecced);
    // No fields or ops are attached, so only the type itself is known by name.
    r.component<HintTestScript>("HintTestScript");
    // Left and right each have a button field, an image field and an op of their own, so a change
    // to one side usually needs its twin.
    r.component<showHintPanelScript>("showHintPanelScript")
        .field("animator", &showHintPanelScript::animator)
        .field("textHint", &showHintPanelScript::textHint)
        .field("btnLeftGO", &showHintPanelScript::btnLeftGO)
        .field("imLeftGO", &showHintPanelScript::imLeftGO)
        .field("btnRightGO", &showHintPanelScript::btnRightGO)
        .field("imRightGO", &showHintPanelScript::imRightGO)
        .field("maskaBadgeGO", &showHintPanelScript::maskaBadgeGO)
        .field("mantiyaBadgeGO", &showHintPanelScript::mantiyaBadgeGO)
        .field("frozeBadgeGO", &showHintPanelScript::frozeBadgeGO)
        .field("mouseBadgeGO", &showHintPanelScript::mouseBadgeGO)
        .field("panelContainerGO", &showHintPanelScript::panelContainerGO)
        .field("itemContainerGO", &showHintPanelScript::itemContainerGO)
        .field("hintCameraPrefab", &showHintPanelScript::hintCameraPrefab)
        .op("pressedLeft", &showHintPanelScript::pressedLeft)
        .op("pressedRight", &showHintPanelScript::pressedRight)
        .op("pressedCloze", &showHintPanelScript::pressedCloze);
}

}  // namespace gh
