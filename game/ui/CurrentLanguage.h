#pragma once

#include "game/core/GameSettings.h"

namespace gh {

// The column of the text tables a panel reads when it shows a text.
inline int currentLanguage() {
    const GameSettings* s = GameSettings::Instance.get();
    return s ? s->getCurrLang() : static_cast<int>(GameSettings::languages::eng);
}

}  // namespace gh
