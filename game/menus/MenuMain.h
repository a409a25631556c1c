#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// The main menu: play and new-game buttons of both game spaces, the new-game confirmation,
// settings, info and the maker's other games. Starting a space sends the 3D backdrop on its
// way and loads the level four seconds later.
class MenuMain : public eng::Component {
  public:
    static inline eng::Ref<MenuMain> Instance;

    eng::Ref<eng::GameObject> btnNewGameGO, newGameContGo, btnNewGameScene3GO;
    eng::Ref<eng::GameObject> areYouSurePanelGO;
    eng::Ref<eng::GameObject> moreGamesAndroGO, moregamesAndroidBTNGO;
    eng::Ref<eng::Animator> animator;
    bool isShow = true;
    int newGamePressedInd = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void pressedPlayGame();
    void pressedNewGame();
    void pressedPlayGameScene3();
    void pressedNewGameScene3();
    void pressedAreYouSureYes();
    void pressedAreYouSureNO();
    void pressedBtnConfig();
    void pressedMenuInfo();
    void pressedBtnMoreGame();
    void show();
    void hide();
    void onBackKey();
    bool isConfirmationShown() const { return confirmShown_; }

  private:
    eng::Sequence openAtEndOfFirstFrame();
    eng::Sequence openAfterWonGame();
    eng::Sequence loadLevelLater(int space);
    void loadSceneLevel(int space, bool isNewGame);
    void setBackdrop(int intPar);
    void setConfirmation(bool shown);
    bool starting_ = false;
    bool confirmShown_ = false;
};

}  // namespace gh
