/*
 * Cycles the 3D render scale through a fixed list, with the preferences as the only place the
 * choice is kept. A press reads the stored value, writes its successor, hands that to the renderer
 * and refreshes the labels. show() reads the preference again, so the write has to come before it.
 */
#include "game/menus/RenderScaleSetting.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

namespace gh {

namespace {
// The order is the press order: 100, 75, 50, auto, then 100 again. saved() also uses the list to
// reject other values.
constexpr std::array<int, 4> kChoices = {100, 75, 50, RenderScaleSetting::kAuto};
// Frames on a phone are held to 60 per second; the dynamic resolution goes no lower than half.
constexpr float kBudgetMs = 16.7f;
constexpr float kLowestScale = 0.5f;
}  // namespace

int RenderScaleSetting::saved() {
    const int v = eng::Prefs::instance().getInt(key, 100);
    // A stored 60 comes back as 100, so the search in pressed() always finds an entry and it + 1
    // stays valid.
    return std::find(kChoices.begin(), kChoices.end(), v) != kChoices.end() ? v : 100;
}

void RenderScaleSetting::apply(int choice) {
    eng::RenderSystem* rs = eng::RenderSystem::current();
    if (!rs) return;
    if (choice == kAuto) {
        // From full resolution down, as far as the frame time asks.
        rs->setRenderScale(1.0f);
        rs->setDynamicResolution(true, kBudgetMs, kLowestScale);
        return;
    }
    // Dynamic resolution goes off before the fixed scale is set; a choice of 75 becomes 0.75.
    rs->setDynamicResolution(false);
    rs->setRenderScale(static_cast<float>(choice) / 100.0f);
}

void RenderScaleSetting::start() {
    show();
}

void RenderScaleSetting::pressed() {
    const auto it = std::find(kChoices.begin(), kChoices.end(), saved());
    const int next = (it + 1 == kChoices.end()) ? kChoices.front() : *(it + 1);
    eng::Prefs::instance().setInt(key, next);
    apply(next);
    show();
}

void RenderScaleSetting::show() {
    const int v = saved();
    if (eng::GameObject* go = percentTextGO.get()) {
        go->setActive(v != kAuto);
        if (auto* t = go->getComponent<eng::Text>()) t->setText(std::to_string(v) + " %");
    }
    if (eng::GameObject* go = autoTextGO.get()) go->setActive(v == kAuto);
}

}  // namespace gh
