/*
 * Takes the player from the menu scene into one of two game spaces. At the end of the first frame
 * the menu opens, after a four second finale if the UI manager reports a completed game. Play and
 * confirmed new-game presses meet in loadSceneLevel, which prepares the settings, closes the menu,
 * starts the backdrop and leaves the scene change to loadLevelLater. From then on starting_ blocks
 * further play and new-game presses until show clears it. The spaces have separate first-start
 * flags but share one confirmation panel, with newGamePressedInd telling which space was asked
 * for.
 */
#include "game/menus/MenuMain.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/GameSettings.h"
#include "game/core/MySceneManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

namespace {
constexpr float kDepartureSeconds = 4;
constexpr float kArrivalSeconds = 4;

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}
void setIntPar(eng::Animator* a, int v) {
    if (a) a->setInteger("intPar", v);
}
}  // namespace

void MenuMain::awake() {
    Instance = this;  // one menu per menu scene; the latest scene's is the one shown
}

void MenuMain::onDestroy() {
    // By now Instance may point to a newer scene's menu, which must be kept.
    if (Instance.get() == this) Instance.reset();
}

void MenuMain::start() {
    GameSettings* s = GameSettings::Instance.get();
    // Missing settings count as a first start, so the new-game buttons are hidden: there is no
    // known progress to wipe.
    const bool first0 = !s || s->isFirstGameStart();
    setActive(btnNewGameGO, !first0);
    setActive(newGameContGo, !first0);
    setActive(btnNewGameScene3GO, s && !s->isFirstGameStartSpace1());
    setActive(moreGamesAndroGO, true);
    setActive(moregamesAndroidBTNGO, true);
    setConfirmation(false);
    startSequence(openAtEndOfFirstFrame());
}

eng::Sequence MenuMain::openAtEndOfFirstFrame() {
    co_await eng::endOfFrame();
    GeneralUIManager* ui = GeneralUIManager::Instance.get();
    if (ui && ui->IsCompleteGame())
        startSequence(openAfterWonGame());
    else
        show();
}

eng::Sequence MenuMain::openAfterWonGame() {
    setBackdrop(2);
    SoundManager::PlaySound(187);
    // The menu counts as shown during the wait, though its own animation and the music start four
    // seconds later.
    isShow = true;
    co_await eng::seconds(kArrivalSeconds);
    setIntPar(animator.get(), 1);
    SoundManager::PlayMusic(155);
}

void MenuMain::show() {
    starting_ = false;
    SoundManager::PlaySound(128);
    setIntPar(animator.get(), 1);
    isShow = true;
    SoundManager::PlayMusic(155);
}

void MenuMain::hide() {
    setIntPar(animator.get(), 2);
    isShow = false;
}

void MenuMain::setBackdrop(int intPar) {
    eng::GameObject* backdrop = eng::GameObject::find("menuMaun3d");
    auto* a = backdrop ? backdrop->getComponent<eng::Animator>() : nullptr;
    if (!a) {
        eng::log::warn("MenuMain: no menuMaun3d backdrop with an animator");
        return;
    }
    a->setInteger("intPar", intPar);
}

void MenuMain::setConfirmation(bool shown) {
    confirmShown_ = shown;
    eng::GameObject* p = areYouSurePanelGO.get();
    if (!p) return;
    // A panel with an animator is moved by intPar, 1 for shown and 2 for hidden; one without is
    // switched on and off instead.
    if (auto* a = p->getComponent<eng::Animator>())
        a->setInteger("intPar", shown ? 1 : 2);
    else
        p->setActive(shown);
}

void MenuMain::pressedPlayGame() {
    GameSettings* s = GameSettings::Instance.get();
    if (!s || starting_) return;
    const bool isNewGame = s->isFirstGameStart();
    // The flag is cleared only after isNewGame has read it, because the load still needs to know
    // that this is a new game.
    if (isNewGame) s->setFirstStartToFalse();
    loadSceneLevel(0, isNewGame);
}

void MenuMain::pressedPlayGameScene3() {
    GameSettings* s = GameSettings::Instance.get();
    if (!s || starting_) return;
    const bool isNewGame = s->isFirstGameStartSpace1();
    if (isNewGame) s->setFirstStartToFalseSpace1();
    loadSceneLevel(1, isNewGame);
}

void MenuMain::pressedNewGame() {
    if (starting_) return;
    newGamePressedInd = 0;
    setConfirmation(true);
}

void MenuMain::pressedNewGameScene3() {
    if (starting_) return;
    newGamePressedInd = 1;
    setConfirmation(true);
}

void MenuMain::pressedAreYouSureNO() {
    setConfirmation(false);
}

void MenuMain::pressedAreYouSureYes() {
    GameSettings* s = GameSettings::Instance.get();
    if (!s || starting_) return;
    // The old progress has to go before loadSceneLevel runs its start-of-game setup for the same
    // space.
    s->removeProgress(static_cast<GameSettings::gameSpacesInd>(newGamePressedInd));
    loadSceneLevel(newGamePressedInd, true);
    setConfirmation(false);
}

void MenuMain::loadSceneLevel(int space, bool isNewGame) {
    // Used unchecked below: each caller has already returned if there are no settings.
    GameSettings* s = GameSettings::Instance.get();
    starting_ = true;
    s->isStartNewGame = isNewGame;
    s->initStatesHintsInventoryOnStartGame(static_cast<GameSettings::gameSpacesInd>(space));
    hide();
    setBackdrop(1);
    startSequence(loadLevelLater(space));
}

eng::Sequence MenuMain::loadLevelLater(int space) {
    co_await eng::seconds(kDepartureSeconds);
    SoundManager::StopMusic();
    MySceneManager* m = MySceneManager::Instance.get();
    if (!m) {
        eng::log::error("MenuMain: no scene manager; the level cannot be loaded");
        // Brings the menu back and clears starting_, so the player can press play again.
        show();
        co_return;
    }
    m->loadLevelFromMainMenu(space == 0 ? MySceneManager::allScenes::space0Scene2
                                        : MySceneManager::allScenes::space1Scene3);
}

void MenuMain::pressedBtnConfig() {
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get()) ui->showConfigMenu();
}

void MenuMain::pressedMenuInfo() {
    if (GeneralUIManager* ui = GeneralUIManager::Instance.get()) ui->showMenuInfo();
}

void MenuMain::pressedBtnMoreGame() {
    eng::Platform::openURL(GameSettings::moregamesAndroidURL);
}

void MenuMain::onBackKey() {
    // Back answers No to an open confirmation and does nothing otherwise.
    if (confirmShown_) pressedAreYouSureNO();
}

}  // namespace gh
