// The monologue strip and the spirit's dialogue panel in the play scene's interface, and
// every row of their tables against the panels in every language.

#include "engine/core/Log.h"
#include "flow/FlowFixture.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HintDataNew.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/MonologPanelScript.h"
#include "game/ui/SpiritDialogPanelScript.h"
#include "game/ui/TextDataSO.h"
#include "game/ui/showHintPanelScript.h"

namespace story {

// Takes both panels from the one InGameUiManager that the template creates; the tests ask for
// lines and dialogues through that manager and then read the panels' own fields.
class StoryPanels : public flow::FlowWorld {
  protected:
    void SetUp() override {
        FlowWorld::SetUp();
        ASSERT_NE(eng::instantiate(eng::TemplateRef{"UI/InGameUi"}), nullptr);
        ui = gh::InGameUiManager::Instance.get();
        ASSERT_NE(ui, nullptr);
        mono = ui->monologPanel();
        spirit = ui->spiritDialogPanel();
        ASSERT_NE(mono, nullptr);
        ASSERT_NE(spirit, nullptr);
        // Lines are dropped while the controls are hidden, so they are shown here before a test
        // asks for one.
        ui->showGameControl();
        frames(1);
    }
    std::string shownLine() const { return mono->msgText->getText(); }
    std::string row(const gh::TextDataSO* t, int r) const {
        return t->text(r, settings().getCurrLang());
    }
    // Counts the live sounds by name: index 130 looks for S130. Empty entries are passed over, and
    // without a sound manager the count is 0.
    int sounds(int index) const {
        int n = 0;
        if (auto* sm = gh::SoundManager::Instance())
            for (const auto& s : sm->liveSounds()) n += s && s->Name == "S" + std::to_string(index);
        return n;
    }
    static bool active(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }

    gh::InGameUiManager* ui = nullptr;
    gh::MonologPanelScript* mono = nullptr;
    gh::SpiritDialogPanelScript* spirit = nullptr;
};

// The checks fall at about 9.8, 10.1 and 10.6 seconds. inHideMonoLogCoroutine stays true while the
// line waits out its time and drops when hiding starts; inShowMonolog stays true until the fade
// has ended. Sound 130 goes with showing and 131 with hiding.
TEST_F(StoryPanels, ALineShowsForTenSecondsThenThePanelIsFree) {
    ui->showMonologMsg(5);
    EXPECT_TRUE(mono->inShowMonolog);
    EXPECT_EQ(shownLine(), row(mono->table(), 5));
    EXPECT_FALSE(shownLine().empty());
    EXPECT_EQ(sounds(130), 1);
    seconds(9.8);
    EXPECT_TRUE(mono->inHideMonoLogCoroutine);
    seconds(0.3);
    EXPECT_FALSE(mono->inHideMonoLogCoroutine) << "ten seconds up: it hides";
    EXPECT_EQ(sounds(131), 1);
    seconds(0.5);
    EXPECT_FALSE(mono->inShowMonolog) << "the end of the fade frees the panel";
    EXPECT_EQ(mono->hideCounter, 1);
}

TEST_F(StoryPanels, RequestsInOneFrameAndWhileALineShows) {
    eng::log::Capture log;
    // The capture has to exist before the requests, as the refusal of the second one is found in
    // the log.
    ui->showMonologMsg(3);
    ui->showMonologMsg(4);  // same frame
    EXPECT_EQ(log.count("SECOND monolog !!!!!!!!"), 1u);
    EXPECT_EQ(mono->currMessageInd, 3);
    EXPECT_FALSE(mono->showAfterEnd);

    // A frame passes between requests, or the next one would be refused as a second in the same
    // frame.
    frames(1);
    ui->showMonologMsg(3);  // the line on screen again: nothing
    EXPECT_TRUE(mono->inHideMonoLogCoroutine);
    EXPECT_FALSE(mono->showAfterEnd);

    frames(1);
    ui->showMonologMsg(7);  // another line: the shown one goes at once, 7 waits
    EXPECT_FALSE(mono->inHideMonoLogCoroutine);
    EXPECT_EQ(sounds(131), 1);
    frames(1);
    ui->showMonologMsg(8);  // replaces 7
    EXPECT_EQ(mono->messageIndAfterEnd, 8);
    seconds(0.5);
    EXPECT_EQ(mono->currMessageInd, 8) << "only the last waiting line follows";
    EXPECT_EQ(shownLine(), row(mono->table(), 8));
    EXPECT_EQ(mono->showCounter, 2);
}

TEST_F(StoryPanels, LinesAreDroppedWhileTheControlsAreHiddenAndAShownOneGoes) {
    ui->showMonologMsg(12);
    frames(1);
    ui->hideGameControl();
    EXPECT_FALSE(mono->inHideMonoLogCoroutine) << "hiding the controls hides the line";
    seconds(0.5);
    ui->showMonologMsg(13);
    frames(1);
    EXPECT_FALSE(mono->inShowMonolog);
    EXPECT_EQ(mono->currMessageInd, 12);
}

// A $ ends a page and an & becomes a line break and a tab. Two $ in a row leave an empty page
// between them, and an empty text still gives one page.
TEST_F(StoryPanels, PagesSplitAtDollarsAndAmpersandsIndent) {
    struct Case {
        const char* text;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {"one page", {"one page"}},
        {"a$$b", {"a", "", "b"}},
        {"first&second$third", {"first\n\tsecond", "third"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gh::SpiritDialogPanelScript::pagesOf(c.text), c.pages) << c.text;
}

// The pages shown are 0, 1, 2, 1, 2 and then the close. pressedNextCloze() does both jobs: it
// turns the page until the last one, and there it closes and hands the dialogue's number, 22, to
// the callback.
TEST_F(StoryPanels, TheDialogueTurnsItsPagesAndCallsTheOpenerBackOnce) {
    std::vector<int> closed;
    ui->showSpiritDialogPanel(
        22, [&](int r) { closed.push_back(r); }, false);
    EXPECT_FALSE(ui->isInGameControl) << "the controls are hidden while a spirit speaks";
    ASSERT_EQ(spirit->msgCount, 3);
    const auto pages = gh::SpiritDialogPanelScript::pagesOf(row(spirit->table(), 22));
    EXPECT_EQ(spirit->msgText->getText(), pages[0]);
    EXPECT_FALSE(active(spirit->btnPrevGO));
    EXPECT_TRUE(active(spirit->nextImGO));
    EXPECT_FALSE(active(spirit->clozeImGo));
    EXPECT_EQ(sounds(171), 1);

    spirit->pressedNextCloze();
    EXPECT_TRUE(active(spirit->btnPrevGO) && active(spirit->prevImGo));
    EXPECT_TRUE(active(spirit->nextImGO)) << "three pages at page 1: both ways open";
    spirit->pressedNextCloze();
    EXPECT_EQ(spirit->msgText->getText(), pages[2]);
    EXPECT_FALSE(active(spirit->nextImGO));
    EXPECT_TRUE(active(spirit->clozeImGo));
    spirit->pressedPrev();
    EXPECT_EQ(spirit->msgText->getText(), pages[1]);
    spirit->pressedNextCloze();
    EXPECT_TRUE(closed.empty());
    // No frame runs between the two taps, so the callback comes at the first and the second adds
    // no other 22.
    spirit->pressedNextCloze();
    spirit->pressedNextCloze();  // a second tap while it fades
    EXPECT_EQ(closed, std::vector<int>{22});
    EXPECT_FALSE(ui->isInGameControl) << "the opener, not the panel, gives the controls back";
}

TEST_F(StoryPanels, AOnePageDialogueShowsTheCloseButtonAtOnce) {
    ui->showSpiritDialogPanel(
        17, [](int) {}, false);
    ASSERT_EQ(spirit->msgCount, 1);
    EXPECT_FALSE(active(spirit->btnPrevGO));
    EXPECT_FALSE(active(spirit->nextImGO));
    EXPECT_TRUE(active(spirit->clozeImGo));
}

// Every glyph inside the text's own rect, with the text as the panel puts it there.
void expectFits(eng::Text& t, const std::string& text, const std::string& what) {
    t.setText(text);
    const eng::Rect r = t.gameObject().getComponent<eng::RectTransform>()->rect();
    // Serif capitals such as "J" reach a little left of the pen; the frame's margin takes it.
    constexpr float slack = 4.0f;
    // Glyphs and rect are compared in the same coordinates. With a left edge of -300, a glyph
    // starting at -303 passes and one at -305 fails. The first glyph outside ends the check, so a
    // text gives one failure at most.
    for (const eng::Rect& g : t.glyphRects())
        if (g.min.x < r.min.x - slack || g.max.x > r.max.x + slack || g.min.y < r.min.y - slack ||
            g.max.y > r.max.y + slack) {
            ADD_FAILURE() << what << " runs out of its panel: \"" << text << "\" glyph " << g.min.x
                          << "," << g.min.y << " " << g.max.x << "," << g.max.y << " rect "
                          << r.min.x << "," << r.min.y << " " << r.max.x << "," << r.max.y;
            return;
        }
}

TEST_F(StoryPanels, EveryRowOfBothTablesFitsItsPanelInEveryLanguage) {
    const gh::TextDataSO& monologs = *mono->table();
    const gh::TextDataSO& spirits = *spirit->table();
    // Rows are read from 1, so lines up to 89 need 90 rows and 22 dialogues need 23.
    ASSERT_GE(monologs.textCount(), 90) << "the house asks for lines up to 89";
    ASSERT_GE(spirits.textCount(), 23) << "the house has 22 dialogues";
    // The loop runs no frames, so the two rects are laid out here before anything is measured
    // against them.
    mono->msgText->gameObject().getComponent<eng::RectTransform>()->layout();
    spirit->msgText->gameObject().getComponent<eng::RectTransform>()->layout();
    int measured = 0;
    for (int lang = 0; lang < gh::TextDataSO::langCount; ++lang) {
        const std::string in = std::string(" in ") + gh::TextDataSO::langFileNames()[lang];
        for (int r = 1; r <= 89; ++r) {
            const std::string s = monologs.text(r, lang);
            EXPECT_FALSE(s.empty()) << "monologue " << r << in;
            // Unlike a dialogue, a line is shown as it stands in the table, so a page or indent
            // mark would appear on screen.
            EXPECT_EQ(s.find_first_of("$&"), std::string::npos) << "monologue " << r << in;
            expectFits(*mono->msgText, s, "monologue " + std::to_string(r) + in);
            ++measured;
        }
        for (int r = 1; r <= 22; ++r) {
            const std::string s = spirits.text(r, lang);
            EXPECT_FALSE(s.empty()) << "dialogue " << r << in;
            const auto pages = gh::SpiritDialogPanelScript::pagesOf(s);
            EXPECT_EQ(pages.size(), gh::SpiritDialogPanelScript::pagesOf(spirits.text(r, 1)).size())
                << "dialogue " << r << in << " has the pages of the English one";
            for (std::size_t p = 0; p < pages.size(); ++p) {
                EXPECT_FALSE(pages[p].empty()) << "dialogue " << r << " page " << p << in;
                expectFits(*spirit->msgText, pages[p],
                           "dialogue " + std::to_string(r) + " page " + std::to_string(p) + in);
                ++measured;
            }
        }
    }
    // Seven languages with one page per dialogue give 7 * 111 = 777. Dialogue 22 alone has three
    // pages, so the real count must be higher.
    EXPECT_GT(measured, 7 * (89 + 22));
}

TEST_F(StoryPanels, EveryHintTextFitsTheHintPanelInEveryLanguage) {
    eng::Text* text = ui->hintPanel()->textHint.get();
    ASSERT_NE(text, nullptr);
    // Goes from the text up to the root, laying out each rect on the way; a parent without a
    // RectTransform is passed over.
    for (eng::Transform* a = &text->transform(); a; a = a->parent())
        if (auto* rt = a->gameObject().getComponent<eng::RectTransform>()) rt->layout();
    int measured = 0;
    for (const char* space : {"space0scene2", "space1scene3"}) {
        std::string error;
        const auto d = gh::HintDataNew::load(space, error);
        ASSERT_NE(d, nullptr) << error;
        for (const auto& action : d->hintDataList)
            for (const auto& f : action.hintItemData) {
                // An index of 0 means the frame has no text.
                if (f.textInd == 0) continue;
                for (int lang = 0; lang < gh::TextDataSO::langCount; ++lang) {
                    const std::string s = gh::TextDataSO::ui()->text(f.textInd, lang);
                    EXPECT_FALSE(s.empty()) << "hint text " << f.textInd;
                    expectFits(*text, s, "hint text " + std::to_string(f.textInd));
                    ++measured;
                }
            }
    }
    // Guards against passing with nothing measured, as when the text indices are all 0.
    EXPECT_GT(measured, 0);
}

}  // namespace story
