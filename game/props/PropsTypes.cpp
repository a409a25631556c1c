/*
 * Ties names to the prop structures and components in the engine's type registry, each string
 * paired with a member or method pointer. One function fetches the registry instance and runs a
 * builder chain per type: first the three per-state structures, then the skin components and their
 * run-time counterparts, and last the components that react to presses, triggers and state. The
 * press-driven ones share a helper for their common fields and then add their own. Nothing here
 * creates a component or keeps state.
 */
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/props/ActivePropSkinComponent.h"
#include "game/props/ActivePropSkinComponentInPlay.h"
#include "game/props/AnimatorPropSkinComponent.h"
#include "game/props/AnimatorPropSkinComponentInPlay.h"
#include "game/props/ChangeGameStates.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/props/MonologNetotKeyNew.h"
#include "game/props/MonologOnTouchScriptNew.h"
#include "game/props/MonologOnTriggerScriptNew.h"
#include "game/props/MovePropSkinComponent.h"
#include "game/props/MovePropSkinComponentInPlay.h"
#include "game/props/SoundOnConcreteStateNew.h"

namespace gh {

namespace {
// The builder type differs per component, so this is a template. The member pointers name
// PressListener, which means a field added here reaches each component passed through the helper.
// Returning the builder lets the caller chain that component's own fields after the four common
// ones.
template <class B>
B& pressListenerFields(B& b) {
    return b.field("actionID", &PressListener::actionID)
        .field("statesAr", &PressListener::statesAr)
        .field("spaceID", &PressListener::spaceID)
        .field("gameStateCommentText", &PressListener::gameStateCommentText);
}
}  // namespace

// The strings and the C++ members are separate: a member can be renamed freely while its string
// stays, but changing a string changes the registered name that lookups see.
void registerPropsTypes() {
    auto& r = eng::TypeRegistry::instance();
    r.structure<StateValue>("StateValue")
        .field("value", &StateValue::value)
        .field("actState", &StateValue::actState)
        .field("sound", &StateValue::sound)
        .field("actionDelay", &StateValue::actionDelay);
    // The two animator states default to -1, which leaves the animator alone, so 0 is an ordinary
    // value to write and does not mean "unset".
    r.structure<StateValueAnimator>("StateValueAnimator")
        .field("value", &StateValueAnimator::value)
        .field("animatorState", &StateValueAnimator::animatorState)
        .field("animatorStateOnStart", &StateValueAnimator::animatorStateOnStart)
        .field("animationDelay", &StateValueAnimator::animationDelay)
        .field("needDelayOnStart", &StateValueAnimator::needDelayOnStart)
        .field("sound", &StateValueAnimator::sound);
    // An entry whose tweenTime stays 0 does nothing, even with needMove or needRotate set; an
    // entry meant to move the prop needs a time above zero.
    r.structure<StateValueMove>("StateValueMove")
        .field("value", &StateValueMove::value)
        .field("pos", &StateValueMove::pos)
        .field("rot", &StateValueMove::rot)
        .field("needMove", &StateValueMove::needMove)
        .field("needRotate", &StateValueMove::needRotate)
        .field("tweenTime", &StateValueMove::tweenTime)
        .field("currState", &StateValueMove::currState)
        .field("sound", &StateValueMove::sound);

    r.component<ActivePropSkinComponent>("ActivePropSkinComponent")
        .field("actionID", &ActivePropSkinComponent::actionID)
        .field("stateValue", &ActivePropSkinComponent::stateValue)
        .field("targetGO", &ActivePropSkinComponent::targetGO)
        .field("spaceID", &ActivePropSkinComponent::spaceID)
        .field("gameStateCommentText", &ActivePropSkinComponent::gameStateCommentText);
    r.component<AnimatorPropSkinComponent>("AnimatorPropSkinComponent")
        .field("actionID", &AnimatorPropSkinComponent::actionID)
        .field("stateValue", &AnimatorPropSkinComponent::stateValue)
        .field("animatorParameterName", &AnimatorPropSkinComponent::animatorParameterName)
        .field("targetGO", &AnimatorPropSkinComponent::targetGO)
        .field("spaceID", &AnimatorPropSkinComponent::spaceID)
        .field("gameStateCommentText", &AnimatorPropSkinComponent::gameStateCommentText);
    // The state's key is registered as actionIdnew here, while the two skin components above use
    // actionID. Data or tools that treat the three alike have to allow for the different name.
    r.component<MovePropSkinComponent>("MovePropSkinComponent")
        .field("targetGO", &MovePropSkinComponent::targetGO)
        .field("actionIdnew", &MovePropSkinComponent::actionIdnew)
        .field("setTempValue", &MovePropSkinComponent::setTempValue)
        .field("stateValue", &MovePropSkinComponent::stateValue)
        .field("currStateValue", &MovePropSkinComponent::currStateValue)
        .field("spaceID", &MovePropSkinComponent::spaceID)
        .field("gameStateCommentText", &MovePropSkinComponent::gameStateCommentText);
    // The run-time props are made by their authoring twins; registered so that they have
    // names in messages and the console.
    r.component<ActivePropSkinComponentInPlay>("ActivePropSkinComponentInPlay");
    r.component<AnimatorPropSkinComponentInPlay>("AnimatorPropSkinComponentInPlay");
    r.component<MovePropSkinComponentInPlay>("MovePropSkinComponentInPlay");

    // The builder gets a variable because pressListenerFields takes a non-const reference, which a
    // temporary cannot bind to. The same pattern serves touch and key below.
    auto sound = r.component<SoundOnConcreteStateNew>("SoundOnConcreteStateNew");
    pressListenerFields(sound).field("sound", &SoundOnConcreteStateNew::sound);
    auto touch = r.component<MonologOnTouchScriptNew>("MonologOnTouchScriptNew");
    pressListenerFields(touch).field("monologInd", &MonologOnTouchScriptNew::monologInd);
    auto key = r.component<MonologNetotKeyNew>("MonologNetotKeyNew");
    pressListenerFields(key)
        .field("totKeyId", &MonologNetotKeyNew::totKeyId)
        .field("NeTotKeyId", &MonologNetotKeyNew::NeTotKeyId)
        .field("monologIndNetotKey", &MonologNetotKeyNew::monologIndNetotKey)
        .field("monologIndNOther", &MonologNetotKeyNew::monologIndNOther);
    // Registers the four names that pressListenerFields covers through its own member pointers, so
    // a change to that helper does not reach this component.
    r.component<MonologOnTriggerScriptNew>("MonologOnTriggerScriptNew")
        .field("actionID", &MonologOnTriggerScriptNew::actionID)
        .field("monologInd", &MonologOnTriggerScriptNew::monologInd)
        .field("statesAr", &MonologOnTriggerScriptNew::statesAr)
        .field("needChangeState", &MonologOnTriggerScriptNew::needChangeState)
        .field("newState", &MonologOnTriggerScriptNew::newState)
        .field("spaceID", &MonologOnTriggerScriptNew::spaceID)
        .field("gameStateCommentText", &MonologOnTriggerScriptNew::gameStateCommentText);
    // Besides its fields this registers an operation, so setNewState can be found by name. It
    // writes targetState to the state that actionID selects, which makes those two fields its only
    // inputs.
    r.component<ChangeGameStates>("ChangeGameStates")
        .field("actionID", &ChangeGameStates::actionID)
        .field("targetState", &ChangeGameStates::targetState)
        .field("spaceID", &ChangeGameStates::spaceID)
        .field("gameStateCommentText", &ChangeGameStates::gameStateCommentText)
        .op("setNewState", &ChangeGameStates::setNewState);
    // The two object references are what the operations act on: closed shows clozeGO and hides
    // openGO, open does the reverse.
    r.component<ChekIsCompleteScript>("ChekIsCompleteScript")
        .field("clozeGO", &ChekIsCompleteScript::clozeGO)
        .field("openGO", &ChekIsCompleteScript::openGO)
        .op("setCloze", &ChekIsCompleteScript::setCloze)
        .op("setOpen", &ChekIsCompleteScript::setOpen);
}

}  // namespace gh
