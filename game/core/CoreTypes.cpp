/*
 * Describes the core data and components to the content layer, and supplies the loader that turns
 * a JSON catalogue into a list of game states. The loader reports failure by throwing, so a
 * catalogue with errors is refused whole.
 */
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/core/DoNotDestroyOnLoad2.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"

namespace gh {

namespace {
std::shared_ptr<GameStatesSpase> loadCatalogue(const std::filesystem::path& file,
                                               const std::string& path) {
    auto doc = eng::Resources::load<eng::JsonAsset>(path);
    if (!doc) throw std::runtime_error("cannot read " + file.string());
    eng::LoadContext ctx(file.string());
    auto cat = std::make_shared<GameStatesSpase>();
    const auto& j = doc->data;
    if (!j.is_object() || !j.contains("states")) {
        throw std::runtime_error(file.string() + ": a state catalogue is {\"states\": [...]}");
    }
    // The order in the file matters: stateIndexOfName() returns a position in this list, so an
    // entry inserted in the middle shifts the index of those after it.
    eng::Codec<std::vector<GameStateItem>>::read(j["states"], cat->states, ctx);
    // Reading gathers its errors in ctx, so they are checked afterwards; the first one becomes the
    // message.
    if (!ctx.ok()) throw std::runtime_error(ctx.errors().front());
    return cat;
}
}  // namespace

void registerCoreTypes() {
    auto& r = eng::TypeRegistry::instance();
    r.structure<GameStateItem>("GameStateItem")
        .field("stateName", &GameStateItem::stateName)
        .field("stateValue", &GameStateItem::stateValue);
    eng::Resources::registerLoader<GameStatesSpase>({".json"}, loadCatalogue);

    r.component<EventManager>("EventManager");
    r.component<GameStates>("GameStates")
        .field("gameStateSpasesData", &GameStates::gameStateSpasesData);
    r.component<GameSettings>("GameSettings");
    r.component<DoNotDestroyOnLoad2>("DoNotDestroyOnLoad2");
}

}  // namespace gh
