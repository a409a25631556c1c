#include "engine/input/InputSystem.h"

namespace eng {

void forwardSdlEvent(const SDL_Event&) {}

}  // namespace eng
