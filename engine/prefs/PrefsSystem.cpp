/*
 * Flushes pending preference changes when a frame ends; failed ones stay pending.
 */
#include "engine/prefs/PrefsSystem.h"

#include "engine/prefs/Prefs.h"

namespace eng {

void PrefsSystem::endFrame() {
    Prefs::instance().commit();
}

}  // namespace eng
