/*
 * Runs the UI shared by the whole game: the loading screen, the panels made from templates on
 * demand, the lookup of UI texts and the back key. The first copy to wake becomes Instance and
 * attaches itself to the IGeneralUi seam; any other copy stays passive. Panels are instantiated
 * under their containers, and those same containers are searched later to find what is open. A
 * back press goes through the open panels in a fixed order and acts on the first that applies.
 */
#include "game/ui/GeneralUIManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/MySceneManager.h"
#include "game/core/Seam.h"
#include "game/menus/MenoConfig.h"
#include "game/menus/MenuInfoScript.h"
#include "game/menus/MenuMain.h"
#include "game/menus/PanelRateScript.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/LoadingAnimScript.h"
#include "game/ui/MsgMenu.h"
#include "game/ui/TextDataSO.h"
#include "game/ui/areYouSureGoToMenuScript.h"

namespace gh {

namespace {
// Seconds the loading screen stays up after a level has finished loading.
constexpr float kLevelLoadingLinger = 0.6f;

void setActive(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}

// The last live component of type T among the children of `container`, topmost first.
template <class T>
T* topmostIn(const eng::Ref<eng::GameObject>& container) {
    eng::GameObject* c = container.get();
    if (!c) return nullptr;
    const auto& kids = c->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        eng::GameObject& go = (*it)->gameObject();
        // An object marked for destruction can still be among the children, so it is skipped along
        // with hidden ones; otherwise a closing panel would count as open.
        if (go.isDestroying() || !go.activeInHierarchy()) continue;
        if (T* t = go.getComponent<T>()) return t;
    }
    return nullptr;
}
}  // namespace

void GeneralUIManager::awake() {
    // A later copy leaves here without setting registered_, which start, update and onDestroy
    // check before doing anything.
    if (Instance) return;
    Instance = this;
    registered_ = true;
    std::string error;
    table_ = textDataUI == "texts" ? TextDataSO::ui() : TextDataSO::load(textDataUI, error);
    if (!table_) {
        eng::log::error("GeneralUIManager: {}", error);
        // A table that fails to load is replaced by the shared UI table, so texts still appear
        // after the error is logged.
        table_ = TextDataSO::ui();
    }
    // Attached last, so whoever reaches the manager through the seam finds its table already
    // chosen.
    Seam<IGeneralUi>::attach(this);
}

void GeneralUIManager::start() {
    if (!registered_) return;
    setActive(loadingSceneMenu, false);
    hidePanelLoadAd();
    // Asked once per start of the game: the settings count the starts.
    if (GameSettings* s = GameSettings::Instance.get(); s && s->needShowRateMenuAndroid())
        make(ratePanelPrefab, rateGameContainerGO, "rate prompt");
}

void GeneralUIManager::onDestroy() {
    if (!registered_) return;
    Seam<IGeneralUi>::detach(this);
    // Cleared only if it still points to this copy, so another holder is not wiped out.
    if (Instance.get() == this) Instance.reset();
}

void GeneralUIManager::update() {
    if (registered_ && eng::Input::getButtonDown("back")) onBackKey();
}

const TextDataSO& GeneralUIManager::table() const {
    // Covers calls made before awake has chosen a table.
    return table_ ? *table_ : *TextDataSO::ui();
}

std::string GeneralUIManager::uiText(int row, const TextDataSO* table) {
    // Without game settings the language falls back to English, and a null table means the shared
    // UI table.
    const int lang = GameSettings::Instance ? GameSettings::Instance->getCurrLang()
                                            : static_cast<int>(GameSettings::languages::eng);
    return (table ? *table : *TextDataSO::ui()).text(row, lang);
}

// Static entry for callers without a manager at hand: it uses the live manager's table, or the
// shared one if there is none.
std::string GeneralUIManager::uiTextOf(int row) {
    GeneralUIManager* g = Instance.get();
    return uiText(row, g ? &g->table() : nullptr);
}

std::string GeneralUIManager::uiText(int row) const {
    return uiText(row, &table());
}

// Instantiates a template under its container, or under this object when the container is gone.
// Returns null if no template is set, so callers that use the result must check it.
eng::GameObject* GeneralUIManager::make(const eng::TemplateRef& t,
                                        const eng::Ref<eng::GameObject>& container,
                                        const char* what) {
    if (!t) {
        eng::log::warn("GeneralUIManager: no {} template set", what);
        return nullptr;
    }
    eng::GameObject* c = container.get();
    return eng::instantiate(t, c ? &c->transform() : &transform());
}

// --- loading screen

void GeneralUIManager::showLoadScene() {
    // Cancels a hide still pending from the previous level. Without this, a load begun within
    // those 0.6 seconds would lose its screen halfway.
    hiding_.stop();
    setActive(loadingSceneMenu, true);
    setLoadingPercent(0);
}

void GeneralUIManager::setLoadingPercent(int percent) {
    if (eng::Text* t = loadingSceneMenuText.get()) t->setText(fmt::format("{} %", percent));
    if (eng::RectTransform* fill = loadingBarFill.get()) {
        const float p = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
        // The bar is slid left by the part not yet loaded: at 25 percent and a width of 400 it
        // sits at -300, at 100 percent at 0. Only the bar is clamped; the text shows the number as
        // given.
        fill->setAnchoredPosition({-(1.0f - p) * fill->sizeDelta.x, 0.0f});
    }
}

eng::Sequence GeneralUIManager::hideLoadingLater() {
    co_await eng::seconds(kLevelLoadingLinger);
    setActive(loadingSceneMenu, false);
}

void GeneralUIManager::loadSceneLevelComplete() {
    // The running sequence is kept in hiding_ so that showLoadScene can stop it.
    hiding_ = startSequence(hideLoadingLater());
}

// Unlike a level, the main menu drops the loading screen at once.
void GeneralUIManager::loadSceneMainMenuComplete() {
    setActive(loadingSceneMenu, false);
}

void GeneralUIManager::loadSceneMiniGameComplete() {
    setActive(loadingSceneMenu, false);
}

std::string GeneralUIManager::loadingState() const {
    const eng::GameObject* go = loadingSceneMenu.get();
    if (!go || !go->activeInHierarchy()) return "loading hidden";
    const eng::Text* t = loadingSceneMenuText.get();
    return "loading " + (t ? t->getText() : std::string("?"));
}

void GeneralUIManager::fromGameToMainMenu(bool _isCompleteGame) {
    // Stored before the load starts, so the value is in place whenever the menu scene comes up.
    isCompleteGame = _isCompleteGame;
    showLoadScene();
    if (MySceneManager* m = MySceneManager::Instance.get())
        m->loadMenuMain();
    else
        eng::log::error("GeneralUIManager: no scene manager to load the main menu");
}

// --- panels made on demand

void GeneralUIManager::showCongratulationsPanel() {
    // The hero may step out of the portal's volume and back in: one panel is enough.
    if (eng::GameObject* c = PanelCongContainerGO.get())
        for (eng::Transform* t : c->transform().children())
            if (!t->gameObject().isDestroying()) return;
    make(PanelCongratulatePrefab, PanelCongContainerGO, "congratulations panel");
}

void GeneralUIManager::showPanelLoadAd() {
    setActive(PanelLoadAdGO, true);
    if (eng::GameObject* go = PanelLoadAdLoaderAnimGO.get())
        if (auto* spin = go->getComponent<LoadingAnimScript>()) spin->startRotate();
}

void GeneralUIManager::hidePanelLoadAd() {
    if (eng::GameObject* go = PanelLoadAdLoaderAnimGO.get())
        if (auto* spin = go->getComponent<LoadingAnimScript>()) spin->stopRotate();
    setActive(PanelLoadAdGO, false);
}

void GeneralUIManager::showConfigMenu() {
    // One settings menu at a time: a second press while it is open does nothing.
    if (eng::GameObject* open = menuConfigGO.get())
        if (auto* m = open->getComponent<MenoConfig>(); m && !m->isClosing()) return;
    // Reached also when the previous menu is still closing; the reference then moves to the new
    // one. If nothing could be made, it stays as it was.
    if (eng::GameObject* go = make(menuConfigPrefab, menuConFigContainerGO, "settings menu"))
        menuConfigGO = go;
}

void GeneralUIManager::hideConfigMenu() {
    eng::GameObject* go = menuConfigGO.get();
    auto* m = go ? go->getComponent<MenoConfig>() : nullptr;
    if (m) m->hide();
}

void GeneralUIManager::showMenuInfo() {
    // An info menu that exists but no longer counts as shown does not block a new one.
    if (MenuInfoScript* open = topmostIn<MenuInfoScript>(infoPanelContainerGO);
        open && open->isShown())
        return;
    make(infoPanelPrefab, infoPanelContainerGO, "info menu");
}

void GeneralUIManager::showMenuMsg(const std::string& textIn, int type, const std::string& text2,
                                   bool needHideClozeBtn) {
    eng::GameObject* go = make(menuMsgPrefab, menuMsgCont, "message box");
    if (!go) {
        // The text goes to the log so that the message is not lost when there is no box to show
        // it.
        eng::log::warn("GeneralUIManager: message not shown: {}", textIn);
        return;
    }
    if (auto* msg = go->getComponent<MsgMenu>())
        msg->showMsg(textIn, type, text2, needHideClozeBtn);
    // Comes after the early return, so a message that could not be shown makes no sound.
    SoundManager::PlaySound(128);
}

eng::EventSystem* GeneralUIManager::eventSystem() const {
    return eng::EventSystem::current();
}

// --- the back key

void GeneralUIManager::onBackKey() {
    // The message box comes first. Each branch returns, so one press acts on one panel: with a box
    // over the settings menu, the first press goes to the box and the menu stays.
    if (MsgMenu* msg = topmostIn<MsgMenu>(menuMsgCont)) {
        msg->pressedClozeBtn();  // a box that still counts down stays
        return;
    }
    if (PanelRateScript* rate = PanelRateScript::Instance.get(); rate && rate->isShown()) {
        rate->pressedRemindLater();
        return;
    }
    // A settings menu already closing is passed over, and the press goes on to whatever comes
    // next.
    if (eng::GameObject* go = menuConfigGO.get())
        if (auto* m = go->getComponent<MenoConfig>(); m && !m->isClosing()) {
            hideConfigMenu();
            return;
        }
    if (MenuInfoScript* info = topmostIn<MenuInfoScript>(infoPanelContainerGO);
        info && info->isShown()) {
        info->hide();
        return;
    }
    // While the loading screen is up the press is swallowed, so nobody can ask to leave a level
    // that is still loading.
    if (const eng::GameObject* l = loadingSceneMenu.get(); l && l->activeInHierarchy()) return;
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) {
        // Inside a level the key toggles the question: one press asks whether to leave, the next
        // answers no.
        if (auto* ask = topmostIn<areYouSureGoToMenuScript>(ui->inGameAskPanelsContainerGO)) {
            ask->pressedNo();
            return;
        }
        ui->showAreYouSureGoToMenu();
        return;
    }
    // The main menu gets the key only when no in-game UI exists, as the branch above returns
    // either way.
    if (MenuMain* menu = MenuMain::Instance.get()) menu->onBackKey();
}

}  // namespace gh
