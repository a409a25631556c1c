/*
 * Forwards to Resources, where registering again simply replaces the same loaders.
 */
#include "engine/content/CoreTypes.h"

#include "engine/content/Resources.h"

namespace eng {

void registerContentCore() {
    Resources::registerDefaultLoaders();
}

}  // namespace eng
