#pragma once

#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"

namespace eng {

// What game code reads: a static view of the current World's InputSystem. Without one every
// read is empty (no touches, axes at 0, buttons up).
class Input {
  public:
    static int touchCount();
    // In the order the fingers went down; an index out of range gives an empty Ended touch.
    static Touch getTouch(int index);
    // "Horizontal", "Vertical": -1..1 from the keys, the game pad stick and scripted holds.
    static float getAxis(const std::string& name);
    // "use": E, Enter or the game pad's A, or a scripted hold. "back": the phone's back key,
    // Escape, or the game pad's B or Back.
    static bool getButton(const std::string& name);
    static bool getButtonDown(const std::string& name);
    // Last known pointer position in screen pixels (origin bottom-left).
    static Vec2 mousePosition();
    // Creates the current World's InputSystem when it has none yet.
    static ScriptedInput& scripted();
};

}  // namespace eng
