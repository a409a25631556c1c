// The general interface: loading screen, message boxes, settings, info and rate menus.

#include "engine/anim/Animator.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "flow/FlowFixture.h"
#include "game/menus/MenoConfig.h"
#include "game/menus/PanelRateScript.h"
#include "game/menus/RenderScaleSetting.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MsgMenu.h"

namespace flow {

// Message boxes and the settings menu are built at run time, so the helpers look them up again on
// each call instead of keeping pointers that a closing menu would leave behind.
class GeneralUi : public FlowWorld {
  protected:
    // Gives null when the child is missing or carries no MsgMenu. Tests that use the result at
    // once first assert the number of live boxes. Index 0 is the older message, and later ones
    // follow it.
    gh::MsgMenu* box(std::size_t i) {
        eng::GameObject* go = child(general->menuMsgCont, i);
        return go ? go->getComponent<gh::MsgMenu>() : nullptr;
    }
    // Read this after showConfigMenu and a few frames. An empty menuConfigGO gives null, which
    // most callers assert against before going on.
    gh::MenoConfig* config() {
        eng::GameObject* go = general->menuConfigGO.get();
        return go ? go->getComponent<gh::MenoConfig>() : nullptr;
    }
    // Looks at the object's own switch, not at its parents, so a part can count as shown inside a
    // hidden panel. An empty reference counts as not shown.
    static bool shown(const eng::Ref<eng::GameObject>& r) { return r.get() && r->activeSelf(); }
};

TEST_F(GeneralUi, TheLoadingScreenAlwaysStartsAtZeroAndShowsTheWholeNumber) {
    EXPECT_EQ(general->loadingState(), "loading hidden");
    general->showLoadScene();
    EXPECT_EQ(general->loadingState(), "loading 0 %");
    general->setLoadingPercent(45);
    // The fill is a full-width bar slid to the left by the share still missing: at 45 percent that
    // is 0.55 of its width, and at 100 percent the offset is 0.
    EXPECT_FLOAT_EQ(general->loadingBarFill->anchoredPosition.x,
                    -0.55f * general->loadingBarFill->sizeDelta.x);
    general->setLoadingPercent(100);
    EXPECT_EQ(general->loadingState(), "loading 100 %");
    EXPECT_FLOAT_EQ(general->loadingBarFill->anchoredPosition.x, 0.0f);
    // The bar stands at 100 here, so this second show proves that showing resets the number and
    // does not carry on from the last load.
    general->showLoadScene();
    EXPECT_EQ(general->loadingState(), "loading 0 %");
    // Completion hides the screen after a delay and leaves the number alone: at 0.5 s it still
    // reads 0 %, and by 0.65 s it is gone.
    general->loadSceneLevelComplete();
    seconds(0.5);
    EXPECT_EQ(general->loadingState(), "loading 0 %");
    seconds(0.15);
    EXPECT_EQ(general->loadingState(), "loading hidden");
}

TEST_F(GeneralUi, ADollarBreaksTheLineAndTwoMessagesStack) {
    general->showMenuMsg("first$second", 0, "", false);
    general->showMenuMsg("another", 0, "", false);
    frames(1);
    ASSERT_EQ(live(general->menuMsgCont), 2u);
    // The dollar sign is a line break in the message source. It must turn into a real newline, and
    // the layout must then make two lines of it.
    EXPECT_EQ(box(0)->textMsg->getText(), "first\nsecond");
    EXPECT_EQ(box(0)->textMsg->lines().size(), 2u);
    EXPECT_FALSE(box(0)->textMsg2->gameObject().activeSelf()) << "every message is of type 0";
    // The top box closes on its own; the one below stays.
    tap(find(&box(1)->gameObject(), "MsgCloseBtn"));
    // A closing box lives on for a moment, so the count is taken only after half a second. What is
    // left at index 0 must be the first message.
    seconds(0.5);
    ASSERT_EQ(live(general->menuMsgCont), 1u);
    EXPECT_EQ(box(0)->textMsg->getText(), "first\nsecond");
}

TEST_F(GeneralUi, ACountedMessageCannotBeClosedForTenSeconds) {
    general->showMenuMsg("wait", 0, "", true);
    frames(1);
    gh::MsgMenu* m = box(0);
    ASSERT_NE(m, nullptr);
    // The first reading comes one frame after the box opens, while it still says 10. The nine
    // one-second steps below add 9 down to 1, which gives the ten entries compared after the loop.
    std::vector<std::string> shownCounts{m->textDecTimeGO->getText()};
    for (int s = 1; s < 10; ++s) {
        seconds(1);
        shownCounts.push_back(m->textDecTimeGO->getText());
        EXPECT_FALSE(shown(m->btnClozeGO)) << s << " s";
        // Called directly, because the button is hidden while the count runs. Each call must be
        // ignored; the live count after the loop shows whether one got through.
        m->pressedClozeBtn();  // the back key tries too
    }
    EXPECT_EQ(shownCounts,
              (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    ASSERT_EQ(live(general->menuMsgCont), 1u) << "still there after every early try";
    // Nine seconds and one frame have passed, so 1.05 s more carries the count just beyond ten.
    // The button then appears, its backing picture goes and the number is cleared.
    seconds(1.05);
    EXPECT_TRUE(shown(m->btnClozeGO));
    EXPECT_FALSE(shown(m->clozeImageFonGO));
    EXPECT_EQ(m->textDecTimeGO->getText(), "");
    // The same call that was ignored nine times now closes the box, which is gone within 0.4 s.
    m->pressedClozeBtn();
    seconds(0.4);
    EXPECT_EQ(live(general->menuMsgCont), 0u);
}

TEST_F(GeneralUi, TheSettingsOpenOnControlsAndSaveTheControlsWhenTheyClose) {
    general->showConfigMenu();
    general->showConfigMenu();  // a second press while open makes no second menu
    frames(2);
    EXPECT_EQ(live(general->menuConFigContainerGO), 1u);
    gh::MenoConfig* m = config();
    ASSERT_NE(m, nullptr);
    // Tab 2 is the controls tab. Its panel is on, the language panel is off, and of the tab's two
    // backgrounds only the active one shows.
    EXPECT_EQ(m->shownTab(), 2);
    EXPECT_TRUE(shown(m->controlPanelGo));
    EXPECT_FALSE(shown(m->langPanelGo));
    EXPECT_FALSE(shown(m->backControlGO));
    EXPECT_TRUE(shown(m->backControlActiveGO));

    // Moving the slider reaches the settings and the four preview pictures in the same call, with
    // no frame in between. Only the stored preference waits for the menu to close.
    m->transparenceSliderGO->getComponent<eng::Slider>()->setValue(0.4f);
    EXPECT_FLOAT_EQ(settings().getAlphaHud(), 0.4f);
    for (auto* r : {&m->hintImageHudGO, &m->inHandHudGO, &m->stickBackHugGo, &m->stickHandleHugGo})
        EXPECT_FLOAT_EQ((*r)->getComponent<eng::Image>()->color.a, 0.4f);
    m->sensitivitySliderGO->getComponent<eng::Slider>()->setValue(3.5f);
    EXPECT_FALSE(eng::Prefs::instance().hasKey("alphaHudKey")) << "saved only on closing";
    // Closing writes both values at once, so they can be read before the menu has gone; the menu
    // itself needs up to 0.7 s to disappear.
    m->pressedCloze();
    EXPECT_FLOAT_EQ(eng::Prefs::instance().getFloat("alphaHudKey"), 0.4f);
    EXPECT_FLOAT_EQ(eng::Prefs::instance().getFloat("sensitivityControlKey"), 3.5f);
    seconds(0.7);
    EXPECT_EQ(live(general->menuConFigContainerGO), 0u);
}

TEST_F(GeneralUi, The3dResolutionStepsThroughItsChoicesAppliesEachAtOnceAndKeepsIt) {
    eng::RenderSystem* rs = eng::RenderSystem::current();
    ASSERT_NE(rs, nullptr);
    general->showConfigMenu();
    frames(2);
    gh::MenoConfig* m = config();
    ASSERT_NE(m, nullptr);
    eng::GameObject* btn = find(&m->gameObject(), "RenderScaleBtn");
    EXPECT_EQ(textOf(btn, "Percent"), "100 %");
    // What one tap must lead to. In the dynamic step the label and the scale are fillers (empty
    // and -1) that the loop does not compare.
    struct Step {
        const char* label;
        int saved;
        float scale;
        bool dynamic;
    };
    // The order is the button's own cycle, starting from the 100 % checked above: 75, 50,
    // automatic, then 100 again. Each pass taps once, so the entries cannot be reordered.
    for (const Step& s : {Step{"75 %", 75, 0.75f, false}, Step{"50 %", 50, 0.5f, false},
                          Step{"", 0, -1, true}, Step{"100 %", 100, 1.0f, false}}) {
        tap(btn);
        SCOPED_TRACE(s.saved);
        // The default of -1 keeps a missing key apart from a stored 0, which is the value for
        // automatic.
        EXPECT_EQ(eng::Prefs::instance().getInt(gh::RenderScaleSetting::key, -1), s.saved);
        EXPECT_EQ(rs->dynamicResolution(), s.dynamic);
        EXPECT_EQ(shown(eng::Ref<eng::GameObject>(find(btn, "Auto"))), s.dynamic);
        // With dynamic resolution on, the scale is not a fixed number to compare, and the Auto
        // mark takes the place of the percent label.
        if (!s.dynamic) {
            EXPECT_FLOAT_EQ(rs->renderScale(), s.scale);
            EXPECT_EQ(textOf(btn, "Percent"), s.label);
        }
    }
    // A value the menu never wrote reads as full resolution.
    eng::Prefs::instance().setInt(gh::RenderScaleSetting::key, 33);
    // The last tap left 100 in force, so the stored 33 must neither be applied as 0.33 nor switch
    // dynamic resolution on.
    gh::RenderScaleSetting::applySaved();
    EXPECT_FLOAT_EQ(rs->renderScale(), 1.0f);
    EXPECT_FALSE(rs->dynamicResolution());
}

TEST_F(GeneralUi, TheSoundSwitchFlipsOnceAndItsMarksFollowAtTheFramesEnd) {
    general->showConfigMenu();
    frames(2);
    gh::MenoConfig* m = config();
    m->pressedSoundPanel();
    frames(1);
    // The test takes the mute state as it finds it and compares against that, so it holds from
    // either start. If sound was on, the off mark must be showing after the tap.
    const bool before = gh::SoundManager::isSoundMuted();
    tap(find(&m->gameObject(), "SoundSwitchBtn"));
    EXPECT_NE(gh::SoundManager::isSoundMuted(), before);
    EXPECT_EQ(shown(m->sOffGO), !before);
    EXPECT_EQ(shown(m->sOnGO), before);
    // The music switch is not touched; its mark only has to agree with the music's own mute state.
    EXPECT_EQ(gh::SoundManager::GetMusicMuted(), shown(m->mOffGO));
}

TEST_F(GeneralUi, ChoosingALanguageChangesEveryShownTextAtOnceAndMovesTheMark) {
    general->showConfigMenu();
    frames(2);
    gh::MenoConfig* m = config();
    EXPECT_EQ(textOf(&m->gameObject(), "Title"), "Settings");
    // No frame runs between the press and the checks, so the title, the setting and the stored key
    // must all change within this call.
    m->btnLangPressed(2);
    EXPECT_EQ(textOf(&m->gameObject(), "Title"), "Einstellungen");
    EXPECT_EQ(settings().getCurrLang(), 2);
    EXPECT_EQ(eng::Prefs::instance().getInt("CURR_LANG_KEY", -1), 2);
    // Goes through all seven languages, so a mark left on at the earlier language fails as surely
    // as a missing one at index 2.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(shown(m->langIndicators[i]), i == 2) << i;
        EXPECT_EQ(shown(m->langImgsGO[i]), i == 2) << i;
    }
}

class RatePrompt : public FlowWorld {
  protected:
    // Builds the panel straight from its prefab under the rate container, so no condition for
    // asking the player comes into play. The frame lets its components start before a test presses
    // anything.
    gh::PanelRateScript* open() {
        eng::GameObject* go =
            eng::instantiate(general->ratePanelPrefab, &general->rateGameContainerGO->transform());
        frames(1);
        return go ? go->getComponent<gh::PanelRateScript>() : nullptr;
    }
    // Gives the first message's text, or the word none when there is no box, so a test can compare
    // both outcomes as strings.
    std::string message() {
        eng::GameObject* go = child(general->menuMsgCont, 0);
        auto* m = go ? go->getComponent<gh::MsgMenu>() : nullptr;
        return m ? m->textMsg->getText() : "none";
    }
};

TEST_F(RatePrompt, FewStarsThankThePlayerAndTheLastChoiceCounts) {
    // Stars are pressed in the given order and only the last one decides. Ending on 2 or 3 brings
    // the thank-you message, ending on 4 or 5 does not; so {5, 2} thanks and {2, 5} stays silent.
    struct Case {
        std::vector<int> stars;
        bool thanked;
    };
    for (const Case& c :
         {Case{{3}, true}, Case{{5, 2}, true}, Case{{2, 5}, false}, Case{{4}, false}}) {
        // A thank-you box from the case before would be read as this case's answer, so the
        // container is emptied first.
        for (eng::Transform* t : general->menuMsgCont->transform().children())
            eng::destroy(&t->gameObject());
        frames(1);
        gh::PanelRateScript* p = open();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->btnsContGO->activeSelf()) << "rate now waits for a star";
        for (int k : c.stars) p->pressedStar(k);
        EXPECT_TRUE(p->btnsContGO->activeSelf());
        // Lit stars follow the last press: after {5, 2} the third and the fifth must both have
        // gone dark again.
        EXPECT_EQ(p->star3GO->activeSelf(), c.stars.back() >= 3);
        EXPECT_FALSE(p->star5GO->activeSelf() && c.stars.back() < 5);
        p->pressedRateNow();
        frames(1);
        EXPECT_EQ(message(), c.thanked ? general->uiText(59) : "none");
        // The default is 1, so a key that was never written fails here.
        EXPECT_EQ(eng::Prefs::instance().getInt("mayAskKey", 1), 0) << "never asked again";
        // The panel takes about two seconds to go, and its Instance must be empty before the next
        // case opens another one.
        seconds(2.1);
        EXPECT_EQ(gh::PanelRateScript::Instance.get(), nullptr);
    }
}

TEST_F(RatePrompt, LaterKeepsAskingAndNeverStopsIt) {
    open()->pressedRemindLater();
    EXPECT_EQ(settings().mayAskAndroid, 1);
    // Lets the first panel finish closing, so that the second press is made on a new panel with
    // the asking flag still at 1.
    seconds(2.1);
    open()->pressedDontAskAgain();
    EXPECT_EQ(settings().mayAskAndroid, 0);
    EXPECT_EQ(message(), "none");
}

}  // namespace flow
