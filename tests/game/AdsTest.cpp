/*
 * Drives rewarded ads and the consent question through AdsManager with the local provider, and
 * checks what each ending leaves behind: payment, analytics, messages, sound and time scale. The
 * fixture puts a recording interface into the general UI seam and then adds the manager. A test
 * picks a provider mode, asks for a reward and steps frames until the panel and the running
 * sequences are gone. Mode, consent, mute and time scale outlive a single world, so they have to
 * be set before each test and the ad's traces undone after it.
 */
#include "GameFixture.h"
#include "engine/content/SceneLoader.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/services/AdsManager.h"
#include "game/services/GDPRPanelScript.h"
#include "game/services/LocalAdProvider.h"
#include "game/services/LocalRewardedAdPanel.h"
#include "game/sound/SoundManager.h"

using gh::AdsManager;
using gh::LocalAdProvider;
using gh::SoundManager;

namespace {

// Both calls write to one journal, so a test can check their order as well as their number.
struct OverlayUi : gt::FakeGeneralUi {
    gt::Journal overlay;
    void showPanelLoadAd() override { overlay.push_back("show"); }
    void hidePanelLoadAd() override { overlay.push_back("hide"); }
};

struct Ads : gt::GameWorld {
    OverlayUi* overlayUi = nullptr;
    AdsManager* ads = nullptr;
    int rewards = 0;
    // The frame of the latest payment, kept to compare with the frame in which the panel reported
    // the reward.
    std::uint64_t rewardFrame = 0;

    static void SetUpTestSuite() {
        GameWorld::SetUpTestSuite();
        eng::registerUiTypes();  // the ad and consent panels
    }
    // The mode and the consent flag are static and may hold an earlier test's values, so they are
    // set before AdsManager is added and can act on them.
    void SetUp() override {
        GameWorld::SetUp();
        LocalAdProvider::mode = LocalAdProvider::Mode::ready;
        AdsManager::isConsentObtained = true;
        makeManagers();
        overlayUi = managers->addComponent<OverlayUi>();
        // The fixture's pointer and the seam must name the same object, otherwise messages would
        // land in one interface while the tests read another.
        generalUi = overlayUi;
        gh::Seam<gh::IGeneralUi>::attach(overlayUi);
        ads = managers->addComponent<AdsManager>();
    }
    // A test that stops in the middle of an ad would leave the sound muted and time at 0, and the
    // next test would then stand still.
    void TearDown() override {
        LocalAdProvider::mode = LocalAdProvider::Mode::ready;
        SoundManager::unmuteOnAd();
        eng::Time::setTimeScale(1);
        GameWorld::TearDown();
    }
    // Counts payments instead of setting a flag, so a reward paid twice shows up as 2.
    void ask() {
        ads->showReward_Coins([this] {
            ++rewards;
            rewardFrame = eng::Time::frameCount();
        });
    }
    // Gives null when the manager holds another kind of provider, and panel() then reports no ad.
    const LocalAdProvider* local() const {
        return dynamic_cast<const LocalAdProvider*>(ads->manager());
    }
    gh::LocalRewardedAdPanel* panel() const {
        eng::GameObject* go = local() ? local()->rewardedPanel() : nullptr;
        return go ? go->getComponent<gh::LocalRewardedAdPanel>() : nullptr;
    }
    // Runs frames until no ad shows (at most `seconds`).
    void runAd(double seconds = 15) {
        // Waits for the panel and the manager's sequences alike, since the overlay phase has a
        // sequence but no panel yet. The limit is counted in frames, 15 s being 900, so an ad that
        // hangs cannot block the run. The two frames after it let the last callbacks arrive.
        for (int i = 0; i < seconds * 60 && (panel() || ads->runningSequenceCount()); ++i)
            frames(1);
        frames(2);
    }
};

}  // namespace

// No frame runs before the request, so the manager has not initialised. The request must end at
// the message, without even the TryShow event.
TEST_F(Ads, ARequestBeforeInitialisationOnlyShowsTheNoAdMessage) {
    ask();
    frames(1);
    EXPECT_EQ(generalUi->messages.size(), 1u);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_EQ(ads->runningSequenceCount(), 0u);
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, AnAdRunToItsEndPaysOnceOneFrameAfterTheServiceSaysSo) {
    frames(1);
    ASSERT_TRUE(ads->isInitAds);
    ask();
    // The loading overlay stands alone at 0.4 s; by 0.85 s it has been hidden and the ad panel has
    // taken its place.
    run(0.4);
    EXPECT_EQ(overlayUi->overlay, (gt::Journal{"show"}));
    EXPECT_EQ(panel(), nullptr);
    run(0.45);
    EXPECT_EQ(overlayUi->overlay, (gt::Journal{"show", "hide"}));
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(SoundManager::IsInMuteOnAd());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);  // the game waits behind the ad
    std::uint64_t earnedFrame = 0;
    // Steps single frames to catch the exact one in which the reward is reported. The panel is
    // looked up again after each step because that frame may have removed it.
    while (panel() && !earnedFrame) {
        frames(1);
        if (panel() && panel()->isRewardEarned()) earnedFrame = eng::Time::frameCount();
    }
    ASSERT_NE(earnedFrame, 0u);
    // In the frame of the report nothing is paid yet; the payment must come in the very next one.
    EXPECT_EQ(rewards, 0);
    runAd();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardFrame, earnedFrame + 1);
    EXPECT_FALSE(SoundManager::IsInMuteOnAd());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(analytics->events, (gt::Journal{"CAS_Reward_TryShow", "CAS_Reward_Show",
                                              "CAS_Reward_Completed", "CAS_Reward_Clozed"}));
    EXPECT_TRUE(generalUi->messages.empty());
}

TEST_F(Ads, EveryOtherEndingPaysNothingAndGivesTheSoundBack) {
    using Mode = LocalAdProvider::Mode;
    // The events and the message count expected for each ending. Only the unready mode never
    // reaches Show, and only it tells the player that there is no ad.
    struct Case {
        Mode mode;
        gt::Journal events;
        std::size_t messages;
    } cases[] = {
        {Mode::closeEarly, {"CAS_Reward_TryShow", "CAS_Reward_Show", "CAS_Reward_Clozed"}, 0},
        {Mode::fail, {"CAS_Reward_TryShow", "CAS_Reward_Show", "CAS_Reward_FailShow"}, 0},
        {Mode::unready, {"CAS_Reward_TryShow", "CAS_Reward_NoFill"}, 1},
    };
    frames(1);
    for (const Case& c : cases) {
        LocalAdProvider::mode = c.mode;
        analytics->events.clear();
        generalUi->messages.clear();
        ask();
        runAd();
        EXPECT_EQ(analytics->events, c.events) << LocalAdProvider::modeName(c.mode);
        EXPECT_EQ(generalUi->messages.size(), c.messages) << LocalAdProvider::modeName(c.mode);
        // The counter is not cleared between cases, so one wrong payment would also fail the cases
        // after it.
        EXPECT_EQ(rewards, 0) << LocalAdProvider::modeName(c.mode);
        EXPECT_FALSE(SoundManager::IsInMuteOnAd()) << LocalAdProvider::modeName(c.mode);
    }
    // A player who closed early can watch the next one to its end.
    LocalAdProvider::mode = Mode::ready;
    ask();
    runAd();
    EXPECT_EQ(rewards, 1);
}

TEST_F(Ads, TheConsentAnswerIsKeptAndAskedAgainFromTheInfoMenu) {
    frames(1);
    ads->OnPressedConsennt();
    frames(1);
    auto* form = eng::GameObject::find("ConsentPanel");
    ASSERT_NE(form, nullptr);
    // The refusal must clear the flag and take the panel away within one frame.
    form->getComponent<gh::GDPRPanelScript>()->pressedNo();
    frames(1);
    EXPECT_FALSE(AdsManager::isConsentObtained);
    EXPECT_EQ(eng::GameObject::find("ConsentPanel"), nullptr);
    EXPECT_EQ(analytics->events, (gt::Journal{"OnPressedConsennt"}));

    // The next start reads the kept answer without asking.
    AdsManager::isConsentObtained = true;
    // The flag has just been set to true, so the false expected below can only come from the
    // stored answer. A new provider and a second initAds play the part of a restart.
    ads->useProvider(std::make_unique<LocalAdProvider>(true));
    ads->initAds();
    frames(1);
    EXPECT_FALSE(AdsManager::isConsentObtained);
    EXPECT_EQ(eng::GameObject::find("ConsentPanel"), nullptr);
}

TEST_F(Ads, TheConsentTextsFitTheirLabelsInEveryLanguage) {
    for (int lang = 0; lang < 7; ++lang) {
        // Set before the panel is instantiated, because its texts are filled in as it starts.
        gh::GameSettings::Instance->currLang = lang;
        eng::GameObject* form =
            eng::instantiate(eng::TemplateRef{LocalAdProvider::consentPanelPath});
        ASSERT_NE(form, nullptr);
        frames(1);
        auto* p = form->getComponent<gh::GDPRPanelScript>();
        for (eng::Text* t : {p->titleText.get(), p->bodyText.get(), p->yesText.get(),
                             p->noText.get(), p->linkText.get()}) {
            ASSERT_NE(t, nullptr);
            // Glyph rects are measured from the label's centre, so a label 200 wide allows x from
            // -100 to 100. Unlike the interface labels, these get no slack.
            const eng::Vec2 half = t->getComponent<eng::RectTransform>()->size() * 0.5f;
            const auto glyphs = t->glyphRects();
            EXPECT_FALSE(glyphs.empty()) << lang << " " << t->gameObject().name;
            for (const auto& r : glyphs) {
                EXPECT_TRUE(r.min.x >= -half.x && r.max.x <= half.x && r.min.y >= -half.y &&
                            r.max.y <= half.y)
                    << "language " << lang << ": \"" << t->text << "\" overflows its label";
                // Ends the test at the first overflow, which would otherwise be reported again for
                // each further glyph and language.
                if (HasFailure()) return;
            }
        }
        // Removed before the next language, so that only one consent panel exists at a time.
        world.destroy(form);
        frames(1);
    }
}
