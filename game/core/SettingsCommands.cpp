/*
 * Adds the "lang" console command, which prints the current language or, given a number, sets it
 * first. The change goes through the settings menu when that is open, and otherwise straight to
 * GameSettings.
 */
#include "engine/app/Console.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/menus/MenoConfig.h"
#include "game/ui/GeneralUIManager.h"

namespace gh {

void registerSettingsCommands() {
    eng::Console::instance().add(
        "lang", "lang [N]", [](const eng::Console::Args& a, eng::Console::Io& io) {
            // More than one argument is refused by returning false, before the settings are
            // touched.
            if (a.size() > 1) return false;
            GameSettings* s = GameSettings::Instance.get();
            if (!s) return io.error("no game settings in this scene");
            if (a.size() == 1) {
                int n;
                // Text that is not a number and numbers outside 0 to 6 stop here; "lang 2" passes
                // and selects ger.
                if (!eng::Console::parseInt(a[0], n) || n < 0 || n > 6)
                    return io.error("a language is 0 to 6 (rus eng ger esp ital fra por)");
                // As the settings menu's language buttons do, with the menu's marks if it is open.
                GeneralUIManager* g = GeneralUIManager::Instance.get();
                eng::GameObject* menu = g ? g->menuConfigGO.get() : nullptr;
                MenoConfig* m = menu ? menu->getComponent<MenoConfig>() : nullptr;
                if (m && !m->isClosing())
                    m->btnLangPressed(n);
                else
                    s->setLang(n);
            }
            // Read back from the settings, so it shows what they hold after the change.
            io.print("lang " + std::to_string(s->getCurrLang()));
            return true;
        });
}

}  // namespace gh
