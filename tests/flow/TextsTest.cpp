// The text tables, and every label of the interface against its frame in every language.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/content/ContentPaths.h"
#include "engine/content/SceneManager.h"
#include "flow/FlowFixture.h"
#include "game/ui/TextChangeLanguageListener.h"
#include "game/ui/TextDataSO.h"

namespace flow {

namespace fs = std::filesystem;

TEST(TextTable, LineKOfEveryFileIsRowK) {
    // The text in first goes to language 0 and other to the remaining six. The probed row must
    // then give want0 in language 0 and want1 in language 6. rows counts the unused row 0 too, so
    // three lines make 4, and it follows language 0 even when the other files are longer.
    struct Case {
        const char* name;
        std::string first, other;
        int rows;
        int row;
        std::string want0, want1;
    };
    std::string many;
    // Long enough to run past row 200, the last one, which must take in everything from l200 to
    // l205 with the line breaks kept.
    for (int i = 1; i <= 205; ++i) many += "l" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"plain", "a\nb\nc", "A\nB\nC", 4, 2, "b", "B"},
        {"windows line ends", "a\r\nb", "A\r\nB", 3, 1, "a", "A"},
        {"a shorter file leaves its rows empty", "a\nb\nc", "A", 4, 3, "c", ""},
        {"a longer file's extra lines are unused", "a", "A\nB\nC", 2, 1, "a", "A"},
        {"row 200 keeps the rest of a long file", many, many, 201, 200,
         "l200\nl201\nl202\nl203\nl204\nl205\n", "l200\nl201\nl202\nl203\nl204\nl205\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::string, gh::TextDataSO::langCount> texts;
        texts.fill(c.other);
        texts[0] = c.first;
        const auto t = gh::TextDataSO::fromTexts(texts);
        EXPECT_EQ(t.textCount(), c.rows);
        EXPECT_EQ(t.text(c.row, 0), c.want0);
        EXPECT_EQ(t.text(c.row, 6), c.want1);
        EXPECT_EQ(t.text(0, 0), "") << "row 0 is never a text";
        // One past the last row and one past the last language both give an empty text instead of
        // reading outside the table.
        EXPECT_EQ(t.text(c.rows, 0), "");
        EXPECT_EQ(t.text(1, 7), "");
    }
}

// Rows the code asks for, and rows the content names.
std::set<int> rowsInUse() {
    // Rows named in code cannot be found by searching the content, so they are listed by hand. A
    // new row used from code has to be added here to be checked.
    std::set<int> rows{44, 59, 100, 125, 135};
    // Captures the digits after a textInd key, with any spacing around the colon.
    const std::regex ind("\"textInd\"\\s*:\\s*(\\d+)");
    for (const auto& e : fs::recursive_directory_iterator(eng::ContentPaths::content())) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        // The whole file is read as one string, so a key and its number are found even when a line
        // break stands between them.
        const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(s.begin(), s.end(), ind), end; it != end; ++it)
            rows.insert(std::stoi((*it)[1]));
    }
    return rows;
}

TEST(TextTable, EveryRowInUseIsWrittenInAllSevenLanguages) {
    std::string error;
    const auto t = gh::TextDataSO::load("texts", error);
    // Asserted, because everything below dereferences the table.
    ASSERT_TRUE(t) << error;
    for (int row : rowsInUse())
        for (int lang = 0; lang < gh::TextDataSO::langCount; ++lang)
            EXPECT_FALSE(t->text(row, lang).empty())
                << "row " << row << " in " << gh::TextDataSO::langFileNames()[lang];
    // The gift's amount is put in at run time; a translation without the placeholder would lose it
    // without any error.
    for (int lang = 0; lang < gh::TextDataSO::langCount; ++lang)
        EXPECT_NE(t->text(125, lang).find("{0}"), std::string::npos)
            << "the compensation message names its gift";
}

class Labels : public FlowWorld {};

// Every glyph of every text inside the text's own rect.
void expectAllFit(eng::GameObject* root, int lang, std::set<std::string>& seen) {
    // The true asks for inactive objects as well, so closed tabs and hidden panels are measured.
    for (eng::Text* t : root->getComponentsInChildren<eng::Text>(true)) {
        if (t->getText().empty()) continue;
        // Hidden parts wait for their layout until shown; measure them as they will be shown.
        std::vector<eng::RectTransform*> chain;
        // Collected from the text up to the root, then laid out in reverse: a child's rect depends
        // on its parent's, so the outermost must be settled first.
        for (eng::Transform* a = &t->transform(); a; a = a->parent())
            if (auto* rt = a->gameObject().getComponent<eng::RectTransform>()) chain.push_back(rt);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->layout();
        const eng::Rect r = t->gameObject().getComponent<eng::RectTransform>()->rect();
        // Glyph edges may pass the frame by up to one unit on each side before it counts as
        // running out.
        constexpr float slack = 1.0f;
        for (const eng::Rect& g : t->glyphRects()) {
            const bool inside = g.min.x >= r.min.x - slack && g.max.x <= r.max.x + slack &&
                                g.min.y >= r.min.y - slack && g.max.y <= r.max.y + slack;
            if (!inside) {
                ADD_FAILURE() << "\"" << t->getText() << "\" runs out of " << t->gameObject().name
                              << " in " << gh::TextDataSO::langFileNames()[lang];
                // One glyph outside is enough; stopping here gives one failure per text instead of
                // one per letter.
                break;
            }
        }
        // Noted for every text that was not empty, whether it fits or not, so the caller can tell
        // that real labels were measured.
        seen.insert(t->gameObject().name);
    }
}

TEST_F(Labels, EveryLabelFitsItsFrameInEveryLanguage) {
    ASSERT_NE(eng::SceneManager::instance().loadNow("sceneMain"), nullptr);
    // Gathers menus made from templates, the in-game interface, the canvas already in the loaded
    // scene and the managers' own texts, so that one loop covers them all.
    std::vector<eng::GameObject*> roots;
    for (const char* t : {"UI/MenuConfig", "UI/MenuInfo", "UI/PanelRate", "UI/PanelCongratulate",
                          "UI/AreYouSureGoToMenu", "UI/MenuMsg"})
        roots.push_back(eng::instantiate(eng::TemplateRef{t}, &general->transform()));
    roots.push_back(eng::instantiate(eng::TemplateRef{"UI/InGameUi"}));
    roots.push_back(eng::GameObject::find("MenuCanvas"));
    roots.push_back(managers);
    for (auto* r : roots) ASSERT_NE(r, nullptr);
    frames(1);
    std::set<std::string> seen;
    int listeners = 0;
    for (int lang = 0; lang < gh::TextDataSO::langCount; ++lang) {
        settings().setLang(lang);
        for (auto* r : roots) {
            // Hidden parts (other tabs, the lit stars) are measured too.
            for (auto* l : r->getComponentsInChildren<gh::TextChangeLanguageListener>(true)) {
                // Called by hand so that hidden listeners too carry the new language before they
                // are measured.
                l->setText();
                ++listeners;
            }
            expectAllFit(r, lang, seen);
        }
    }
    // The count adds up over all seven languages, so more than 280 means over 40 listeners in each
    // on average. Together with the names below it keeps the test from passing on empty roots.
    EXPECT_GT(listeners, 7 * 40);
    EXPECT_TRUE(seen.count("Label") && seen.count("About") && seen.count("Text"));
}

}  // namespace flow
