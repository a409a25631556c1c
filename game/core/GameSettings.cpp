/*
 * Holds the player's settings, coins, language and launch counters, loads them from the preference
 * store and starts or clears a game space. The first instance to wake becomes the shared one and
 * does the loading; its start() then asks for remote data. Several changes are announced through
 * EventManager, so listeners need not poll. Energy, hints, general UI and remote settings are
 * reached through Seam and may be absent, so their results are tested before use.
 */
#include "game/core/GameSettings.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IEnergyModel.h"
#include "game/core/IGeneralUi.h"
#include "game/core/IHintModel.h"
#include "game/core/IRemoteSettings.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

namespace {
eng::Prefs& prefs() {
    return eng::Prefs::instance();
}

// The device languages the game speaks; any other keeps English without saving it.
int languageOfSystem(const std::string& name) {
    static const std::pair<const char*, GameSettings::languages> known[] = {
        {"Russian", GameSettings::languages::rus},   {"English", GameSettings::languages::eng},
        {"German", GameSettings::languages::ger},    {"Spanish", GameSettings::languages::esp},
        {"Italian", GameSettings::languages::ital},  {"French", GameSettings::languages::fra},
        {"Portuguese", GameSettings::languages::por}};
    for (const auto& [n, l] : known)
        if (name == n) return static_cast<int>(l);
    return -1;
}
}  // namespace

// A name's position is its game space index: index 1 gives "space1scene3".
const std::vector<std::string>& GameSettings::gameSpapsesNames() {
    static const std::vector<std::string> names{"space0scene2", "space1scene3"};
    return names;
}

void GameSettings::awake() {
    // A later copy leaves before reading anything, so one launch is not counted twice.
    if (Instance) return;
    Instance = this;
    readControlPreferences();
    readCoins();
    computeScreenK();
    readLanguage();
    firstStartGameLegasy = prefs().getInt(keyFirstStartGameLegasy, firstStartGameLegasy);
    firstStartGameNew = prefs().getInt(keyFirstStartGameNew, firstStartGameNew);
    // The gift depends on coinsCount and firstStartGameLegasy, so both are read before this
    // sequence is started.
    startSequence(compensateLegacyPlayer());
    firstStartGameSpace1 = prefs().getInt(keyFirstStartGameSpace1, firstStartGameSpace1);
    readStartCounter();
    applyTextureQuality();
}

void GameSettings::start() {
    // A copy that did not become the instance sends no second request.
    if (Instance.get() != this) return;
    startSequence(requestRemoteSettings());
}

void GameSettings::readControlPreferences() {
    if (prefs().hasKey(keySensitivityControl))
        sensitivityControl = prefs().getFloat(keySensitivityControl, sensitivityControl);
    if (prefs().hasKey(keyAlphaHud)) alphaHud = prefs().getFloat(keyAlphaHud, alphaHud);
}

void GameSettings::readCoins() {
    // A save of the older format counted hints, not coins: each hint is worth five coins,
    // added to the coins already saved (so a store holding both loses none).
    if (prefs().hasKey(keyHintsCount)) {
        const int n = prefs().getInt(keyHintsCount, 0);
        if (n > 0) {
            // With 20 coins and 3 hints saved this gives 20 + 5 * 3 = 35.
            CoinsCount(prefs().getInt(keyCoinsCount, coinsCount) + 5 * n);
            prefs().setInt(keyCoinsCount, coinsCount);
        }
        // Removing the old key, even when its count was zero, keeps the next launch from
        // converting again.
        prefs().deleteKey(keyHintsCount);
    }
    if (prefs().hasKey(keyCoinsCount)) CoinsCount(prefs().getInt(keyCoinsCount, coinsCount));
}

void GameSettings::computeScreenK() {
    // Takes the larger ratio of basic size to screen size. If the basic size were 1920 by 1080, a
    // 960 by 1080 screen would give max(2, 1) = 2. The casts avoid integer division.
    screenK =
        std::max(static_cast<float>(basicUIWidth) / static_cast<float>(eng::Screen::width()),
                 static_cast<float>(basicUIHeight) / static_cast<float>(eng::Screen::height()));
}

void GameSettings::readLanguage() {
    // A saved choice wins over the device language, and the event is raised for it too, so
    // listeners hear of the language on either path.
    if (prefs().hasKey(keyCurrLang)) {
        currLang = prefs().getInt(keyCurrLang, currLang);
        EventManager::TriggerEvent(MyEventsNames::LANGUAGE_CHANGED, true);
        return;
    }
    const int lang = languageOfSystem(eng::Platform::systemLanguage());
    // setLang() saves the match, so later launches take the branch above. With no match nothing is
    // saved, and the device is asked again next time.
    if (lang >= 0) setLang(lang);
}

void GameSettings::readStartCounter() {
    startGameCounter = prefs().getInt(keyStartGameCounter, startGameCounter);
    mayAskAndroid = prefs().getInt(keyMayAsk, mayAskAndroid);
    // Saturates: a store that says INT_MAX must not wrap to a negative count.
    if (startGameCounter < std::numeric_limits<int>::max()) ++startGameCounter;
    prefs().setInt(keyStartGameCounter, startGameCounter);
}

void GameSettings::applyTextureQuality() {
    // The engine has no global texture limit yet; the decision is logged so that it is seen.
    try {
        const auto mb = eng::Platform::systemMemoryMB();
        // An unknown memory size logs nothing; 4096 MB falls under the limit, 4500 does not.
        if (mb && *mb < 4500)
            eng::log::info("GameSettings: {} MB of system memory, textures at half resolution",
                           *mb);
    } catch (...) {
        // Never stops start-up.
    }
}

eng::Sequence GameSettings::compensateLegacyPlayer() {
    co_await eng::nextFrame();
    // Only the value 1 earns the gift. It becomes 2 below, so later launches stop here.
    if (firstStartGameLegasy != 1) co_return;
    // The gift is given once: the flag is spent only when the energy can be added and the
    // message shown, so it waits (one check a frame) for both to be there.
    while (!Seam<IEnergyModel>::attached() || !Seam<IGeneralUi>::attached())
        co_await eng::nextFrame();
    // Nothing suspends from here on, so the flag, the message and the energy are handled in one
    // go.
    firstStartGameLegasy = 2;
    prefs().setInt(keyFirstStartGameLegasy, 2);
    // The added one gives a player without coins 100; 4 coins give (4 + 1) * 100 = 500.
    const float gift = static_cast<float>(coinsCount + 1) * 100.0f;
    if (IGeneralUi* ui = Seam<IGeneralUi>::get("compensation message")) {
        std::string text = ui->uiText(compensationTextRow);
        const std::string amount = fmt::format("{}", gift);
        // Replaces the first placeholder; a text without one is shown as it stands.
        if (auto p = text.find("{0}"); p != std::string::npos) text.replace(p, 3, amount);
        ui->showMenuMsg(text, 0, "", false);
    }
    if (IEnergyModel* energy = Seam<IEnergyModel>::get("compensation energy"))
        energy->addEnergy(gift);
}

eng::Sequence GameSettings::requestRemoteSettings() {
    co_await eng::seconds(1);
    if (IRemoteSettings* r = Seam<IRemoteSettings>::get("LoadData"))
        r->LoadData(serverDataUrl, serverDataName);
}

const std::string& GameSettings::getCurrSpaceName() {
    return getSpaceNameByInd(currGameSpace);
}

const std::string& GameSettings::getSpaceNameByInd(int ind) {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::string none;
    const auto& n = gameSpapsesNames();
    return ind >= 0 && ind < static_cast<int>(n.size()) ? n[ind] : none;
}

// The same members take different numbers in each space: heroLocationState is 172 in space 0 and 1
// in space 1. This has to run again whenever currGameSpace changes; another space leaves the old
// numbers.
void GameSettings::initSharedStates() {
    switch (currGameSpace) {
        case 0:
            heroLocationState = 172;
            haveMaska = 10;
            haveMantiya = 11;
            haveMagicFroze = 201;
            haveMagicMouse = 203;
            break;
        case 1:
            heroLocationState = 1;
            haveMaska = 2;
            haveMantiya = 3;
            haveMagicFroze = 4;
            haveMagicMouse = 5;
            break;
        default:
            break;
    }
}

void GameSettings::initStatesHintsInventoryOnStartGame(gameSpacesInd newSpaceInd) {
    // Set first, because the initStates() calls are not told the space and initSharedStates()
    // reads it from here.
    currGameSpace = static_cast<int>(newSpaceInd);
    if (GameStates::Instance) GameStates::Instance->initStates();
    if (IHintModel* h = Seam<IHintModel>::get("initStates")) h->initStates();
    if (InventoryManager::Instance)
        InventoryManager::Instance->initStates();
    else
        eng::log::debug("no inventory manager yet: initStates skipped");
    initSharedStates();
}

// The space is passed on explicitly, so it need not be the current one, and currGameSpace stays as
// it is. The energy call takes no space and runs whichever one is cleared.
void GameSettings::removeProgress(gameSpacesInd spaceInd) {
    const int space = static_cast<int>(spaceInd);
    if (GameStates::Instance) GameStates::Instance->deleteProgress(space);
    if (IHintModel* h = Seam<IHintModel>::get("deleteProgress")) h->deleteProgress(space);
    if (InventoryManager::Instance)
        InventoryManager::Instance->deleteProgress(space);
    else
        eng::log::debug("no inventory manager yet: deleteProgress skipped");
    if (IEnergyModel* e = Seam<IEnergyModel>::get("onStartNewGameInit")) e->onStartNewGameInit();
}

// Changes the value in memory and announces it; saving is left to the caller, as addCoins() and
// decCoins() do.
void GameSettings::CoinsCount(int value) {
    coinsCount = value;
    EventManager::TriggerEvent(MyEventsNames::COINS_COUNT_CHANGED, true);
}

void GameSettings::addCoins(int n) {
    CoinsCount(coinsCount + n);
    prefs().setInt(keyCoinsCount, coinsCount);
}

void GameSettings::decCoins(int n) {
    // Stops at zero: taking 50 from 30 leaves 0 and reports nothing, so a caller that needs the
    // full price has to compare first.
    CoinsCount(std::max(0, coinsCount - n));
    prefs().setInt(keyCoinsCount, coinsCount);
}

void GameSettings::setFirstStartToFalse() {
    // The value 1 marks the first start as done, and saving it carries that over to the next
    // launch.
    firstStartGameNew = 1;
    prefs().setInt(keyFirstStartGameNew, 1);
}

void GameSettings::setFirstStartToFalseSpace1() {
    firstStartGameSpace1 = 1;
    prefs().setInt(keyFirstStartGameSpace1, 1);
}

void GameSettings::setLang(int lang) {
    // Stored before the event, so a listener that reads currLang sees the new language.
    currLang = lang;
    prefs().setInt(keyCurrLang, lang);
    EventManager::TriggerEvent(MyEventsNames::LANGUAGE_CHANGED, true);
}

void GameSettings::setAlphaHud(float hud) {
    // Kept in memory until saveControlPreferences() writes it.
    alphaHud = hud;
    EventManager::TriggerEvent(MyEventsNames::GAMECONTROL_ALPHA_CHANGED, true);
}

void GameSettings::saveControlPreferences() {
    prefs().setFloat(keySensitivityControl, sensitivityControl);
    prefs().setFloat(keyAlphaHud, alphaHud);
}

void GameSettings::saveSensitivityControl() {
    // Leaves alphaHud out, so a changed opacity stays unsaved here.
    prefs().setFloat(keySensitivityControl, sensitivityControl);
}

// True when the launch count is exactly 2, and asking uses it up: a second call in the same run
// returns false. From 0 the next two launches count 1 and 2, so the offer then comes round again
// unless rateWasAskToTrue() has ended it.
bool GameSettings::needShowRateMenuAndroid() {
    if (mayAskAndroid == 0 || startGameCounter != 2) return false;
    startGameCounter = 0;
    prefs().setInt(keyStartGameCounter, 0);
    return true;
}

// Follows the same count but does not look at mayAskAndroid, so rateWasAskToTrue() has no effect
// on it.
bool GameSettings::needShowRateMenuIOS() {
    if (startGameCounter != 2) return false;
    startGameCounter = 0;
    prefs().setInt(keyStartGameCounter, 0);
    return true;
}

void GameSettings::rateWasAskToTrue() {
    mayAskAndroid = 0;
    prefs().setInt(keyMayAsk, 0);
}

void GameSettings::afterServerDataLoaded(bool isCompleteLoad) {
    // An incomplete load raises no event, so listeners act on complete data alone.
    if (isCompleteLoad) EventManager::TriggerEvent(MyEventsNames::SERVER_DATA_LOADED, true);
}

}  // namespace gh
