// The small pieces the scenes use: the spinner and the blinking picture.

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "flow/FlowFixture.h"
#include "game/ui/ChangeImageByTimer.h"
#include "game/ui/LoadingAnimScript.h"

namespace flow {

TEST_F(FlowWorld, TheSpinnerTurnsEachRingAboutZAtItsOwnSpeedOnlyWhileOn) {
    auto* spin = world.createGameObject("spin")->addComponent<gh::LoadingAnimScript>();
    auto* a = world.createGameObject("a", &spin->transform());
    auto* b = world.createGameObject("b", &spin->transform());
    // The tilt about x gives the test something to lose: a spinner that wrote all three angles
    // would reset it to 0.
    a->transform().setEulerAngles({10, 0, 0});
    spin->rObjGO1 = a;
    spin->rObjGO2 = b;
    spin->speed1 = 3;
    spin->speed2 = -5;
    frames(3);
    EXPECT_NEAR(b->transform().eulerAngles().z, 0, 1e-3f) << "still until started";
    spin->startRotate();
    frames(4);
    // Speeds are degrees per frame: four frames at 3 give 12. The other ring gets four times -5,
    // which is -20 and reads back as 340.
    EXPECT_NEAR(a->transform().eulerAngles().z, 12, 1e-2f);
    EXPECT_NEAR(a->transform().eulerAngles().x, 10, 1e-2f) << "x and y stay as they were";
    EXPECT_NEAR(b->transform().eulerAngles().z, 340, 1e-2f) << "-20 degrees";
    // Stopping keeps the angle reached; it does not turn the ring back.
    spin->stopRotate();
    frames(4);
    EXPECT_NEAR(a->transform().eulerAngles().z, 12, 1e-2f);
}

TEST_F(FlowWorld, TheBlinkingPictureStartsOnItsSecondImageAndSwapsEverySecond) {
    auto* go = world.createGameObject("blink");
    auto* img = go->addComponent<eng::Image>();
    auto* blink = go->addComponent<gh::ChangeImageByTimer>();
    // The sprites differ only by name, which is all the checks below compare.
    for (const char* n : {"first", "second"}) {
        eng::Asset<eng::Sprite> s;
        s.ptr = eng::Sprite::fromTexture(eng::Texture::fromPixels(2, 2, nullptr, n), n);
        blink->imageAr.push_back(s);
    }
    frames(1);
    // The first frame already shows index 1. The readings at about 0.9, 1.1 and 2.15 s then fall
    // on either side of the swaps at one and two seconds.
    EXPECT_EQ(img->sprite->name, "second");
    seconds(0.9);
    EXPECT_EQ(img->sprite->name, "second");
    seconds(0.2);
    EXPECT_EQ(img->sprite->name, "first");
    seconds(1.05);
    EXPECT_EQ(img->sprite->name, "second");
}

}  // namespace flow
