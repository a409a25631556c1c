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
};

}  // namespace gh
