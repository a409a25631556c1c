/*
 * Queues finger events in call order on the owning InputSystem, and writes held axes and buttons
 * straight into the owner's scripted maps.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/InputSystem.h"

namespace eng {

namespace {
InputSystem::Source scriptedFinger(int id) {
    // Kind 1 keeps a scripted id apart from a mouse button or touch screen finger with the same
    // number, since sources compare by all their fields.
    return {1, id, 0};
}
}  // namespace

void ScriptedInput::press(int fingerId, Vec2 position) {
    owner_.scriptedEvents_.push_back(
        {InputSystem::PointerKind::Down, scriptedFinger(fingerId), position, true});
}

void ScriptedInput::move(int fingerId, Vec2 position) {
    owner_.scriptedEvents_.push_back(
        {InputSystem::PointerKind::Move, scriptedFinger(fingerId), position, true});
}

void ScriptedInput::release(int fingerId) {
    owner_.scriptedEvents_.push_back(
        {InputSystem::PointerKind::Up, scriptedFinger(fingerId), Vec2{0.0f}, false});
}

void ScriptedInput::cancel(int fingerId) {
    owner_.scriptedEvents_.push_back(
        {InputSystem::PointerKind::Cancel, scriptedFinger(fingerId), Vec2{0.0f}, false});
}

void ScriptedInput::holdAxis(const std::string& name, float value) {
    if (value == 0)
        owner_.scriptedAxes_.erase(name);
    else
        owner_.scriptedAxes_[name] = value;
}

void ScriptedInput::holdButton(const std::string& name, bool down) {
    owner_.scriptedButtons_[name] = down;
}

void ScriptedInput::releaseAll() {
    // The phase tells which touches still need a release; one already ended or cancelled gets no
    // second event.
    for (const auto& f : owner_.touches())
        if (f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) release(f.fingerId);
    owner_.scriptedAxes_.clear();
    for (auto& [name, on] : owner_.scriptedButtons_) on = false;
}

}  // namespace eng
