#pragma once

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Ref.h"
#include "engine/time/Sequence.h"
#include "game/core/IMainLocationScript.h"
#include "game/creatures/ICreatureLocation.h"
#include "game/locations/LocationScriptBasic.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
class Transform;
}  // namespace eng

namespace gh {

class IStartGuideUi;

// The scripted logic of the house: its start-up, its reactions to state changes, the
// tutorial counter of the first minutes and the guide hands that follow it. Presses reach
// it through the operations bound to the touch targets, not through their names.
class LocationScript1 : public LocationScriptBasic,
                        public IMainLocationScript,
                        public ICreatureLocation {
  public:
    static inline eng::Ref<LocationScript1> Instance;

    // Hero and places
    eng::Ref<eng::GameObject> heroGO, startSpawnPointGO, cameraK1SpawnPointGO,
        zaKartinoySpawnPointGO, sundukSpawnPointGO;
    // Where the camera turns when the hero is attacked (lockAtPointRicar3GO is not used)
    eng::Ref<eng::GameObject> lockAtPointRicar1GO, lockAtPointRicar2GO, lockAtPointRicar3GO,
        lockAtPointDementor0GO, lockAtPointPaukGO, lockAtPointDementorKeyProhod2GO,
        lockAtPointDementorDevkaFinalGO;
    // Knights, skeleton, flamethrowers, the atronah, Kolya
    eng::Ref<eng::GameObject> ricar1Go, ricar2_K23GO, skelet_K23GO, loopSoundSkeletK23GO;
    eng::Ref<eng::GameObject> ognemetTriRichagaGO, ognemetKillEnemyGO, atronahGO;
    eng::Ref<eng::GameObject> kolya_k22GO;
    // Dementors
    eng::Ref<eng::GameObject> DementorK26GO, Dementor0GO, DementorKeyProhod2GO,
        DementorDevkaFinalGO;
    eng::Ref<eng::Animator> dementorAnimator0, fakeShkafZone0DoorAnimator,
        DementorKeyProhod2Animator0, DementorDevkaFinalAnimator;
    eng::TemplateRef vzrivHeartPrefab;
    eng::Ref<eng::GameObject> paukGo, batGo;
    // Faceless ones
    eng::Ref<eng::Animator> bezlik1Aimator, bezlik2Aimator, bezlik3Aimator, bezlik4Aimator;
    eng::Ref<eng::GameObject> loopSoundbezlikKristStoitNotActive, loopSoundbezlikKristStoitActive;
    int bezlikStoitKristNotActiveCounter = 0;
    int bezlikStoitKristActiveCounter = 0;
    eng::Ref<eng::GameObject> BezlikBelGO, dementorBezlikBelGO, dementorBezlikBelLedGO;
    eng::Ref<eng::Animator> BezlikBelAnimator, dementorBezlikBelLedAnimator;
    // Random ambience
    float possibleSound = 0.6f;
    std::vector<int> ricSoundsInds, gromSoundsInds, scarySoundsInds, scripSoundsInds;
    // Dialogues
    std::vector<int> devkaActionID;
    eng::Ref<eng::GameObject> finalDevkaTalkPointGO, finalWakeUpPointGO;
    eng::Ref<eng::Animator> devka1Animator;
    // Start guide
    eng::Ref<eng::GameObject> startGuideWallGO, arrowHintStartDoorInGO;
    // Zone-0 portals
    std::vector<eng::Ref<eng::GameObject>> jumpZone0Points;
    std::vector<int> jumpZone0Inds{0, 5, 8, 8, 1, 1, 10, 10, 2, 2, 6};
    int fromPortalInd = 6;
    // Press locks: taken while a mechanism moves, given back by its timed sequence.
    bool mayPressStrelka1_k26 = true, mayPressStrelka2_k26 = true, mayPressTriRichaga = true,
         mayRotateObelisk = true, mayPressKruglLestRichag = true, mayPressHeratDementor2_k22 = true,
         mayPressSmivUnitaza = true;
    bool mayPressRichagArka2 = true;  // arch 2's lever, while its slab slides

    void myAwake() override;
    void myStart() override;
    void myOnEnable() override;
    void myOnDisable() override;
    void objectPressed(const std::string& pressedObjName) override;
    void gameStateChanged(const std::string& name, bool isHeroMadeEvent) override;
    bool wantsFrameCalls() const override { return false; }

    // Start guide: the movement part starts after the first dialogue; the wall keeps the
    // hero in until it is done, then the arrow shows the door.
    void startMoveGuide();
    void onStartGuideComplete();

    // Inventory-panel and hand events, while the tutorial points at the blue crystal.
    void onItemTakenToHand();
    void onICellPanelOpened();
    void onCellPanelClozed();

    // The girl's dialogues: `spiritPressed` opens dialogue n while its state is 2 (available);
    // closing it hands the controls back and, for the one-time story dialogues, marks it told.
    void spiritPressed(int spiritInd) override;
    void clozeSpiritDialog(int spiritInd);

    // What the hero and its trigger volumes ask of the house.
    eng::Transform* startSpawnPoint() override;
    eng::Transform* cameraK1SpawnPoint() override;
    eng::Transform* zaKartinoySpawnPoint() override;
    eng::Transform* sundukSpawnPoint() override;
    eng::Transform* finalWakeUpPoint() override;
    void completeOgnemet_K7() override;
    void checkAllBezlikNearPortalOnTouchNriggerHero() override;
    void onHeroTrigLastDialogDevka() override;
    void afterheroKilledOnKolya() override;
    void enteRricar1Trigger() override;
    void enteRricar2Trigger() override;
    void exitRicar1Trigger() override;
    void exitRicar2Trigger() override;
    void enterBatTrigger() override;
    void enterSoundRik() override;
    void enterSoundGrom() override;
    void heroTouchZone0Portal(int index) override;

    // The three places (172: 1 the house, 2 behind the picture, 3 the chest) and the jumps
    // between them and across zone 0.
    void jumpPortalKartina_K16() override;
    void jumpFromPortalKartinaToLocation1() override;
    void jumpFromSundukToLocation1() override;
    void heroTouchPortal(eng::Collider& touchCollider) override;
    void jumpToSunduk();
    void jumpOnLestnicaZone1(eng::GameObject* targetToJump);
    void disablePortalZoneMainPeshera();
    // Arch 2 of K16: its lever opens the slab and shuts it again (101 and 100 move together).
    void pressedRichagArka2_K16();

    // Mechanisms and story steps that come with the house's later content: each logs one
    // line until then.
    void freeBezlikComplete2();
    void freeBezlikComplete3();
    void freeBezlikComplete4();
    void monetsToSkelet();
    void odelyMeshokOnRicar1();
    void startSpiderFleesAndKolonkaStops();

    // What the creatures tell the house (LocationScript1Creatures.cpp).
    void killedDementorFroze() override;
    void killdementorBezlikBel() override;
    void checkPortalState() override;
    void playSoundBezlikKristActive() override;
    void playSoundBezlikKristNotActive() override;
    void stopSoundBezlikKristActive() override;
    void stopSoundBezlikKristNotActive() override;
    // The house's mechanical puzzles (LocationScript1East.cpp).
    void TriRichaga_Richag1_Pressed();
    void TriRichaga_Richag2_Pressed();
    void TriRichaga_Richag3_Pressed();
    void pressedObelisk1();
    void pressedObelisk2();
    void pressedObelisk3();
    void pressedObelisk4();
    void richagKruglLestPrecced();
    void heroKilledOnKolya();
    void pressedClockVerh_K23();
    void pressedStrelka1_k26();
    void pressedStrelka2_k26();
    void pressed_DoorKletka_K29();
    // Zone 0: the crystal slot, the freezing-ball slot, the mask and the fake wardrobe.
    void pressedKristalSlotZone0();
    void pressedMagiyaSlot();
    void pressedMaskaZone0();
    void pressedFakeShkafZone0();
    // The two crystal slots of room 16 that open the passage behind the picture.
    void kristalK161Pressed();
    void kristalK162Pressed();
    // Room 23's knight, skeleton and chest lid, the hall's knight, and the finale's white
    // faceless one (LocationScript1Finale.cpp).
    void pressedCallRicar1();
    void magnit_K23_pressed();
    void pressedSkelet_K23();
    void pressedKrishakaSunduk_K23();
    void pressBezlikBel();
    // Zone 1's magic slots and the crystal slots of K26 and zone 1 (LocationScript1East2.cpp).
    void pressedMagiyaMouseSlot();
    void pressedMagiyaMaskaSlot();
    void pressedMagiyaMantiyaSlot();
    void kristalK261Pressed();
    void kristalK262Pressed();
    void pressedKristalSlotZone1();
    // The K11 cage, its faceless one, and the fires that burn the dementors' hearts
    // (LocationScript1West2.cpp).
    void pressedDoorKletka_K11();
    void freeBezlikComplete1();
    void destroyHeartInFire(eng::GameObject* ogonTransform);
    void pressedHeratDementor2_k22();
    // The guarded hearts of K26 and the guarded key of passage 2 (LocationScript1Guarded.cpp).
    void pressedHeartDementor5_k26();
    void pressedHeartDementor6_k26();
    void pressedKeyProhod2Zone1();

  private:
    eng::Sequence afterFirstDialog();
    eng::Sequence fakeShkafAttack();
    eng::Sequence lastDialogOpens();
    eng::Sequence finalDementorComes();
    eng::Sequence bezlikBelLeaves();
    bool bezlikBelReleasing = false;
    eng::Sequence kolyaStrikes();
    void pressHeartK26(int heartState, int item, int slot, int crystal, int hintId);
    eng::Sequence hideDementorK26Later();
    eng::Sequence keyProhod2DementorStrikes();
    // A crystal slot's press: place the crystal in the hand, take the crystal back, or swap.
    enum class SlotPress { nothing, placed, swapped, taken };
    SlotPress crystalSlotPress(int slot);
    void kartinaPassageTest();
    int devkaState(int spiritInd) const;
    void react(int index, int value);
    void reactEast2(int index, int value);
    void reactSights(int index, int value);
    void catchUpSights();
    void reactSkala(int value, int monologOnBack);
    void restoreFinalScene();
    void bringOldSaveUpToDate();
    void restoreSpider();
    // Sets `index` to `to` only when it holds `from`.
    void step(int index, int from, int to);
    void monolog(int n);
    void sound(int n);
    IStartGuideUi& guide();
    void onEvent(const std::string& name, bool isHeroMadeEvent);
    static void show(const eng::Ref<eng::GameObject>& go, bool on);
    static void intPar(const eng::Ref<eng::Animator>& a, int v);
    static void intPar(const eng::Ref<eng::GameObject>& go, int v);
    static void comesLater(const char* op);
    eng::Sequence monologLater(float delay, int n);
    static bool heroJump(eng::Transform* to, const char* what);
    void hint(int actionInd);
    void pressTriRichaga(int index);
    void evaluateTriRichaga();
    void closeDoorUnderLevers();
    void rotateObelisk(int index);
    void pressStrelka(int index, bool& mayPress);
    eng::Sequence staircaseTurnsBack();
};

}  // namespace gh
