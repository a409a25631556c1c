#include "game/ui/StartGameGuide.h"

#include "engine/core/Log.h"

namespace gh {

void StartGameGuide::show(const eng::Ref<eng::GameObject>& container,
                          const eng::TemplateRef& prefab, eng::Ref<eng::GameObject>& instance) {
    if (!prefab) {
        eng::log::warn("StartGameGuide: a guide has no template");
        return;
    }
    eng::GameObject* c = container.get();
    if (eng::GameObject* made = eng::instantiate(prefab, c ? &c->transform() : &transform()))
        instance = made;
}

void StartGameGuide::hide(eng::Ref<eng::GameObject>& instance) {
    if (eng::GameObject* go = instance.get()) eng::destroy(go);
    instance.reset();
}

}  // namespace gh
