#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpImageResult.h"
#include "engine/net/HttpResult.h"

namespace eng {

using HttpRequestId = std::uint64_t;

// HTTP GET on a worker thread (libcurl); results come back on the main thread, in a frame
// after the one that asked, through deliver(). Only http:// and https:// addresses are
// fetched, redirects included, and HTTPS certificates are verified.
class HttpClient {
  public:
    using Callback = std::function<void(const HttpResult&)>;
    using ImageCallback = std::function<void(const HttpImageResult&)>;
    static constexpr float kDefaultTimeoutSeconds = 30;
    static constexpr std::size_t kMaxBodyBytes = 16u << 20;
    static constexpr int kMaxImageSide = 8192;
    // Checked from the header before decoding, so a tiny hostile file cannot ask for a
    // picture of hundreds of megabytes: 16 MB of pixels at most.
    static constexpr long long kMaxImagePixels = 4LL << 20;

    HttpClient();
    // Cancels everything in flight; callbacks of cancelled requests never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Through the current world's HttpSystem (one error line and 0 when it has none).
    // A time-out of 0 or less means kDefaultTimeoutSeconds.
    static HttpRequestId get(const std::string& url, float timeoutSeconds, Callback done);
    static HttpRequestId getImage(const std::string& url, float timeoutSeconds, ImageCallback done);
    static void cancel(HttpRequestId id);
    // While offline, get() and getImage() ask nothing and return 0, as when the world has no
    // HTTP service; tests run the game this way so that no outcome hangs on the network.
    static void setOffline(bool offline);
    static bool offline();

    HttpRequestId fetch(const std::string& url, float timeoutSeconds, Callback done);
    HttpRequestId fetchImage(const std::string& url, float timeoutSeconds, ImageCallback done);
    // Its callback will not run.
    void abort(HttpRequestId id);
    // Runs the callbacks of finished requests made before `frame`; main thread only.
    std::size_t deliver(std::uint64_t frame);
    // Requests whose callback has not run yet.
    std::size_t pending() const;

    static bool isFetchable(std::string_view url);

  private:
    struct Impl;
    HttpRequestId start(const std::string& url, float timeoutSeconds, Callback text,
                        ImageCallback image);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
