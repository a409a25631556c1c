/*
 * Plays the page sound when a page starts; the magics page also calls its completion listeners.
 */
#include "game/puzzles/PanelKniga1.h"

#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kPageSound = 10;
}

void PanelKniga1::myStart() {
    SoundManager::PlaySound(kPageSound);
}

void PanelPodsMagic::myStart() {
    SoundManager::PlaySound(kPageSound);
    callCompleteListeners();
}

}  // namespace gh
