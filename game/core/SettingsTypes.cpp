/*
 * Makes the settings component and two enumerations reachable by text name through the type
 * registry. Each enumeration is entered as pairs of name and number, and the component as named
 * member pointers: fields for data, ops for methods. The registration has to run before anything
 * looks these names up.
 */
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"
#include "game/core/decEnergyType.h"

namespace gh {

void registerSettingsTypes() {
    auto& r = eng::TypeRegistry::instance();
    // The numbers are typed by hand beside the names, and nothing at compile time ties them to the
    // enumerators, so a change to MagicType has to be repeated here.
    r.enumeration<GameSettings::MagicType>("GameSettings.MagicType",
                                           {{"reloadForEnergy", 0}, {"reloadForTime", 1}});
    // Mirrors decEnergyType entry by entry, from none at 0 to mnogolikZone0 at 20. A new price
    // needs a line both there and here with the same number; damageAtronah, for example, is 15 in
    // both. The registered name carries an EnergyManager prefix although the C++ type stands
    // directly in the namespace.
    r.enumeration<decEnergyType>("EnergyManager.decEnergyType", {{"none", 0},
                                                                 {"freeBezlik", 1},
                                                                 {"killHero", 2},
                                                                 {"useMagicFroze", 3},
                                                                 {"decOnDementorTakePerSecond", 4},
                                                                 {"openLockPrice1", 5},
                                                                 {"openLockPrice2", 6},
                                                                 {"openLockPrice3", 7},
                                                                 {"useMagicMouse", 8},
                                                                 {"useMagicMaska", 9},
                                                                 {"useMagicMantiya", 10},
                                                                 {"damageMnogolik", 11},
                                                                 {"damageDementor", 12},
                                                                 {"damageMouse", 13},
                                                                 {"damageNevidimka", 14},
                                                                 {"damageAtronah", 15},
                                                                 {"damageFire", 16},
                                                                 {"damageKolya", 17},
                                                                 {"damagePauk", 18},
                                                                 {"damageRicar", 19},
                                                                 {"mnogolikZone0", 20}});
    // The strings are the names seen from outside, the member pointers what they reach. Renaming a
    // C++ member therefore need not change its string, and changing a string breaks whoever uses
    // the old one.
    r.component<GameSettings>("GameSettings")
        .field("currMagicType", &GameSettings::currMagicType)
        .field("isStartNewGame", &GameSettings::isStartNewGame)
        .field("serverDataUrl", &GameSettings::serverDataUrl)
        .op("setLang", &GameSettings::setLang)
        .op("setSensitivityControl", &GameSettings::setSensitivityControl)
        .op("setAlphaHud", &GameSettings::setAlphaHud)
        .op("saveControlPreferences", &GameSettings::saveControlPreferences)
        .op("saveSensitivityControl", &GameSettings::saveSensitivityControl)
        .op("rateWasAskToTrue", &GameSettings::rateWasAskToTrue)
        .op("addCoins", &GameSettings::addCoins)
        .op("decCoins", &GameSettings::decCoins);
}

}  // namespace gh
