/*
 * Ties string names to the C++ types, data members and button handlers of the magic panels, so
 * that the type registry can reach them by name. registerMagicTypes does it all in one call,
 * chaining fields and ops onto each component, and the four timed magics share one template
 * because their fields sit in a common base. The compiler does not compare a string with the
 * member beside it: renaming a member leaves the registered name as it was, and two swapped
 * members of the same type still build.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/magic/FrozeBallScript.h"
#include "game/magic/FrozeBallTarget.h"
#include "game/magic/MagicReloadForEnergy.h"
#include "game/magic/MagicReloadForEnergyBtns.h"
#include "game/magic/MagicReloadForTime.h"
#include "game/magic/MagicReloadForTimeBtns.h"
#include "game/magic/MagicReloadForTimeFroze.h"
#include "game/magic/MagicReloadForTimeMantiya.h"
#include "game/magic/MagicReloadForTimeMaska.h"
#include "game/magic/MagicReloadForTimeMouse.h"
#include "game/magic/NotVisibleInMaskaScript.h"
#include "game/magic/VisibleInMaskaScript.h"

namespace gh {

namespace {
// T only chooses the component type; the member pointers all name the base class, so a new field
// of MagicReloadForTimeMagic is added once here and reaches all four kinds. Each kind therefore
// also has the mouse's upContGO and mouseCantUpGO, which may stay unset because setActive skips an
// empty reference.
template <class T>
void timedMagic(const std::string& name) {
    using M = MagicReloadForTimeMagic;
    // The step sizes are not registered, as startMagic passes them in. key is, although each
    // subclass constructor fills it: a value set by name replaces the Prefs key under which that
    // gauge is saved.
    eng::TypeRegistry::instance()
        .component<T>(name)
        .field("activeContGO", &M::activeContGO)
        .field("notActiveContGO", &M::notActiveContGO)
        .field("fillableContSkinGO", &M::fillableContSkinGO)
        .field("fillableSkinIMAGE", &M::fillableSkinIMAGE)
        .field("boostContGO", &M::boostContGO)
        .field("fullFillColor", &M::fullFillColor)
        .field("emptyFillColor", &M::emptyFillColor)
        .field("obtainedAnimPrefab", &M::obtainedAnimPrefab)
        .field("needBoostReload", &M::needBoostReload)
        .field("upContGO", &M::upContGO)
        .field("mouseCantUpGO", &M::mouseCantUpGO)
        .field("key", &M::key);
}
}  // namespace

void registerMagicTypes() {
    auto& r = eng::TypeRegistry::instance();
    // The kinds need separate types because each constructor fixes its own kind and default key,
    // and the registered name is what selects between them.
    timedMagic<MagicReloadForTimeFroze>("MagicReloadForTimeFroze");
    timedMagic<MagicReloadForTimeMouse>("MagicReloadForTimeMouse");
    timedMagic<MagicReloadForTimeMaska>("MagicReloadForTimeMaska");
    timedMagic<MagicReloadForTimeMantiya>("MagicReloadForTimeMantiya");

    using TB = MagicReloadForTimeBtns;
    // The eight presses are ops, but the callbacks they run are not registered. They have to be
    // assigned in code, and until then a press does nothing.
    r.component<TB>("MagicReloadForTimeBtns")
        .field("frozeMagicBtnGO", &TB::frozeMagicBtnGO)
        .field("mouseMagicBtnGO", &TB::mouseMagicBtnGO)
        .field("maskaMagicBtnGO", &TB::maskaMagicBtnGO)
        .field("mantiyaMagicBtnGO", &TB::mantiyaMagicBtnGO)
        .field("frozeBoostMagicBtnGO", &TB::frozeBoostMagicBtnGO)
        .field("mouseBoostMagicBtnGO", &TB::mouseBoostMagicBtnGO)
        .field("maskaBoostMagicBtnGO", &TB::maskaBoostMagicBtnGO)
        .field("mantiyaBoostMagicBtnGO", &TB::mantiyaBoostMagicBtnGO)
        .op("pressedFrozeMagic", &TB::pressedFrozeMagic)
        .op("pressedMouseMagic", &TB::pressedMouseMagic)
        .op("pressedMaskaMagic", &TB::pressedMaskaMagic)
        .op("pressedMantiyaMagic", &TB::pressedMantiyaMagic)
        .op("pressedBoostFrozeMagic", &TB::pressedBoostFrozeMagic)
        .op("pressedBoostMouseMagic", &TB::pressedBoostMouseMagic)
        .op("pressedBoostMaskaMagic", &TB::pressedBoostMaskaMagic)
        .op("pressedBoostMantiyaMagic", &TB::pressedBoostMantiyaMagic);

    // The timed panel has fields only; its presses arrive through the button component registered
    // above.
    r.component<MagicReloadForTime>("MagicReloadForTime")
        .field("btnsPrefab", &MagicReloadForTime::btnsPrefab)
        .field("frozeMagic", &MagicReloadForTime::frozeMagic)
        .field("mouseMagic", &MagicReloadForTime::mouseMagic)
        .field("maskaMagic", &MagicReloadForTime::maskaMagic)
        .field("mantiyaMagic", &MagicReloadForTime::mantiyaMagic);

    using EB = MagicReloadForEnergyBtns;
    // These fields and ops bear the same names as the first four of each in the timed set, so only
    // the component name tells the two sets apart. There are no boost buttons or boost presses
    // here.
    r.component<EB>("MagicReloadForEnergyBtns")
        .field("frozeMagicBtnGO", &EB::frozeMagicBtnGO)
        .field("mouseMagicBtnGO", &EB::mouseMagicBtnGO)
        .field("maskaMagicBtnGO", &EB::maskaMagicBtnGO)
        .field("mantiyaMagicBtnGO", &EB::mantiyaMagicBtnGO)
        .op("pressedFrozeMagic", &EB::pressedFrozeMagic)
        .op("pressedMouseMagic", &EB::pressedMouseMagic)
        .op("pressedMaskaMagic", &EB::pressedMaskaMagic)
        .op("pressedMantiyaMagic", &EB::pressedMantiyaMagic);

    using E = MagicReloadForEnergy;
    // The strings copy the members' spelling exactly, including the odd ending of haveMaskaGo
    // beside haveMantiyaGO. Tidying up a string would change the registered name.
    r.component<E>("MagicReloadForEnergy")
        .field("btnsPrefab", &E::btnsPrefab)
        .field("magicPriceCanUse", &E::magicPriceCanUse)
        .field("magicPriceCanNotUse", &E::magicPriceCanNotUse)
        .field("haveMantiyaGO", &E::haveMantiyaGO)
        .field("activeMantiyaGO", &E::activeMantiyaGO)
        .field("timeLeftMantiyaT", &E::timeLeftMantiyaT)
        .field("mantiyaPriceText", &E::mantiyaPriceText)
        .field("mantiyaObtainedPrefab", &E::mantiyaObtainedPrefab)
        .field("haveMaskaGo", &E::haveMaskaGo)
        .field("activeMaskaGO", &E::activeMaskaGO)
        .field("timeLeftMaskaT", &E::timeLeftMaskaT)
        .field("maskaPriceText", &E::maskaPriceText)
        .field("maskaObtainedPrefab", &E::maskaObtainedPrefab)
        .field("fireMagicNotActivatedGO", &E::fireMagicNotActivatedGO)
        .field("fireMagicActivatedGO", &E::fireMagicActivatedGO)
        .field("fireMagicPriceText", &E::fireMagicPriceText)
        .field("fireObtainedPrefab", &E::fireObtainedPrefab)
        .field("mouseMagicNotActivatedGO", &E::mouseMagicNotActivatedGO)
        .field("mouseMagicActivatedGO", &E::mouseMagicActivatedGO)
        .field("mouseMagicCantUpGO", &E::mouseMagicCantUpGO)
        .field("mouseMagicPriceText", &E::mouseMagicPriceText)
        .field("mouseObtainedPrefab", &E::mouseObtainedPrefab);

    r.component<FrozeBallScript>("FrozeBallScript").field("rb", &FrozeBallScript::rb);
    r.component<FrozeBallTarget>("FrozeBallTarget")
        .field("actionID", &FrozeBallTarget::actionID)
        .field("brokenValue", &FrozeBallTarget::brokenValue)
        .field("sound", &FrozeBallTarget::sound);
    r.component<VisibleInMaskaScript>("VisibleInMaskaScript")
        .field("targetGO", &VisibleInMaskaScript::targetGO);
    // The target is switched off while the mask is worn; an unset one is simply skipped.
    r.component<NotVisibleInMaskaScript>("NotVisibleInMaskaScript")
        .field("targetGO", &NotVisibleInMaskaScript::targetGO);
}

}  // namespace gh
