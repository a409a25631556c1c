/*
 * Puts an ad banner and a connectivity probe through successful and failed requests against a
 * local HTTP server. The fixture adds the HTTP system and the managers to the game world; each
 * test then starts a request and steps frames until the component reports the outcome. Failures
 * come from a path the server does not list and from a closed port.
 */
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameFixture.h"
#include "engine/net/HttpSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/core/MyEventsNames.h"
#include "game/services/CrossAdScript.h"
#include "game/services/NoInternetScript.h"
#include "net/TinyServer.h"

using gh::CrossAdScript;
using gh::NoInternetScript;
using nettest::TinyServer;
using namespace std::chrono_literals;

namespace {

// Binary mode keeps the PNG bytes unchanged on platforms that translate line ends. A file that
// cannot be opened gives an empty string and no error here, so a wrong GH_ASSET_DIR shows up only
// later, in the banner test.
std::string picture() {
    std::ifstream in(std::string(GH_ASSET_DIR) + "/InventoryItems/pictures/magic/maska.png",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Services : gt::GameWorld {
    TinyServer server{{
        {"/banner.png", {TinyServer::answer(200, picture())}},
        {"/ok", {TinyServer::answer(204, "")}},
    }};
    static void SetUpTestSuite() {
        GameWorld::SetUpTestSuite();
        eng::registerUiTypes();
    }
    void SetUp() override {
        GameWorld::SetUp();
        world.addSystem<eng::HttpSystem>();
        makeManagers();
    }
    // Requests take real time, so the limit is wall-clock time and each frame is preceded by a
    // short sleep. Reaching the limit does not fail the test, so callers check the condition again
    // afterwards. At 2 ms or more a frame, ten seconds allow at most about 5000 frames, or 83
    // seconds of game time.
    template <class F>
    void framesUntil(F done) {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(2ms);
            frames(1);
        }
    }
};

}  // namespace

TEST_F(Services, ABannerWithoutLinksWaitsForTheRemoteSettingsThenShowsItsPicture) {
    auto* go = world.createGameObject("banner");
    auto* im = go->addComponent<eng::Image>();
    auto* banner = go->addComponent<CrossAdScript>();
    banner->im = im;
    banner->place = CrossAdScript::crossBanerPlace::cellPanel;
    frames(2);
    EXPECT_FALSE(im->enabled());
    EXPECT_FALSE(banner->isDownloading());
    EXPECT_EQ(server.requests(), 0);

    auto& s = *gh::GameSettings::Instance;
    s.crossAdImageLink = server.url("/missing.png");  // the main menu's, not this banner's
    s.crossAdImageLinkInv = server.url("/banner.png");
    s.crossAdLinkInv = "https://duskwardstudio.com";
    s.afterServerDataLoaded(true);
    // Checked with no frame in between: the download starts inside the settings call itself.
    EXPECT_TRUE(banner->isDownloading());
    framesUntil([&] { return !banner->isDownloading(); });
    EXPECT_TRUE(banner->isLoadedIm);
    EXPECT_TRUE(im->enabled());
    EXPECT_NE(im->texture(), nullptr);
    EXPECT_EQ(banner->crossSAdLink, "https://duskwardstudio.com");
}

TEST_F(Services, ABannerWhosePictureFailsStaysHidden) {
    gh::GameSettings::Instance->crossAdImageLink = server.url("/missing.png");
    auto* go = world.createGameObject("banner");
    auto* im = go->addComponent<eng::Image>();
    auto* banner = go->addComponent<CrossAdScript>();
    banner->im = im;
    // framesUntil tests its condition before the first frame, so without this frame it could
    // return before the download has begun.
    frames(1);
    framesUntil([&] { return !banner->isDownloading(); });
    EXPECT_FALSE(banner->isLoadedIm);
    EXPECT_FALSE(im->enabled());
}

TEST_F(Services, TheNoInternetMessageFollowsTheProbeAndWaitsAMinuteBeforeShowingAgain) {
    auto* net = managers->addComponent<NoInternetScript>();
    net->show();  // connected until a probe says otherwise
    EXPECT_TRUE(generalUi->messages.empty());

    net->checkUrl = "http://127.0.0.1:" + std::to_string(TinyServer::closedPort()) + "/";
    net->startProbe();
    framesUntil([&] { return !net->isConnect; });
    ASSERT_FALSE(net->isConnect);
    net->show();
    net->show();
    EXPECT_EQ(generalUi->messages.size(), 1u);
    // 59 seconds stay inside the minute of silence, and the 2 below bring the total to 61, just
    // past it.
    run(59);
    net->show();
    EXPECT_EQ(generalUi->messages.size(), 1u);
    run(2);
    net->show();
    EXPECT_EQ(generalUi->messages.size(), 2u);

    // The next probe, ten seconds after the failed one, finds the network back.
    net->checkUrl = server.url("/ok");
    framesUntil([&] { return net->isConnect; });
    EXPECT_TRUE(net->isConnect);
}
