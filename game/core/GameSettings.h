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

    // The state indices, in the current space's catalogue, of the states both spaces have.
    int heroLocationState = 172;
    int haveMaska = 10;
    int haveMantiya = 11;
    int haveMagicFroze = 201;
    int haveMagicMouse = 203;

    void awake() override;
    bool wantsFrameCalls() const override { return false; }

    static const std::string& getCurrSpaceName();
    static const std::string& getSpaceNameByInd(int ind);
    static int getSpasesCount() { return 2; }
    static std::vector<int> getGameSpacesInds() { return {0, 1}; }

    void initSharedStates();
    // Makes the space current and builds its tables, before its play scene loads.
    void initStatesHintsInventoryOnStartGame(gameSpacesInd newSpaceInd);
};

}  // namespace gh
