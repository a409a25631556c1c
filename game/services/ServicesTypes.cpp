#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/services/LogAnaliticsManager.h"

namespace gh {

void registerServicesTypes() {
    eng::TypeRegistry::instance()
        .component<LogAnaliticsManager>("LogAnaliticsManager")
        .op("LogSimple", &LogAnaliticsManager::LogSimple);
}

}  // namespace gh
