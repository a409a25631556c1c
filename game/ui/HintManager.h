#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IHintModel.h"
#include "game/ui/HintDataNew.h"

namespace gh {

// Remembers which actions of the main line are done, picks the next undone one near the hero
// and shows it through the hint camera. Lives on the managers for the whole run; its state is
// that of the game space last started.
class HintManager : public eng::Component, public IHintModel {
  public:
    static constexpr int noAction = -1;
    static constexpr const char* IS_ACTION_COMPLETE = "ActionCompleteInd";
    static constexpr const char* CURR_ACTION = "currAction";
    // The list indices whose completion analytics hears of.
    static constexpr std::array<int, 13> mainActionListToAnalitics{0,  4,  5,  9,  12, 20, 27,
                                                                   37, 40, 45, 67, 94, 113};

    // The first one created registers; later ones do not replace it.
    static inline eng::Ref<HintManager> Instance;

    // Names under content/hints/, one per game space, in space order.
    std::vector<std::string> hintSpasesDataNames{"space0scene2", "space1scene3"};
    // Carried by the play scene's hint panel, which hands it over when it starts.
    eng::Ref<eng::GameObject> hintCamera;
    // Loaded from hintSpasesDataNames when the manager wakes.
    std::vector<std::shared_ptr<const HintDataNew>> hintSpasesData;
    int currAction = noAction;
    int actionCount = 0;
    std::vector<int> isActionCompleteList;
    std::vector<std::vector<int>> locationInSpaceList;
    float progress = 0;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;
    void onDestroy() override;

    void initStates() override;
    void deleteProgress(int spaceInd) override;
    void completeAction(int actionInd, bool needLogAnalitics) override;
    float getProgressInPercent() override;
    void hintPrecced();
    bool isGameComplete() const;

    const HintDataNew& CurrData() const;
    const HintDataNew& spaceData(int spaceInd) const;
    // The frames of the current action; null when there is none.
    const HintDataListNew* currActionData() const;
    // Sets `currAction` to the first undone action of the hero's group, else of the main line.
    void findCurrAction();
    int listIndexOf(int actionInd) const;

    // Completes every action whose done-when state value has been reached.
    void completeReachedActions();

  private:
    void showHint();
    void onStateChanged(const std::string& eventName, bool isHeroMadeEvent);
    void listenToStates(bool on);
    std::vector<std::string> listenedStates_;
    std::shared_ptr<const HintDataNew> currData_;
    bool registered_ = false;
};

}  // namespace gh
