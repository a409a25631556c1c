#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/decEnergyType.h"

namespace gh {

class IOutline;

// The touch target of an interactive object: while the crosshair rests on it, it picks the
// action that is valid in its state and tells the HUD which button to show; a press
// announces the object's name, reaches the location script and runs that action.
class TouchListener : public eng::Component {
  public:
    enum class TouchListenType : int { UseHand = 1, heal = 2, solveOrBreak = 3 };
    enum class TypeOfUseHand : int { hand = 1, door = 2 };
    enum class TouchTypeToUI : int {
        none = 0,
        handUI = 1,
        doorUI = 2,
        healUI = 3,
        solveOrBreakUI = 4
    };

    // An action valid in exactly one value of the target's state.
    class ITouchAction {
      public:
        virtual ~ITouchAction() = default;
        virtual int startState() const = 0;
        virtual TouchListenType touchListenType() const = 0;
        // How a hand-kind action is drawn.
        virtual TypeOfUseHand useHandType() const { return TypeOfUseHand::hand; }
        // The energy price shown on the heal and break buttons.
        virtual decEnergyType priceType() const { return decEnergyType::none; }
        virtual void onPressed() {}
        virtual void onPressedHeal() {}
        virtual void onPressedBreak() {}
        virtual void onPressedSolve() {}
    };

    using SetTouchIndicator = std::function<void(TouchTypeToUI)>;
    using SetEnergyCount = std::function<void(float)>;

    int actionID = 0;
    std::vector<eng::Ref<ITouchAction>> touchActionList;
    eng::Ref<ITouchAction> currToucAction;
    TouchListenType touchListenType = TouchListenType::UseHand;
    TouchTypeToUI touchTypeToUI = TouchTypeToUI::handUI;
    std::vector<eng::Ref<eng::GameObject>> listenOutlineObjs;
    bool isOutLine = false;
    eng::CallbackList onPressed;
    // Editor aids.
    int spaceID = 0;
    std::string gameStateCommentText;

    void start() override;
    bool wantsFrameCalls() const override { return false; }

    void updateTouchObjState(const SetTouchIndicator& setTouchIndicator,
                             const SetEnergyCount& setHealEnergyCount,
                             const SetEnergyCount& setBreakEnergyCount);
    void objInTouchEnd();
    void UseHandPressed();
    void healPressed();
    void breakPressed();
    void solvePressed();

    void AddTouchAction(ITouchAction* action);
    void changeobjNameToListeningPress(const std::string& newName);
    void Execute() { onPressed.invoke(); }
    void setGameStateCommentText(const std::vector<std::string>& valueNames);
    // Authoring aids: each adds one kind of action to the object.
    void addComponentChangeSate();
    void addComponentChangeStateAddItem();
    void addComponentChangeStateUseItem();
    void addComponentChangeStateUseAddItem();
    void addComponentShowCanvasPanel();
    void addComponentActionOnTouchOpenLockEnergy();
    void addComponentActionOnTouchHeal();

    static const char* kindName(TouchListenType t);
    // The HUD's word for a button set: "none", "hand", "door", "heal", "solveOrBreak".
    static const char* buttonName(TouchTypeToUI t);

  private:
    void setOutline(bool on);
    bool pressReachesAnyone() const;
    // Steps 1 to 3 of every press; false when there is no current action.
    ITouchAction* announcePress();
    std::vector<eng::Ref<IOutline>> outlines_;
};

}  // namespace gh
