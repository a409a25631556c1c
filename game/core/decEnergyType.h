#pragma once

namespace gh {

// The price list of the energy model, by index. The energy model (EnergyManager) owns the
// prices; callers outside it name a price by this type.
enum class decEnergyType : int {
    none = 0,
    freeBezlik = 1,
    killHero = 2,
    useMagicFroze = 3,
    decOnDementorTakePerSecond = 4,
    openLockPrice1 = 5,
    openLockPrice2 = 6,
    openLockPrice3 = 7,
    useMagicMouse = 8,
    useMagicMaska = 9,
    useMagicMantiya = 10,
    damageMnogolik = 11,
    damageDementor = 12,
    damageMouse = 13,
    damageNevidimka = 14,
    damageAtronah = 15,
    damageFire = 16,
    damageKolya = 17,
    damagePauk = 18,
    damageRicar = 19,
    mnogolikZone0 = 20,
};

}  // namespace gh
