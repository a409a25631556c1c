#pragma once

namespace gh {

// Registers every game component, data type and resource loader with the content layer.
void registerGameTypes();
void registerCoreTypes();
void registerSettingsTypes();
void registerSoundTypes();
void registerInventoryTypes();
void registerLocationsTypes();
void registerInteractionTypes();
void registerPropsTypes();
void registerHeroTypes();
void registerInGameUiTypes();
void registerSceneFlowTypes();
void registerMenusTypes();
void registerEnergyTypes();
void registerServicesTypes();
void registerMagicTypes();
void registerPuzzleTypes();
void registerHouseTypes();
void registerStoryUiTypes();
void registerPortalsTypes();
void registerCreaturesTypes();

}  // namespace gh
