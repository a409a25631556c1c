#pragma once

namespace eng {
class Collider;
class Transform;
}  // namespace eng

namespace gh {

// What the house's hero and its trigger volumes need of the main location script; it
// attaches itself through Seam<IMainLocationScript>. Until it exists the hero takes its spawn
// points from a HeroSpawnPoints on its location object and each call is one debug line.
class IMainLocationScript {
  public:
    static constexpr const char* seamName = "main location script";
    virtual ~IMainLocationScript() = default;

    virtual eng::Transform* startSpawnPoint() = 0;
    virtual eng::Transform* cameraK1SpawnPoint() = 0;
    virtual eng::Transform* zaKartinoySpawnPoint() = 0;
    virtual eng::Transform* sundukSpawnPoint() = 0;
    // Where the hero woke after the finale's dementor, before the final portal.
    virtual eng::Transform* finalWakeUpPoint() = 0;

    // The first spirit dialogue; it gives the energy back and the control to the player.
    virtual void spiritPressed(int spiritInd) = 0;
    virtual void completeOgnemet_K7() = 0;
    virtual void checkAllBezlikNearPortalOnTouchNriggerHero() = 0;
    virtual void onHeroTrigLastDialogDevka() = 0;
    virtual void afterheroKilledOnKolya() = 0;
    virtual void enteRricar1Trigger() = 0;
    virtual void enteRricar2Trigger() = 0;
    virtual void exitRicar1Trigger() = 0;
    virtual void exitRicar2Trigger() = 0;
    virtual void enterBatTrigger() = 0;
    virtual void enterSoundRik() = 0;
    virtual void enterSoundGrom() = 0;
    virtual void heroTouchZone0Portal(int index) = 0;
    // The places of the house: the hero's portal handling reports the named jumps.
    virtual void jumpPortalKartina_K16() = 0;
    virtual void jumpFromPortalKartinaToLocation1() = 0;
    virtual void jumpFromSundukToLocation1() = 0;
    // A pressed portal: handed to the hero as if he had walked into it.
    virtual void heroTouchPortal(eng::Collider& touchCollider) = 0;
};

}  // namespace gh
