#pragma once

#include <vector>

#include "engine/core/System.h"

namespace eng {

class Animator;

// Steps every enabled animator once per frame, in the order they were enabled, after the
// components' update (so parameters set in update show in the same frame).
class AnimatorSystem : public System {
  public:
    int order() const override { return 300; }
    void update() override;

    void add(Animator* a);
    void remove(Animator* a);
    std::size_t count() const;

  private:
    std::vector<Animator*> animators_;
    bool holes_ = false;
};

}  // namespace eng
