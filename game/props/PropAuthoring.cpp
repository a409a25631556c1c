/*
 * Turns authoring props into run-time ones and supports the editing of move entries. Each start()
 * adds the matching run-time component to the container, copies the settings across and destroys
 * the authoring component. The other methods serve authoring: setActiveCurrState() settles which
 * move entry is current, and setCurrPosition() then stores the target's pose in that entry.
 */
#include "engine/core/World.h"
#include "game/props/ActivePropSkinComponent.h"
#include "game/props/ActivePropSkinComponentInPlay.h"
#include "game/props/AnimatorPropSkinComponent.h"
#include "game/props/AnimatorPropSkinComponentInPlay.h"
#include "game/props/MovePropSkinComponent.h"
#include "game/props/MovePropSkinComponentInPlay.h"
#include "game/props/PropContainer.h"

namespace gh {

// Each authoring prop lives for one frame: its run-time twin on the container follows the
// state from then on, even while the authored object is hidden.

void ActivePropSkinComponent::start() {
    auto* p = propContainer("ActivePropSkinComponent on " + name())
                  .addComponent<ActivePropSkinComponentInPlay>();
    // The run-time start() listens under actionID and applies stateValue, so the settings must be
    // in place before it runs.
    p->actionID = actionID;
    p->stateValue = stateValue;
    p->targetGO = targetGO;
    eng::World::current().destroy(this);
}

void AnimatorPropSkinComponent::start() {
    auto* p = propContainer("AnimatorPropSkinComponent on " + name())
                  .addComponent<AnimatorPropSkinComponentInPlay>();
    p->actionID = actionID;
    p->stateValue = stateValue;
    p->animatorParameterName = animatorParameterName;
    p->targetGO = targetGO;
    eng::World::current().destroy(this);
}

void MovePropSkinComponent::start() {
    auto* p = propContainer("MovePropSkinComponent on " + name())
                  .addComponent<MovePropSkinComponentInPlay>();
    p->targetGO = targetGO;
    // This class does not derive from BasicSkinComponentNew and keeps its state id under another
    // name.
    p->actionID = actionIdnew;
    p->setTempValue = setTempValue;
    p->stateValue = stateValue;
    eng::World::current().destroy(this);
}

void MovePropSkinComponent::setGameStateCommentText(const std::vector<std::string>& valueNames) {
    gameStateCommentText = BasicSkinComponentNew::commentTextOf(valueNames);
}

void MovePropSkinComponent::setActiveCurrState() {
    currSt.resize(stateValue.size(), false);
    int chosen = -1;
    for (std::size_t i = 0; i < stateValue.size(); ++i) {
        // A marked entry other than the remembered one has just been switched on. With entry 0
        // remembered and entries 0 and 2 marked, 2 is chosen; if several are new, the last wins.
        const bool switchedOn = stateValue[i].currState && static_cast<int>(i) != currStateValue;
        if (switchedOn) chosen = static_cast<int>(i);
    }
    // With no new mark the remembered entry stays current if it is still marked; otherwise the
    // result is -1, for none.
    if (chosen < 0 && currStateValue >= 0 && currStateValue < static_cast<int>(stateValue.size()) &&
        stateValue[currStateValue].currState)
        chosen = currStateValue;
    // Rewrites the marks so that at most one is left, and keeps currSt in step with them.
    for (std::size_t i = 0; i < stateValue.size(); ++i) {
        stateValue[i].currState = static_cast<int>(i) == chosen;
        currSt[i] = stateValue[i].currState;
    }
    currStateValue = chosen;
}

void MovePropSkinComponent::setCurrPosition() {
    eng::GameObject* go = targetGO.get();
    // Without a target or a valid current entry nothing is stored.
    if (!go || currStateValue < 0 || currStateValue >= static_cast<int>(stateValue.size())) return;
    stateValue[currStateValue].pos = go->transform().position();
    // Stored as Euler angles, the form that the run-time component converts back to a rotation.
    stateValue[currStateValue].rot = go->transform().eulerAngles();
}

}  // namespace gh
