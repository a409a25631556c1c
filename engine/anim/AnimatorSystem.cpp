#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/time/Clock.h"

namespace eng {

void AnimatorSystem::add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
        animators_.push_back(a);
}

void AnimatorSystem::remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    *it = nullptr;  // the list may be walked right now
    holes_ = true;
}

std::size_t AnimatorSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::update() {
    const float dt = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Animators enabled by an event during the walk join it; removed ones leave a hole.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a) a->advance(a->unscaledTime ? unscaled : dt);
    }
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr),
                         animators_.end());
        holes_ = false;
    }
}

}  // namespace eng
