/*
 * Runs one background scene load at a time. The public load methods pass a scene and a kind to
 * begin(), which picks the name, stops an earlier load and starts loadSequence(). That sequence
 * polls the load once per frame, feeds the percent to the general UI, permits activation near the
 * end, and finally tells the UI which kind of load is complete. The UI is optional throughout:
 * without it the load still runs.
 */
#include "game/core/MySceneManager.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "game/menus/MenuMain.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

// The order is the contract: allScenes values are used as indexes into this list, so JumpOver at
// position 3 is minigameEnergy1JumpPlatform.
const std::vector<std::string>& MySceneManager::sceneNames() {
    static const std::vector<std::string> names{"sceneMain", "Scene2",           "Scene3",
                                                "JumpOver",  "GameRotatePlanet", "ZombieRun"};
    return names;
}

void MySceneManager::awake() {
    // The first instance wins. A later one leaves registered_ false, so destroying it does not
    // clear Instance.
    if (Instance) return;
    Instance = this;
    registered_ = true;
}

void MySceneManager::onDestroy() {
    if (registered_ && Instance.get() == this) Instance.reset();
}

bool MySceneManager::isLoading() const {
    return running_.running();
}

void MySceneManager::begin(allScenes scene, LoadKind kind) {
    const int i = static_cast<int>(scene);
    // Six names make 0 to 5 valid. The test comes before any member changes, so a bad number
    // leaves a running load alone.
    if (i < 0 || i >= static_cast<int>(sceneNames().size())) {
        eng::log::error("MySceneManager: no scene number {}", i);
        return;
    }
    sceneName = sceneNames()[static_cast<std::size_t>(i)];
    // The old sequence must stop first, since both would write sceneAO and report progress to the
    // same UI.
    running_.stop();
    sceneAO.reset();
    running_ = startSequence(loadSequence(kind));
}

void MySceneManager::loadLevelFromMainMenu(allScenes scene) {
    begin(scene, LoadKind::level);
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get()) ui->showLoadScene();
}

void MySceneManager::loadMenuMain() {
    begin(allScenes::mainMenu, LoadKind::menu);
}

void MySceneManager::loadSceneMiniGame(allScenes gameType) {
    begin(gameType, LoadKind::miniGame);
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get()) ui->showLoadScene();
}

eng::Sequence MySceneManager::loadSequence(LoadKind kind) {
    sceneAO = eng::SceneManager::instance().loadAsync(sceneName);
    sceneAO->allowSceneActivation = false;
    for (;;) {
        // Fetched again on each pass, so no raw pointer is kept across the wait for the next
        // frame.
        GeneralUIManager* ui = GeneralUIManager::Instance.get();
        if (sceneAO->isDone()) {
            if (sceneAO->failed()) {
                // The scene we came from stays; so must a way on from it.
                eng::log::error("MySceneManager: scene {} could not be loaded", sceneName);
                if (ui) ui->loadSceneMainMenuComplete();
                if (MenuMain* menu = MenuMain::Instance.get()) menu->show();
                co_return;
            }
            if (ui) {
                if (kind == LoadKind::level)
                    ui->loadSceneLevelComplete();
                else if (kind == LoadKind::menu)
                    ui->loadSceneMainMenuComplete();
                else
                    ui->loadSceneMiniGameComplete();
            }
            co_return;
        }
        // The fraction is cut to a whole percent: 0.457 shows as 45.
        if (ui) ui->setLoadingPercent(static_cast<int>(sceneAO->progress() * 100.0f));
        if (sceneAO->progress() >= 0.9f) sceneAO->allowSceneActivation = true;
        co_await eng::nextFrame();
    }
}

}  // namespace gh
