#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

// Global tuning values, the game spaces and the player's preferences; starts and resets a
// game space.
class GameSettings : public eng::Component {
  public:
    enum class gameSpacesInd : int { space0 = 0, space1 = 1 };
    enum class MagicType : int { reloadForEnergy = 0, reloadForTime = 1 };
    enum class languages : int { rus = 0, eng = 1, ger = 2, esp = 3, ital = 4, fra = 5, por = 6 };

    static inline eng::Ref<GameSettings> Instance;

    // Static tuning values (seconds where they are times).
    static constexpr float maskaUseTime = 30;
    static constexpr float mantiyaUseTime = 30;
    static constexpr float frozeMagicReloadTime = 5;
    static constexpr float mouseMagicReloadTime = 5;
    static constexpr float maskaMagicReloadTime = 30;
    static constexpr float mantiyaMagicReloadTime = 30;
    static constexpr int coinsCountToUseHint = 4;
    static constexpr int basicUIWidth = 1024;
    static constexpr int basicUIHeight = 576;
    static inline int currGameSpace = 0;
    static const std::vector<std::string>& gameSpapsesNames();

    // Addresses used by the rate prompt, the main menu and the advertising consent.
    static inline const std::string selfGameUrlAndroid =
        "https://play.google.com/store/apps/details?id=com.duskwardstudio.grimhallow";
    static inline const std::string moregamesAndroidURL =
        "https://play.google.com/store/apps/developer?id=Duskward+Studio";
    static inline const std::string privacyPolitikUR = "https://duskwardstudio.com/Privacy.html";

    // Preference keys.
    static constexpr const char* keyCoinsCount = "KEY_COINS_COUNT";
    static constexpr const char* keyHintsCount = "hintsCount";  // the older save format's
    static constexpr const char* keyCurrLang = "CURR_LANG_KEY";
    static constexpr const char* keySensitivityControl = "sensitivityControlKey";
    static constexpr const char* keyAlphaHud = "alphaHudKey";
    static constexpr const char* keyStartGameCounter = "startGameCounterKey";
    static constexpr const char* keyMayAsk = "mayAskKey";
    static constexpr const char* keyFirstStartGameNew = "FIRST_START_GAME_KEY_NEW";
    static constexpr const char* keyFirstStartGameSpace1 = "FIRST_START_GAME_KEY_SPACE_1";
    static constexpr const char* keyFirstStartGameLegasy = "FIRST_START_GAME_KEY";

    // The interface text of the compensation message; its one placeholder is "{0}".
    static constexpr int compensationTextRow = 125;

    MagicType currMagicType = MagicType::reloadForEnergy;
    bool isStartNewGame = true;

    // The state indices, in the current space's catalogue, of the states both spaces have.
    int heroLocationState = 172;
    int haveMaska = 10;
    int haveMantiya = 11;
    int haveMagicFroze = 201;
    int haveMagicMouse = 203;

    float screenK = 1;
    int currLang = static_cast<int>(languages::eng);
    float sensitivityControl = 2;
    float alphaHud = 1;
    int startGameCounter = 0;
    int mayAskAndroid = 1;
    int firstStartGameNew = 0;
    int firstStartGameSpace1 = 0;
    int firstStartGameLegasy = 0;

    // Filled by the remote settings.
    std::string crossAdImageLink, crossAdLink, crossAdImageLinkInv, crossAdLinkInv;
    int firstAdTime = 60;
    int intervalInterstitital = 180;
    std::string serverDataUrl = "https://duskwardstudio.com/crossAds/crossAdsData.xml";
    std::string serverDataName = "com.duskwardstudio.grimhallow";

    void awake() override;
    void start() override;
    bool wantsFrameCalls() const override { return false; }

    static const std::string& getCurrSpaceName();
    static const std::string& getSpaceNameByInd(int ind);
    static int getSpasesCount() { return 2; }
    static std::vector<int> getGameSpacesInds() { return {0, 1}; }

    void initSharedStates();
    // Makes the space current and builds its tables, before its play scene loads.
    void initStatesHintsInventoryOnStartGame(gameSpacesInd newSpaceInd);
    // Wipes the saved progress of a space for a new game.
    void removeProgress(gameSpacesInd spaceInd);

    int CoinsCount() const { return coinsCount; }
    void CoinsCount(int value);  // announces, does not save
    void addCoins(int n);
    void decCoins(int n);
    bool haveNeededCoins(int n) const { return coinsCount >= n; }
    bool canUseHint() const { return coinsCount >= coinsCountToUseHint; }

    bool isFirstGameStart() const { return firstStartGameNew == 0; }
    void setFirstStartToFalse();
    bool isFirstGameStartSpace1() const { return firstStartGameSpace1 == 0; }
    void setFirstStartToFalseSpace1();

    int getCurrLang() const { return currLang; }
    void setLang(int lang);

    void setSensitivityControl(float s) { sensitivityControl = s; }
    float getSensitivityControl() const { return sensitivityControl; }
    void setAlphaHud(float hud);
    float getAlphaHud() const { return alphaHud; }
    // When the settings menu closes: sensitivity and HUD opacity.
    void saveControlPreferences();
    void saveSensitivityControl();

    bool needShowRateMenuAndroid();
    bool needShowRateMenuIOS();
    void rateWasAskToTrue();

    void afterServerDataLoaded(bool isCompleteLoad);

  private:
    void readControlPreferences();
    void readCoins();
    void computeScreenK();
    void readLanguage();
    void readStartCounter();
    void applyTextureQuality();
    eng::Sequence compensateLegacyPlayer();
    eng::Sequence requestRemoteSettings();

    int coinsCount = 0;
};

}  // namespace gh
