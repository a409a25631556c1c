/*
 * Static access to the newest live InputSystem, looked up afresh on each read. With none alive,
 * reads return idle values, so game code needs no null checks. The scripted accessor differs: it
 * needs a current World and adds an InputSystem to it if there is none.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace eng {

int Input::touchCount() {
    const InputSystem* s = InputSystem::active();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::getTouch(int index) {
    // Checked before the cast to size_t, where a negative index would become huge.
    const InputSystem* s = InputSystem::active();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size()))
        return Touch{-1, Vec2{0.0f}, Vec2{0.0f}, TouchPhase::Ended};
    return s->touches()[static_cast<std::size_t>(index)];
}

float Input::getAxis(const std::string& name) {
    const InputSystem* s = InputSystem::active();
    return s ? s->axis(name) : 0.0f;
}

bool Input::getButton(const std::string& name) {
    const InputSystem* s = InputSystem::active();
    return s && s->button(name);
}

bool Input::getButtonDown(const std::string& name) {
    const InputSystem* s = InputSystem::active();
    return s && s->buttonDown(name);
}

Vec2 Input::mousePosition() {
    const InputSystem* s = InputSystem::active();
    return s ? s->mousePosition() : Vec2{0.0f};
}

ScriptedInput& Input::scripted() {
    return World::current().requireSystem<InputSystem>().scripted();
}

}  // namespace eng
