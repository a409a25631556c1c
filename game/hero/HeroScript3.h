#pragma once

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

class HeroMoveController;

// The hero of the second game space: brings the hero into play (a waking animation at the
// spawn point in a new game, the saved position at once in a continued one) and answers the
// test trigger.
class HeroScript3 : public eng::Component {
  public:
    eng::TemplateRef cameraDeadPrefab;  // space 1 has no blows yet; kept for the death camera
    eng::TemplateRef wakeUpOnStartPrefab;
    eng::Ref<eng::GameObject> currLocationGO;
    eng::Ref<eng::Animator> heroCameraJumpPortalAnimator;
    eng::Ref<eng::GameObject> cameraWakeUpGO;

    void start() override;
    bool wantsFrameCalls() const override { return false; }
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void afterEndStartWakeUpAnim();

  private:
    eng::Sequence initOnStartHero();
    void startNewGame(HeroMoveController& hero);
    void continueGame(HeroMoveController& hero);
    void giveControl();
    eng::Transform* spawnPoint() const;
};

}  // namespace gh
