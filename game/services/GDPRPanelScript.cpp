/*
 * Fills the consent panel's labels in the player's language, then reports one yes or no through
 * onDecided and destroys its own object. Opening the privacy link leaves the panel up, so the
 * player can still answer.
 */
#include "game/services/GDPRPanelScript.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

namespace gh {

void GDPRPanelScript::start() {
    static const char* const langs[] = {"rus", "eng", "ger", "esp", "ital", "fra", "por"};
    const GameSettings* gs = GameSettings::Instance.get();
    const int lang = gs ? gs->getCurrLang() : static_cast<int>(GameSettings::languages::eng);
    auto texts = eng::Resources::load<eng::JsonAsset>(textsPath);
    // lang indexes the seven entries of langs, so anything outside 0 to 6 is refused; the labels
    // then keep the text they had.
    if (!texts || lang < 0 || lang > 6 || !texts->data.contains(langs[lang])) return;
    const eng::Json& rows = texts->data[langs[lang]];
    eng::Ref<eng::Text>* labels[] = {&titleText, &bodyText, &yesText, &noText, &linkText};
    // Rows match labels by position: row 0 is the title, row 4 the link. Missing or non-text rows
    // leave their label alone.
    for (std::size_t i = 0; i < std::size(labels) && i < rows.size(); ++i)
        if (eng::Text* t = labels[i]->get(); t && rows[i].is_string())
            t->setText(rows[i].get<std::string>());
}

void GDPRPanelScript::pressedLink() {
    if (!eng::Platform::openURL(privacyUrl)) eng::log::warn("cannot open " + privacyUrl);
}

void GDPRPanelScript::decide(bool yes) {
    // A second press before the object is gone must not report another answer.
    if (decided_) return;
    decided_ = true;
    if (onDecided) onDecided(yes);
    eng::World::current().destroy(&gameObject());
}

}  // namespace gh
