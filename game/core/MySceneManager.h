#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AsyncSceneLoad;
}

namespace gh {

// Loads a scene by its number in the background while the loading screen counts the percent,
// and lets the new scene become active only once it is nearly loaded.
class MySceneManager : public eng::Component {
  public:
    enum class allScenes : int {
        mainMenu = 0,
        space0Scene2 = 1,
        space1Scene3 = 2,
        minigameEnergy1JumpPlatform = 3,
        minigameEnergy2JumpPlanet = 4,
        minigameEnergy3ZombieRun = 5,
    };

    static inline eng::Ref<MySceneManager> Instance;
    static const std::vector<std::string>& sceneNames();

    std::string sceneName;
    std::shared_ptr<eng::AsyncSceneLoad> sceneAO;

    void awake() override;
    void onDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void loadLevelFromMainMenu(allScenes scene);
    void loadMenuMain();
    void loadSceneMiniGame(allScenes gameType);
    void backFromGetEnergyScene() {}
    bool isLoading() const;

  private:
    enum class LoadKind { level, menu, miniGame };
    void begin(allScenes scene, LoadKind kind);
    eng::Sequence loadSequence(LoadKind kind);
    eng::SequenceHandle running_;
    bool registered_ = false;
};

}  // namespace gh
