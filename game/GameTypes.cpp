#include "game/GameTypes.h"

#include "game/core/ContentNames.h"

namespace gh {

void registerGameTypes() {
    // The game's layers are named in content/layers.json, read with the engine's types.
    // One call per subsystem; a subsystem's types may name those of the ones before it.
    registerCoreTypes();
    registerSettingsTypes();
    registerSoundTypes();
    registerInventoryTypes();
    registerLocationsTypes();
    registerInteractionTypes();
    registerPropsTypes();
    registerHeroTypes();
    registerInGameUiTypes();
    registerSceneFlowTypes();
    registerMenusTypes();
    registerEnergyTypes();
    registerServicesTypes();
    registerMagicTypes();
    registerPuzzleTypes();
    registerHouseTypes();
    registerStoryUiTypes();
    registerPortalsTypes();
    registerCreaturesTypes();
    ContentNames::install();
}

}  // namespace gh
