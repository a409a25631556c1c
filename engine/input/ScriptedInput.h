#pragma once

#include <string>

#include "engine/core/Math.h"

namespace eng {

class InputSystem;

// Drives input in headless runs and tests. Every call is applied at the next frame's input
// phase, in call order; a finger gets at most one phase change per frame, so a press and a
// release given together arrive as Began in one frame and Ended in the next.
class ScriptedInput {
  public:
    explicit ScriptedInput(InputSystem& owner) : owner_(owner) {}

    void press(int fingerId, Vec2 position);
    void move(int fingerId, Vec2 position);
    void release(int fingerId);
    void cancel(int fingerId);
    // Held until set again (0 releases).
    void holdAxis(const std::string& name, float value);
    void holdButton(const std::string& name, bool down);
    // Lets go of every scripted finger, axis and button.
    void releaseAll();

  private:
    InputSystem& owner_;
};

}  // namespace eng
