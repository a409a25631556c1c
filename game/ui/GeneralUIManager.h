#pragma once

#include <memory>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IGeneralUi.h"

namespace eng {
class EventSystem;
class RectTransform;
class Text;
}  // namespace eng

namespace gh {

class TextDataSO;

// The interface every scene has: the loading screen, the loading-ad overlay, message boxes
// and the menus made on demand (settings, info, rate prompt, congratulations). Lives on the
// managers object that survives scene loads, and carries the interface's text table.
class GeneralUIManager : public eng::Component, public IGeneralUi {
  public:
    static inline eng::Ref<GeneralUIManager> Instance;

    std::string textDataUI = "texts";  // the content folder of the interface's text table
    eng::Ref<eng::GameObject> loadingSceneMenu;
    eng::Ref<eng::Text> loadingSceneMenuText;
    // The bar under the percentage: a full-width fill that slides in from the left inside its
    // masked frame.
    eng::Ref<eng::RectTransform> loadingBarFill;
    eng::Ref<eng::GameObject> PanelLoadAdGO, PanelLoadAdLoaderAnimGO;
    eng::TemplateRef menuMsgPrefab;
    eng::Ref<eng::GameObject> menuMsgCont;
    eng::TemplateRef menuConfigPrefab;
    eng::Ref<eng::GameObject> menuConFigContainerGO, menuConfigGO;
    eng::TemplateRef infoPanelPrefab;
    eng::Ref<eng::GameObject> infoPanelContainerGO;
    eng::TemplateRef ratePanelPrefab;
    eng::Ref<eng::GameObject> rateGameContainerGO;
    eng::TemplateRef PanelCongratulatePrefab;
    eng::Ref<eng::GameObject> PanelCongContainerGO;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    bool IsCompleteGame() const { return isCompleteGame; }
    void IsCompleteGame(bool v) { isCompleteGame = v; }

    void showLoadScene();
    void setLoadingPercent(int percent);
    void loadSceneLevelComplete();
    void loadSceneMainMenuComplete();
    void loadSceneMiniGameComplete();
    void fromGameToMainMenu(bool _isCompleteGame);
    void showCongratulationsPanel();
    void showPanelLoadAd();
    void hidePanelLoadAd();
    void showConfigMenu();
    void hideConfigMenu();
    void showMenuInfo();
    void showMenuMsg(const std::string& textIn, int type, const std::string& text2,
                     bool needHideClozeBtn) override;
    eng::EventSystem* eventSystem() const;

    std::string uiText(int row) const override;
    // Row `row` of the interface table in the current language, with or without a manager.
    static std::string uiText(int row, const TextDataSO* table);
    static std::string uiTextOf(int row);
    const TextDataSO& table() const;

    // "loading hidden" or "loading 45 %".
    std::string loadingState() const;
    // The back key: closes the topmost thing open, else asks before leaving the game.
    void onBackKey();

  private:
    eng::Sequence hideLoadingLater();
    eng::GameObject* make(const eng::TemplateRef& t, const eng::Ref<eng::GameObject>& container,
                          const char* what);
    bool isCompleteGame = false;
    bool registered_ = false;
    std::shared_ptr<const TextDataSO> table_;
    eng::SequenceHandle hiding_;
};

}  // namespace gh
