/*
 * Exercises the HTTP client end to end against a server on the loopback interface, inside a world
 * that runs real frames. A test asks through the static calls of HttpClient, runs frames until the
 * callback has stored a copy of the result, then checks the copy. Answers are handed over from
 * inside a frame, so a test that runs no frames sees none. The fixture owns both the server and
 * the world, and each of its tests starts with fresh ones.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <optional>
#include <thread>

#include "TinyServer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpSystem.h"
#include "support/Recorder.h"

#ifdef GH_NET_TEXTURES
#include "engine/render/Texture.h"
#endif

using eng::HttpClient;
using eng::HttpResult;
using nettest::TinyServer;
using namespace std::chrono_literals;

namespace {

// A 2x2 PNG: top row red, bottom row blue.
std::string png() {
    // Four RGBA pixels, row by row from the top. The last argument of the write call below is the
    // stride: 2 pixels x 4 bytes = 8.
    const unsigned char px[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // The writer may call back more than once, so the data is appended, not assigned.
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, 2, 2, 4, px, 8);
    return out;
}

// A picture header that claims `w` x `h` pixels, with none of them behind it.
std::string claimingPng(std::uint32_t w, std::uint32_t h) {
    // A PNG starts with an 8-byte signature, then the length and type of the header chunk (4 bytes
    // each), so the width sits at byte 16 and the height at byte 20.
    std::string p = png();
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian: 8192 is 0x2000 and is written as 00 00 20 00.
        p[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        p[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return p;
}

struct Http : ::testing::Test {
    // Declared before the world and so destroyed after it: the client is gone before the server
    // shuts down. The 5 s hold of /slow is longer than the 0.3 s timeout and the 2 s exit limit
    // that are tested against it.
    TinyServer server{{
        {"/hello", {TinyServer::answer(200, "hello world")}},
        {"/missing", {TinyServer::answer(404, "nope")}},
        {"/moved", {TinyServer::answer(301, "", "Location: /hello\r\n")}},
        {"/to-file", {TinyServer::answer(302, "", "Location: file:///etc/hostname\r\n")}},
        {"/slow", {TinyServer::answer(200, "late"), 5000ms}},
        {"/picture.png", {TinyServer::answer(200, png())}},
        {"/words", {TinyServer::answer(200, "not a picture")}},
        {"/huge.png", {TinyServer::answer(200, claimingPng(8192, 8192))}},
        {"/wide.png", {TinyServer::answer(200, claimingPng(8192, 1024))}},
    }};
    // Optional so that a test can end the world early with reset() and time it.
    std::optional<eng::World> world{std::in_place};
    eng::World& w() { return *world; }
    // The static calls of HttpClient need this system in the world; without it they return 0, as
    // HttpWithoutService checks.
    Http() { w().addSystem<eng::HttpSystem>(); }

    // Runs frames until `done` holds (or ten seconds of real time pass).
    template <class F>
    void framesUntil(F done) {
        // Running out of time is not reported here, so callers check their results again
        // afterwards.
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            // The network needs real time, which frames alone would not give it.
            std::this_thread::sleep_for(2ms);
            test::runFrames(w(), 1);
        }
    }
};

struct Answer {
    std::optional<HttpResult> result;
    // Frame count and thread are taken inside the callback, to show when and where it ran.
    std::uint64_t frame = 0;
    std::thread::id thread;
};

}  // namespace

TEST_F(Http, AnswersReachTheMainThreadInALaterFrame) {
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(TinyServer::closedPort()) + "/";
    struct Case {
        std::string url;
        float timeout;
        bool ok;
        int status;
        // The whole body when ok, otherwise a part of the error text. "onnect" leaves out the
        // first letter so that it matches with a capital or a small c.
        std::string bodyOrError;
    } cases[] = {
        {server.url("/hello"), 5, true, 200, "hello world"},
        {server.url("/moved"), 5, true, 200, "hello world"},
        {server.url("/missing"), 5, false, 404, "HTTP 404"},
        {refused, 5, false, 0, "onnect"},
        {server.url("/slow"), 0.3f, false, 0, "timed out"},
        {server.url("/to-file"), 5, false, 302, "file"},
        {"file:///etc/hostname", 5, false, 0, "only http:// and https://"},
        {"ftp://127.0.0.1/x", 5, false, 0, "only http:// and https://"},
        {"127.0.0.1/hello", 5, false, 0, "only http:// and https://"},
        {"http://bad host/", 5, false, 0, "only http:// and https://"},
    };
    // Sized once before the requests go out: each callback keeps a reference to its element, which
    // a growing vector would invalidate.
    std::vector<Answer> answers(std::size(cases));
    // One frame is run first, so that the requests start from a world already under way.
    test::runFrames(w(), 1);
    const auto asked = w().clock().frameCount;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(
            HttpClient::get(cases[i].url, cases[i].timeout,
                            [&a = answers[i], this](auto& r) {
                                a = Answer{r, w().clock().frameCount, std::this_thread::get_id()};
                            }),
            0u);
    // No frame has run since the calls, so even addresses refused for their scheme must not have
    // answered yet.
    for (const auto& a : answers) EXPECT_FALSE(a.result) << "delivered in the frame that asked";
    framesUntil([&] {
        return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a.result; });
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        const Answer& a = answers[i];
        // Stops at a request that never answered; the checks below read through the optional.
        ASSERT_TRUE(a.result);
        EXPECT_EQ(a.result->ok, cases[i].ok) << a.result->error;
        // Status 0 stands for no HTTP answer at all. The redirect to a file keeps its 302, because
        // an answer did come before the redirect was refused.
        EXPECT_EQ(a.result->status, cases[i].status) << a.result->error;
        if (cases[i].ok)
            EXPECT_EQ(a.result->body, cases[i].bodyOrError);
        else
            EXPECT_NE(a.result->error.find(cases[i].bodyOrError), std::string::npos)
                << a.result->error;
        EXPECT_GT(a.frame, asked);
        EXPECT_EQ(a.thread, std::this_thread::get_id());
    }
}

TEST_F(Http, PicturesDecodeBottomRowFirstAndOtherAnswersAreNoPicture) {
    // Each callback copies its result out, since it only gets a reference.
    std::optional<eng::HttpImageResult> picture, words;
    HttpClient::getImage(server.url("/picture.png"), 5, [&](auto& r) { picture = r; });
    HttpClient::getImage(server.url("/words"), 5, [&](auto& r) { words = r; });
    framesUntil([&] { return picture && words; });
    ASSERT_TRUE(picture && words);
    ASSERT_TRUE(picture->ok) << picture->error;
    EXPECT_EQ(picture->width, 2) << picture->error;
    EXPECT_EQ(picture->height, 2);
#ifdef GH_NET_TEXTURES
    // With textures built in the pixels are read from the texture, otherwise from the result's own
    // bytes. Both must hold the same 16 bytes in the same order.
    ASSERT_TRUE(picture->texture);
    const auto& px = picture->texture->pixels();
#else
    const auto& px = picture->rgba;
#endif
    ASSERT_EQ(px.size(), 16u);
    // Byte 2 is the blue channel of the first pixel. The second row starts at 2 pixels x 4 bytes =
    // 8, and byte 8 is its red channel.
    EXPECT_EQ(px[2], 255);  // blue first: the bottom row
    EXPECT_EQ(px[8], 255);  // then red
    EXPECT_FALSE(words->ok);
    EXPECT_NE(words->error.find("not an image"), std::string::npos) << words->error;
}

TEST_F(Http, APictureClaimingTooManyPixelsIsRefusedFromItsHeader) {
    // Each within the per-side limit; together past the pixel budget.
    for (const char* path : {"/huge.png", "/wide.png"}) {
        // 8192 x 8192 is 67,108,864 pixels and 8192 x 1024 is 8,388,608. The wide case shows that
        // one long side is enough when the product is too big.
        SCOPED_TRACE(path);
        std::optional<eng::HttpImageResult> r;
        HttpClient::getImage(server.url(path), 5, [&](auto& x) { r = x; });
        framesUntil([&] { return r.has_value(); });
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->ok);
        // The text matters: the file has no data for the claimed size, so a refusal for any other
        // reason would mean the header check did not act first.
        EXPECT_NE(r->error.find("too large"), std::string::npos) << r->error;
    }
}

TEST_F(Http, CancelledRequestsNeverAnswerAndClosingDoesNotWaitForTheNetwork) {
    int calls = 0;
    // The 30 s timeout keeps both requests open for the whole test.
    const auto a = HttpClient::get(server.url("/slow"), 30, [&](auto&) { ++calls; });
    HttpClient::get(server.url("/slow"), 30, [&](auto&) { ++calls; });
    auto& client = w().system<eng::HttpSystem>()->client();
    EXPECT_EQ(client.pending(), 2u);
    HttpClient::cancel(a);
    // Cancelling drops the request from the count at once, without a frame.
    EXPECT_EQ(client.pending(), 1u);
    // The server counts a request before holding its answer, so a count above 0 means one is
    // really in flight.
    framesUntil([&] { return server.requests() > 0; });
    test::runFrames(w(), 5);

    const auto t0 = std::chrono::steady_clock::now();
    world.reset();  // the game exits with a request in flight
    // Waiting for the 5 s hold or the 30 s timeout would break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    // Neither the cancelled request nor the one cut off by the exit may call back.
    EXPECT_EQ(calls, 0);
}

TEST(HttpWithoutService, AskingIsOneErrorLineAndNoRequest) {
    eng::World w;
    eng::log::Capture log;
    bool called = false;
    // An id of 0 means that no request was made, so there is nothing to cancel or wait for.
    EXPECT_EQ(HttpClient::get("http://127.0.0.1/", 1, [&](auto&) { called = true; }), 0u);
    test::runFrames(w, 3);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.count("no HTTP service"), 1u);
}

TEST_F(Http, OfflineAsksNothingAndAnswersNothing) {
    HttpClient::setOffline(true);
    // Switches the network back on however the test ends, because the setting is not tied to this
    // world and would reach later tests.
    struct Online {
        ~Online() { HttpClient::setOffline(false); }
    } restore;
    bool called = false;
    EXPECT_EQ(HttpClient::get(server.url("/hello"), 5, [&](auto&) { called = true; }), 0u);
    EXPECT_EQ(HttpClient::getImage(server.url("/picture.png"), 5, [&](auto&) { called = true; }),
              0u);
    test::runFrames(w(), 5);
    EXPECT_FALSE(called);
    // The server's own count shows that nothing was sent, not just that no answer was delivered.
    EXPECT_EQ(server.requests(), 0);
}
