/*
 * Binds text names to the location component classes, their data members and their callable
 * methods, so that the engine's type registry can reach them by name. registerLocationsTypes is
 * the way in; it fills the one shared registry and calls the file-local registerLocationScript1
 * for that class's long list. A member is entered as a pointer paired with a quoted name: the
 * compiler checks the pointer, but nothing here checks the name. The shared lock class is entered
 * first, and the two locks built on it name it as their base instead of repeating its fields.
 */
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/locations/DoorPortalScript.h"
#include "game/locations/GameSpaceStarter.h"
#include "game/locations/LocationScript1.h"
#include "game/locations/LocationScript3.h"
#include "game/locations/LocationScriptBasic.h"
#include "game/locations/SymbolButtonsLock.h"
#include "game/locations/SymbolsK27Door18Script.h"

namespace gh {

namespace {

// An op entry hands over a method without calling it, so the method itself must cope with a call
// at the wrong time. pressedFakeShkafZone0, for example, goes on only while its state is 1 and
// then sets it to 2, so a later press returns early. Signatures differ too: destroyHeartInFire
// takes the fire's object, pressedMagiyaSlot takes nothing. Steps that other methods start, such
// as fakeShkafAttack and kolyaStrikes, have no entry.
void registerLocationScript1() {
    using L = LocationScript1;
    // This must stay a reference: the entries have to land in the shared registry that
    // registerLocationsTypes also fills, not in a copy.
    auto& r = eng::TypeRegistry::instance();
    // A field left unset is not reported here; the methods find out when they use it. Without
    // heroGO or cameraK1SpawnPointGO, kolyaStrikes logs an error and skips the blow, yet still
    // waits 0.2 + 0.3 + 1.0 = 1.5 seconds and allows the next press. Without vzrivHeartPrefab,
    // destroyHeartInFire still burns the heart and only the explosion is missing. The quoted names
    // are keys, so renaming a C++ member does not require changing its string, and changing a
    // string breaks whatever looks it up. Running flags such as mayPressHeratDementor2_k22 are not
    // entered.
    r.component<L>("LocationScript1")
        .field("heroGO", &L::heroGO)
        .field("startSpawnPointGO", &L::startSpawnPointGO)
        .field("cameraK1SpawnPointGO", &L::cameraK1SpawnPointGO)
        .field("zaKartinoySpawnPointGO", &L::zaKartinoySpawnPointGO)
        .field("sundukSpawnPointGO", &L::sundukSpawnPointGO)
        .field("lockAtPointRicar1GO", &L::lockAtPointRicar1GO)
        .field("lockAtPointRicar2GO", &L::lockAtPointRicar2GO)
        .field("lockAtPointRicar3GO", &L::lockAtPointRicar3GO)
        .field("lockAtPointDementor0GO", &L::lockAtPointDementor0GO)
        .field("lockAtPointPaukGO", &L::lockAtPointPaukGO)
        .field("lockAtPointDementorKeyProhod2GO", &L::lockAtPointDementorKeyProhod2GO)
        .field("lockAtPointDementorDevkaFinalGO", &L::lockAtPointDementorDevkaFinalGO)
        .field("ricar1Go", &L::ricar1Go)
        .field("ricar2_K23GO", &L::ricar2_K23GO)
        .field("skelet_K23GO", &L::skelet_K23GO)
        .field("loopSoundSkeletK23GO", &L::loopSoundSkeletK23GO)
        .field("ognemetTriRichagaGO", &L::ognemetTriRichagaGO)
        .field("ognemetKillEnemyGO", &L::ognemetKillEnemyGO)
        .field("atronahGO", &L::atronahGO)
        .field("kolya_k22GO", &L::kolya_k22GO)
        .field("DementorK26GO", &L::DementorK26GO)
        .field("Dementor0GO", &L::Dementor0GO)
        .field("dementorAnimator0", &L::dementorAnimator0)
        .field("fakeShkafZone0DoorAnimator", &L::fakeShkafZone0DoorAnimator)
        .field("DementorKeyProhod2GO", &L::DementorKeyProhod2GO)
        .field("DementorKeyProhod2Animator0", &L::DementorKeyProhod2Animator0)
        .field("DementorDevkaFinalGO", &L::DementorDevkaFinalGO)
        .field("DementorDevkaFinalAnimator", &L::DementorDevkaFinalAnimator)
        .field("vzrivHeartPrefab", &L::vzrivHeartPrefab)
        .field("paukGo", &L::paukGo)
        .field("batGo", &L::batGo)
        .field("bezlik1Aimator", &L::bezlik1Aimator)
        .field("bezlik2Aimator", &L::bezlik2Aimator)
        .field("bezlik3Aimator", &L::bezlik3Aimator)
        .field("bezlik4Aimator", &L::bezlik4Aimator)
        .field("loopSoundbezlikKristStoitNotActive", &L::loopSoundbezlikKristStoitNotActive)
        .field("loopSoundbezlikKristStoitActive", &L::loopSoundbezlikKristStoitActive)
        .field("BezlikBelGO", &L::BezlikBelGO)
        .field("BezlikBelAnimator", &L::BezlikBelAnimator)
        .field("dementorBezlikBelGO", &L::dementorBezlikBelGO)
        .field("dementorBezlikBelLedGO", &L::dementorBezlikBelLedGO)
        .field("dementorBezlikBelLedAnimator", &L::dementorBezlikBelLedAnimator)
        .field("possibleSound", &L::possibleSound)
        .field("ricSoundsInds", &L::ricSoundsInds)
        .field("gromSoundsInds", &L::gromSoundsInds)
        .field("scarySoundsInds", &L::scarySoundsInds)
        .field("scripSoundsInds", &L::scripSoundsInds)
        .field("devkaActionID", &L::devkaActionID)
        .field("finalDevkaTalkPointGO", &L::finalDevkaTalkPointGO)
        .field("finalWakeUpPointGO", &L::finalWakeUpPointGO)
        .field("devka1Animator", &L::devka1Animator)
        .field("startGuideWallGO", &L::startGuideWallGO)
        .field("arrowHintStartDoorInGO", &L::arrowHintStartDoorInGO)
        .field("jumpZone0Points", &L::jumpZone0Points)
        .field("jumpZone0Inds", &L::jumpZone0Inds)
        .field("fromPortalInd", &L::fromPortalInd)
        .op("onStartGuideComplete", &L::onStartGuideComplete)
        .op("jumpToSunduk", &L::jumpToSunduk)
        .op("jumpFromSundukToLocation1", &L::jumpFromSundukToLocation1)
        .op("jumpOnLestnicaZone1", &L::jumpOnLestnicaZone1)
        .op("disablePortalZoneMainPeshera", &L::disablePortalZoneMainPeshera)
        .op("pressedRichagArka2_K16", &L::pressedRichagArka2_K16)
        .op("spiritPressed", &L::spiritPressed)
        .op("TriRichaga_Richag1_Pressed", &L::TriRichaga_Richag1_Pressed)
        .op("TriRichaga_Richag2_Pressed", &L::TriRichaga_Richag2_Pressed)
        .op("TriRichaga_Richag3_Pressed", &L::TriRichaga_Richag3_Pressed)
        .op("pressedObelisk1", &L::pressedObelisk1)
        .op("pressedObelisk2", &L::pressedObelisk2)
        .op("pressedObelisk3", &L::pressedObelisk3)
        .op("pressedObelisk4", &L::pressedObelisk4)
        .op("richagKruglLestPrecced", &L::richagKruglLestPrecced)
        .op("heroKilledOnKolya", &L::heroKilledOnKolya)
        .op("pressedClockVerh_K23", &L::pressedClockVerh_K23)
        .op("pressedStrelka1_k26", &L::pressedStrelka1_k26)
        .op("pressedStrelka2_k26", &L::pressedStrelka2_k26)
        .op("pressed_DoorKletka_K29", &L::pressed_DoorKletka_K29)
        .op("pressedKristalSlotZone0", &L::pressedKristalSlotZone0)
        .op("pressedMagiyaSlot", &L::pressedMagiyaSlot)
        .op("pressedMaskaZone0", &L::pressedMaskaZone0)
        .op("pressedFakeShkafZone0", &L::pressedFakeShkafZone0)
        .op("kristalK161Pressed", &L::kristalK161Pressed)
        .op("kristalK162Pressed", &L::kristalK162Pressed)
        .op("pressedCallRicar1", &L::pressedCallRicar1)
        .op("magnit_K23_pressed", &L::magnit_K23_pressed)
        .op("pressedSkelet_K23", &L::pressedSkelet_K23)
        .op("pressedKrishakaSunduk_K23", &L::pressedKrishakaSunduk_K23)
        .op("pressBezlikBel", &L::pressBezlikBel)
        .op("pressedMagiyaMouseSlot", &L::pressedMagiyaMouseSlot)
        .op("pressedMagiyaMaskaSlot", &L::pressedMagiyaMaskaSlot)
        .op("pressedMagiyaMantiyaSlot", &L::pressedMagiyaMantiyaSlot)
        .op("kristalK261Pressed", &L::kristalK261Pressed)
        .op("kristalK262Pressed", &L::kristalK262Pressed)
        .op("pressedKristalSlotZone1", &L::pressedKristalSlotZone1)
        .op("pressedDoorKletka_K11", &L::pressedDoorKletka_K11)
        .op("destroyHeartInFire", &L::destroyHeartInFire)
        .op("pressedHeartDementor5_k26", &L::pressedHeartDementor5_k26)
        .op("pressedHeartDementor6_k26", &L::pressedHeartDementor6_k26)
        .op("pressedKeyProhod2Zone1", &L::pressedKeyProhod2Zone1)
        .op("pressedHeratDementor2_k22", &L::pressedHeratDementor2_k22);
}

}  // namespace

// Has to run before anything looks these names up. A new location component needs its own entry
// here, since defining the class does not register it.
void registerLocationsTypes() {
    auto& r = eng::TypeRegistry::instance();
    // A scene whose space has no scripted logic of its own carries the bare base.
    r.component<LocationScriptBasic>("LocationScriptBasic");
    // No base is named, and no entries are lost by it, because LocationScriptBasic is registered
    // without fields or ops.
    r.component<LocationScript3>("LocationScript3")
        .field("heroGO", &LocationScript3::heroGO)
        .field("heroSpawnPositionOnStartGO", &LocationScript3::heroSpawnPositionOnStartGO);
    r.component<GameSpaceStarter>("GameSpaceStarter").field("space", &GameSpaceStarter::space);
    // Reaches the same registry through instance(), so r need not be passed on.
    registerLocationScript1();
    // The symbol locks share their buttons, looks and pattern; abstract, so never made alone.
    r.component<SymbolButtonsLock>("SymbolButtonsLock")
        .field("btnsArGO", &SymbolButtonsLock::btnsArGO)
        .field("activeArGO", &SymbolButtonsLock::activeArGO)
        .field("notActiveArGO", &SymbolButtonsLock::notActiveArGO)
        .field("keyToOpenCombination", &SymbolButtonsLock::keyToOpenCombination);
    // No fields of its own are entered: the door's state number and hint are constants of the
    // class, and its constructor fills keyToOpenCombination. That pattern has nine symbols, so
    // btnsArGO, activeArGO and notActiveArGO need nine objects each, in the same order, or
    // startLock logs an error.
    r.component<SymbolsK27Door18Script>("SymbolsK27Door18Script").base<SymbolButtonsLock>();
    // Here the state number is a field, so each instance can be given its own. currSymbStateAr is
    // not entered for the base or for either lock, because startLock rebuilds it: all zeros when
    // shut, the pattern when opened.
    r.component<DoorPortalScript>("DoorPortalScript")
        .base<SymbolButtonsLock>()
        .field("portalDoorStateInd", &DoorPortalScript::portalDoorStateInd)
        .field("actionInd", &DoorPortalScript::actionInd)
        .field("doorsGO", &DoorPortalScript::doorsGO)
        .field("glazGO", &DoorPortalScript::glazGO);
}

}  // namespace gh
