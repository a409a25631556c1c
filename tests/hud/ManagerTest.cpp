/*
 * Drives the HUD manager in a started scene where the hero has control, and reads the outcome from
 * animator parameters and child objects. The tests move time on with seconds(), so throttles and
 * delayed removal are checked at chosen moments.
 */
#include "HudFixture.h"

namespace {

class Manager : public hud::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        startPlay();
        giveControl();
    }
};

TEST_F(Manager, ADamageFlashTakesOneTriggerPerHalfSecond) {
    ui->showDamageEffect();
    seconds(0.2);
    ui->showDamageEffect();
    ui->showDamageEffect();
    EXPECT_EQ(ui->runningSequenceCount(), 1u) << "later triggers are dropped, not queued";
    EXPECT_EQ(intPar(ui->damageEffectPanelAnimator), 1);
    // 0.2 s and 0.35 s make 0.55 s since the first trigger, just past the half second.
    seconds(0.35);
    EXPECT_EQ(intPar(ui->damageEffectPanelAnimator), 2);
    EXPECT_TRUE(ui->canShowDamageEffect);
    // The fade has a throttle of its own.
    ui->showFadeCamearEffect();
    ui->showDamageEffect();
    EXPECT_EQ(intPar(ui->fadeCameraPanelAnimator), 1);
    EXPECT_EQ(intPar(ui->damageEffectPanelAnimator), 1);
}

TEST_F(Manager, AWakingPanelIsMadeInItsContainerAndGoesAway) {
    ui->showPanelHeroWakeUpOnStart();
    eng::Transform& box = ui->ContainerForWakaUpPanelsGO->transform();
    ASSERT_EQ(box.childCount(), 1u);
    // A Ref, not a raw pointer, so that the last check reads empty once the panel is destroyed.
    eng::Ref<eng::GameObject> panel(&box.child(0)->gameObject());
    EXPECT_EQ(panel->name, "PanelHeroWakeUpOnStart");
    seconds(6.1);
    EXPECT_FALSE(panel.get());
}

TEST_F(Manager, TheHudShowsAndHidesOnceForOverlappingUsers) {
    ui->hideGameControl();
    EXPECT_EQ(intPar(control->animator), 2);
    control->animator->setInteger("intPar", 0);  // to see whether a second hide plays again
    ui->hideGameControl();
    EXPECT_EQ(intPar(control->animator), 0);
    // Hides are not counted: one show undoes the two before it.
    ui->showGameControl();
    EXPECT_EQ(intPar(control->animator), 1);
    EXPECT_TRUE(joystick().isActive);
    // A fast hide always hides, at once.
    ui->fastHideGameControl();
    ui->fastHideGameControl();
    EXPECT_EQ(intPar(control->animator), 3);
    EXPECT_FALSE(joystick().isActive);
}

}  // namespace
