#pragma once

// The input system. The window front end forwards every SDL event here; headless runs and
// tests drive input through the scripted source instead.

union SDL_Event;

namespace eng {

class InputSystem;

// Called by the window front end for each SDL event, before the frame runs.
void forwardSdlEvent(const SDL_Event& event);

}  // namespace eng
