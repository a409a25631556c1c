#pragma once

#include <functional>

namespace gh {

// The refill mini-game of the get-energy menu as the energy-over panel asks for it; the menu
// attaches itself through Seam<IGetEnergyMiniGame>. Until it exists the panel's mini-game
// button is shown disabled.
class IGetEnergyMiniGame {
  public:
    static constexpr const char* seamName = "get-energy mini-game";
    virtual ~IGetEnergyMiniGame() = default;
    // `onComplete` runs once, only when the player has solved the mini-game.
    virtual void ShowGetEnergyMiniGame(std::function<void()> onComplete) = 0;
};

}  // namespace gh
