#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace gh {

// State access for the components bound to one game state (`actionID`).
class BasicSkinComponentNew : public eng::Component {
  public:
    int actionID = 0;

    void loadState();
    int getState() const;
    int getPrevState() const;
    void setTempGameStateValue();
    void setPrevGameStateValue();

    // "v-name" per value from 1 up, one per line (authoring aid).
    static std::string commentTextOf(const std::vector<std::string>& valueNames);
    // Whether a state event name is the decimal text of `actionID`.
    bool isMyStateEvent(const std::string& name) const;
};

}  // namespace gh
