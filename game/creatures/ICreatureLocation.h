#pragma once

namespace gh {

// What the creatures tell the house's location script. It attaches itself through
// Seam<ICreatureLocation>; until it does, each call is one debug line.
class ICreatureLocation {
  public:
    static constexpr const char* seamName = "house location script";
    virtual ~ICreatureLocation() = default;
    virtual void killedDementorFroze() = 0;
    virtual void killdementorBezlikBel() = 0;
    // The faceless figures of the portal: the portal check and the two looping sounds of the
    // figures holding a crystal (right and wrong ones), counted by the script.
    virtual void checkPortalState() = 0;
    virtual void playSoundBezlikKristActive() = 0;
    virtual void playSoundBezlikKristNotActive() = 0;
    virtual void stopSoundBezlikKristActive() = 0;
    virtual void stopSoundBezlikKristNotActive() = 0;
};

}  // namespace gh
