/*
 * Flies a picture along two tweened legs while a second pair of tweens scales it, then removes its
 * object. takeAnim starts both chains and the removal timer together. The second leg of each chain
 * starts in the completion callback of the first, and the two chains stay in step because they
 * share kLeg.
 */
#include "game/inventory/ItenAnimOnTakeScript.h"

#include <string>

#include "engine/anim/Tweens.h"
#include "engine/content/SceneLoader.h"

namespace gh {

namespace {
constexpr float kLeg = 1.0f;  // seconds of each of the two legs
// Two legs of 1.0 s end at 2.0 s, which leaves the picture 0.5 s at its goal; a longer kLeg needs
// a longer lifetime.
constexpr float kLifetime = 2.5f;
}  // namespace

void ItenAnimOnTakeScript::takeAnim(const eng::Vec3& _pos1, const eng::Vec3& _pos2) {
    const std::string n = std::to_string(++animInd);
    gameObject().setActive(true);
    eng::Ref<eng::Object> owner(&gameObject());
    eng::Ref<eng::Transform> t(&transform());

    // Goes through the Ref at every step, so a tween that outlives the transform does nothing.
    auto moveTo = [t](const eng::Vec3& p) {
        if (eng::Transform* tr = t.get()) tr->setPosition(p);
    };
    eng::Tweens::start("itemgo1" + n, owner, transform().position(), _pos1, kLeg,
                       eng::Ease::QuartOut, moveTo, [n, owner, moveTo, _pos1, _pos2] {
                           eng::Tweens::start("itemgo2" + n, owner, _pos1, _pos2, kLeg,
                                              eng::Ease::QuartOut, moveTo);
                       });

    // Read once, before the tweens overwrite it: a scale of 2 runs 1, 3, 2, and z becomes 1
    // whatever it was.
    const eng::Vec3 s = transform().localScale();
    const eng::Vec3 small(0.5f * s.x, 0.5f * s.y, 1.0f);
    const eng::Vec3 big(1.5f * s.x, 1.5f * s.y, 1.0f);
    const eng::Vec3 normal(s.x, s.y, 1.0f);
    auto scaleTo = [t](const eng::Vec3& v) {
        if (eng::Transform* tr = t.get()) tr->setLocalScale(v);
    };
    eng::Tweens::start("itemgoScale1" + n, owner, small, big, kLeg, eng::Ease::QuartOut, scaleTo,
                       [n, owner, scaleTo, big, normal] {
                           eng::Tweens::start("itemgoScale2" + n, owner, big, normal, kLeg,
                                              eng::Ease::QuartOut, scaleTo);
                       });
    startSequence(removeLater());
}

eng::Sequence ItenAnimOnTakeScript::removeLater() {
    co_await eng::seconds(kLifetime);
    eng::destroy(&gameObject());
    gameObject().setActive(false);
}

}  // namespace gh
