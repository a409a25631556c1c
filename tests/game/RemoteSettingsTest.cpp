/*
 * Checks how LoadServerData fetches an XML file over HTTP, fills GameSettings from the element
 * named after the package, raises SERVER_DATA_LOADED and keeps the last good file on disk. A small
 * local server gives whole, incomplete, damaged, oversized and late answers. The kept file serves
 * while it is fresh or when the server cannot be reached, so the tests change its age, content or
 * existence to choose the path. Since the event log keeps counting through a test, its totals also
 * show which loads raised nothing.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include "GameFixture.h"
#include "engine/net/HttpSystem.h"
#include "game/core/MyEventsNames.h"
#include "game/services/LoadServerData.h"
#include "net/TinyServer.h"
#include "support/TempDir.h"

using gh::GameSettings;
using gh::LoadServerData;
using nettest::TinyServer;
using namespace std::chrono_literals;

namespace {

const std::string pkg = "com.duskwardstudio.grimhallow";

// Another game's block comes first with a crossAdLink of its own, so a reader that took the first
// match in the file would yield x.
std::string file(const std::string& inner) {
    return "<?xml version=\"1.0\"?><root><data><com.other.game><crossAdLink>x</crossAdLink>"
           "</com.other.game><" +
           pkg + ">" + inner + "</" + pkg + "></data></root>";
}

// The six values in the order in which they are read; /noInvImage depends on that order.
const std::string fullInner =
    "<crossAdLink>https://a.example/menu</crossAdLink>"
    "<crossAdImageLink>https://a.example/menu.png</crossAdImageLink>"
    "<crossAdLinkInv>https://a.example/inv</crossAdLinkInv>"
    "<crossAdImageLinkInv>https://a.example/inv.png</crossAdImageLinkInv>"
    "<intervalInterstitital>300</intervalInterstitital><firstAdTime>30</firstAdTime>";

struct RemoteSettings : gt::GameWorld {
    test::TempDir dataDir;
    // The damaged answer is cut at 150 characters, inside the text of the first link for this
    // package. The huge one is ten bytes longer than 16 MiB. The slow one waits 5 s, far beyond
    // the timeout its test sets.
    TinyServer server{{
        {"/good", {TinyServer::answer(200, file(fullInner))}},
        {"/noInvImage",
         {TinyServer::answer(200, file("<crossAdLink>m</crossAdLink><crossAdImageLink>mi"
                                       "</crossAdImageLink><crossAdLinkInv>i</crossAdLinkInv>"
                                       "<intervalInterstitital>300</intervalInterstitital>"
                                       "<firstAdTime>30</firstAdTime>"))}},
        {"/wordInterval",
         {TinyServer::answer(200, file("<crossAdLink>m</crossAdLink><crossAdImageLink>mi"
                                       "</crossAdImageLink><crossAdLinkInv>i</crossAdLinkInv>"
                                       "<crossAdImageLinkInv>ii</crossAdImageLinkInv>"
                                       "<intervalInterstitital>3 min</intervalInterstitital>"
                                       "<firstAdTime>30</firstAdTime>"))}},
        {"/damaged", {TinyServer::answer(200, file(fullInner).substr(0, 150))}},
        {"/huge", {TinyServer::answer(200, std::string((16u << 20) + 10, 'x'))}},
        {"/slow", {TinyServer::answer(200, file(fullInner)), 5000ms}},
    }};
    gt::EventLog events;

    // Taken when the fixture is constructed, before SetUp points the data directory at the
    // temporary one.
    std::filesystem::path dataDirBefore = eng::Platform::dataDir();

    void SetUp() override {
        GameWorld::SetUp();
        // Must come before any load, so that the kept file is written to the temporary directory
        // and not to the real one.
        eng::Platform::setDataDir(dataDir.path());
        world.addSystem<eng::HttpSystem>();
        makeManagers();
        gh::Seam<gh::IRemoteSettings>::detach(remote);
        managers->addComponent<LoadServerData>();
        events.listen(gh::MyEventsNames::SERVER_DATA_LOADED);
    }

    void TearDown() override {
        eng::Platform::setDataDir(dataDirBefore);
        GameWorld::TearDown();
    }

    GameSettings& settings() { return *GameSettings::Instance; }

    // Asks for `url` and runs frames until the answer has been handled; returns the longest
    // frame seen, which a slow server must not stretch.
    std::chrono::duration<double> load(const std::string& url, float timeout = 3) {
        // Applies to this load; the value stays on the component until the next call of load sets
        // it again.
        LoadServerData::Instance->timeoutSeconds = timeout;
        LoadServerData::Instance->LoadData(url, pkg);
        std::chrono::duration<double> longest{0};
        // Real time, since the answer comes over a real socket. The 10 s limit ends the loop if
        // loading never does, and the check after the loop then reports the address.
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (LoadServerData::Instance->isLoading() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(2ms);
            // The clock starts after the sleep, so only the work of the frame is measured.
            const auto t0 = std::chrono::steady_clock::now();
            frames(1);
            longest = std::max(
                longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0));
        }
        EXPECT_FALSE(LoadServerData::Instance->isLoading()) << url;
        return longest;
    }
    // A later start, once the kept file is older than the refresh interval.
    static void ageKeptFile() {
        // Moves the file's time back by the refresh interval plus a minute, measured from its last
        // write. Without this the next load would be answered from the file and never reach the
        // server.
        const auto p = LoadServerData::cachePath();
        std::filesystem::last_write_time(
            p, std::filesystem::last_write_time(p) -
                   std::chrono::seconds(LoadServerData::Instance->refreshSeconds + 60));
    }
    // Starts a load and tells whether it went to the server.
    static bool asks(const std::string& url) {
        // A load answered from the kept file, or refused because the address is resting, is over
        // when LoadData returns; one still loading has gone out to the server. After a true
        // result, call load to see the request through.
        LoadServerData::Instance->LoadData(url, pkg);
        return LoadServerData::Instance->isLoading();
    }
};

}  // namespace

TEST_F(RemoteSettings, ACompleteFileFillsTheSettingsRaisesTheEventAndIsKept) {
    load(server.url("/good"));
    EXPECT_EQ(settings().crossAdLink, "https://a.example/menu");
    EXPECT_EQ(settings().crossAdImageLink, "https://a.example/menu.png");
    EXPECT_EQ(settings().crossAdLinkInv, "https://a.example/inv");
    EXPECT_EQ(settings().crossAdImageLinkInv, "https://a.example/inv.png");
    EXPECT_EQ(settings().intervalInterstitital, 300);
    EXPECT_EQ(settings().firstAdTime, 30);
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 1u);
    EXPECT_TRUE(std::filesystem::exists(LoadServerData::cachePath()));
}

// Elements are stored one by one as they are read. With the inventory image missing, both links
// are already set, but the interval stays at 180 although the file says 300. The other cases fail
// before anything is stored.
TEST_F(RemoteSettings, EachBrokenAnswerKeepsWhatWasReadAndRaisesNothing) {
    struct Case {
        std::string name;
        std::string url;
        std::string link, linkInv;  // what the settings hold afterwards
        int interval;
    };
    // The /missing path is not among the server's routes. Each case has its own address, so the
    // rest given to an unreachable one cannot affect another.
    const Case cases[] = {
        {"a missing element stops the read", server.url("/noInvImage"), "m", "i", 180},
        {"a damaged file", server.url("/damaged"), "", "", 180},
        {"not found", server.url("/missing"), "", "", 180},
        {"a body over the limit", server.url("/huge"), "", "", 180},
        {"not a web address", "file:///etc/hostname", "", "", 180},
        {"nothing listens", "http://127.0.0.1:" + std::to_string(TinyServer::closedPort()) + "/",
         "", "", 180},
    };
    for (const Case& c : cases) {
        // Puts back what the case before may have changed; 180 is also the interval that a failed
        // load has to leave.
        settings().crossAdLink = settings().crossAdLinkInv = "";
        settings().crossAdImageLinkInv = "";
        settings().intervalInterstitital = 180;
        load(c.url);
        EXPECT_EQ(settings().crossAdLink, c.link) << c.name;
        EXPECT_EQ(settings().crossAdLinkInv, c.linkInv) << c.name;
        EXPECT_EQ(settings().crossAdImageLinkInv, "") << c.name;
        EXPECT_EQ(settings().intervalInterstitital, c.interval) << c.name;
        EXPECT_EQ(settings().firstAdTime, 60) << c.name;
        EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 0u) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(LoadServerData::cachePath()));
}

// Text that does not parse as a whole becomes 0: 3 min does not give 3. Unlike a missing element
// it does not stop the read, so firstAdTime is still filled and the event is raised.
TEST_F(RemoteSettings, AnIntervalThatIsNotANumberIsZero) {
    load(server.url("/wordInterval"));
    EXPECT_EQ(settings().intervalInterstitital, 0);
    EXPECT_EQ(settings().firstAdTime, 30);
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 1u);
}

TEST_F(RemoteSettings, ASlowServerTimesOutWithoutHoldingUpAFrame) {
    const auto longest = load(server.url("/slow"), 0.3f);
    // The bound is below the 0.3 s timeout, so a frame that waited for the request to give up
    // would fail here.
    EXPECT_LT(longest.count(), 0.25);
    EXPECT_EQ(settings().intervalInterstitital, 180);
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 0u);
}

TEST_F(RemoteSettings, OfflineTheLastGoodFileServesAndADamagedOneIsIgnored) {
    const std::string offline =
        "http://127.0.0.1:" + std::to_string(TinyServer::closedPort()) + "/";
    load(server.url("/good"));
    // A later start without network.
    ageKeptFile();
    settings().crossAdLink = "";
    settings().intervalInterstitital = 180;
    load(offline);
    EXPECT_EQ(settings().crossAdLink, "https://a.example/menu");
    EXPECT_EQ(settings().intervalInterstitital, 300);
    // One event from the server's answer and one from the kept file, which counts as a full load.
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 2u);

    // A broken answer does not replace the kept file; a damaged kept file leaves the defaults.
    ageKeptFile();
    load(server.url("/damaged"));
    // 200 characters hold the whole first link and end in the second. The link still has to stay
    // empty, so a file that is not well formed is rejected before any of it is used.
    std::ofstream(LoadServerData::cachePath(), std::ios::trunc) << file(fullInner).substr(0, 200);
    settings().crossAdLink = "";
    settings().intervalInterstitital = 180;
    load(offline);
    EXPECT_EQ(settings().crossAdLink, "");
    EXPECT_EQ(settings().intervalInterstitital, 180);
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 2u);
}

TEST_F(RemoteSettings, AFreshKeptFileServesWithoutAskingAndAnUnreachableServerRestsAWhile) {
    load(server.url("/good"));
    // Changed so that the 300 below can only have come from reading the kept file again.
    settings().intervalInterstitital = 180;
    EXPECT_FALSE(asks(server.url("/good"))) << "the kept file is fresh";
    EXPECT_EQ(settings().intervalInterstitital, 300);
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 2u);
    ageKeptFile();
    EXPECT_TRUE(asks(server.url("/good"))) << "an old kept file is renewed";
    load(server.url("/good"));

    // The default address on a machine without its server: asked once, then left alone.
    std::filesystem::remove(LoadServerData::cachePath());
    const std::string offline =
        "http://127.0.0.1:" + std::to_string(TinyServer::closedPort()) + "/";
    load(offline);
    EXPECT_FALSE(asks(offline)) << "not asked again at the next start";
    // The first answer, the fresh kept file and the renewal each raised one event. The renewal is
    // started by asks and finished by load, yet counts once; the offline failure adds none.
    EXPECT_EQ(events.count(gh::MyEventsNames::SERVER_DATA_LOADED), 3u);
    // Moves the remembered time of failure back past the rest period instead of waiting for it.
    prefs().setInt(LoadServerData::failedAtKey, prefs().getInt(LoadServerData::failedAtKey) -
                                                    LoadServerData::Instance->retrySeconds - 60);
    EXPECT_TRUE(asks(offline)) << "asked again after its rest";
    load(offline);
    // The failure just before has started a new rest, but it holds only for the address that
    // failed.
    EXPECT_TRUE(asks(server.url("/good"))) << "another address is asked at once";
}
