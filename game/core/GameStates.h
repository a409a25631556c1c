#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameStateItem.h"
#include "game/core/GameStatesNames.h"

namespace gh {

// The table of game states of the current game space: loaded from and saved to the
// preference store, every change announced on the bus under the decimal state index.
class GameStates : public eng::Component {
  public:
#define GH_ENUM_ENTRY(n) n,
    enum class gameStatesSpace0 : int { GH_STATES_SPACE0(GH_ENUM_ENTRY) };
    enum class gameStatesSpace1 : int { GH_STATES_SPACE1(GH_ENUM_ENTRY) };
#undef GH_ENUM_ENTRY
    static const std::vector<std::string>& space0Names();
    static const std::vector<std::string>& space1Names();

    static inline eng::Ref<GameStates> Instance;
    static constexpr int tempGameStateValue = -1;

    std::vector<eng::Asset<GameStatesSpase>> gameStateSpasesData;
    int gameStatesCount = 0;
    std::vector<GameStateValue> gameStatesValue;

    void awake() override;
    bool wantsFrameCalls() const override {
        return false;
    }

    void initStates();
    int getGameStatesCount() const {
        return gameStatesCount;
    }
    int getGameStateValue(int ind) const;
    // The value a state stands for, also while a moving prop blocks it (-1): then the value the
    // block remembered. Touch targets and moving props read the raw value; every other reader
    // (creatures, triggers, scripts) must not mistake a swinging door for a third value.
    int getSettledGameStateValue(int ind) const;
    void setGameStateValue(int ind, int val, bool needSave, bool isHeroMadeEvent);
    void loadGameStateValue(int ind);
    void setTempGameStateValue(int ind);
    int getPrevGameStateValue(int ind) const;
    void setPrevGameStateValue(int ind);
    // A play scene starts: a state blocked (-1) by a prop whose move the last scene cut short
    // gets its value from before the move back, or it would stay blocked for good.
    void releaseTempStates();
    void deleteProgress(int spaceInd);

    // The catalogue of a space, or null when the scene gives none.
    const GameStatesSpase* catalogue(int spaceInd) const;
    bool hasTable() const {
        return !gameStatesValue.empty();
    }
    bool isValidIndex(int ind) const {
        return ind >= 0 && ind < gameStatesCount;
    }
    // The event name of a state ("0", "172").
    const std::string& eventName(int ind) const {
        return eventNames_[ind];
    }

  private:
    bool checkIndex(int ind) const;
    std::vector<std::string> eventNames_;
};

inline int st(GameStates::gameStatesSpace0 s) {
    return static_cast<int>(s);
}
inline int st(GameStates::gameStatesSpace1 s) {
    return static_cast<int>(s);
}

}  // namespace gh
