#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// Asks for one to five stars: four or five open the store page, fewer thank the player in a
// message box. Rating or declining for good stops the asking.
class PanelRateScript : public eng::Component {
  public:
    static inline eng::Ref<PanelRateScript> Instance;

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::GameObject> star1GO, star2GO, star3GO, star4GO, star5GO;
    eng::Ref<eng::GameObject> btnsContGO;
    int currRateToSubmit = 5;

    static constexpr int thanksTextRow = 59;

    void awake() override;
    void start() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void pressedStar1() { pressedStar(1); }
    void pressedStar2() { pressedStar(2); }
    void pressedStar3() { pressedStar(3); }
    void pressedStar4() { pressedStar(4); }
    void pressedStar5() { pressedStar(5); }
    void pressedStar(int k);
    void pressedRateNow();
    void pressedRemindLater();
    void pressedDontAskAgain();
    void pressedCloze() { pressedRemindLater(); }
    bool isShown() const { return !closing_; }

  private:
    void close();
    bool closing_ = false;
    bool registered_ = false;
};

}  // namespace gh
