/*
 * Runs HTTP GETs on one worker thread and hands the results back on the thread that calls
 * deliver(). A request is entered in the waiting map and queued in the inbox; the worker turns it
 * into a curl transfer, and the result passes through the finished and held lists to its callback.
 * The mutex guards the queues and the stop flag, while the waiting map stays with the main thread
 * and decides whether a callback still runs. Images are decoded on the worker, before delivery.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"

#ifdef GH_NET_TEXTURES
#include "engine/render/Texture.h"
#endif

namespace eng {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// 2.5 gives 2500; zero, a negative value or NaN gives the default, 30000. The floor of 1 is there
// because curl reads 0 as no time limit, which 0.0004 seconds would otherwise become.
long timeoutMs(float seconds) {
    const float s = seconds > 0 ? seconds : HttpClient::kDefaultTimeoutSeconds;
    return std::max(1L, static_cast<long>(s * 1000.0f));
}

// Decodes the body into pixels, rows bottom first; on failure the result says why.
void decodeImage(HttpImageResult& r) {
    const auto* data = reinterpret_cast<const stbi_uc*>(r.body.data());
    const int size = static_cast<int>(r.body.size());
    int w = 0, h = 0, n = 0;
    if (r.body.empty() || !stbi_info_from_memory(data, size, &w, &h, &n)) {
        r.ok = false;
        r.error = std::string("the answer is not an image (") +
                  (r.body.empty() ? "empty" : stbi_failure_reason()) + ")";
        return;
    }
    // Both limits apply: 8192x512 is exactly 4194304 pixels and passes, while 4096x2048 fits the
    // side limit but has too many pixels.
    if (w > HttpClient::kMaxImageSide || h > HttpClient::kMaxImageSide ||
        static_cast<long long>(w) * h > HttpClient::kMaxImagePixels) {
        r.ok = false;
        r.error = "the image is too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
        return;
    }
    stbi_uc* px = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!px) {
        r.ok = false;
        r.error = std::string("the image cannot be decoded (") + stbi_failure_reason() + ")";
        return;
    }
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    r.rgba.resize(row * h);
    // stb gives the top row first, so rows are copied in reverse: with h = 3, source row 0 lands
    // in row 2.
    for (int y = 0; y < h; ++y) std::memcpy(r.rgba.data() + row * (h - 1 - y), px + row * y, row);
    stbi_image_free(px);
    r.width = w;
    r.height = h;
    r.body.clear();
    r.body.shrink_to_fit();
}

}  // namespace

struct HttpClient::Impl {
    // The callbacks stay behind in Waiting, so user code is neither run nor destroyed on the
    // worker.
    struct Job {
        HttpRequestId id;
        std::string url;
        long timeoutMs;
        bool image;
    };
    struct Done {
        HttpRequestId id;
        HttpImageResult result;  // text results use only the HttpResult part
    };
    struct Waiting {
        std::uint64_t stamp;  // the frame that asked
        Callback text;
        ImageCallback image;
    };
    // curl keeps raw pointers to this object and its error buffer, so it must stay at one address
    // until end() has released the handle.
    struct Transfer {
        HttpRequestId id = 0;
        bool image = false;
        CURL* easy = nullptr;
        std::string body;
        bool tooLarge = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    // Shared with the worker, under `mutex`.
    std::mutex mutex;
    std::deque<Job> inbox;
    std::vector<HttpRequestId> cancels;
    std::vector<Done> finished;
    bool stopping = false;

    // Main thread only.
    std::unordered_map<HttpRequestId, Waiting> waiting;
    std::vector<Done> held;  // finished, waiting for a later frame
    HttpRequestId nextId = 0;

    // While the worker runs, the main thread may use this only for curl_multi_wakeup, the one
    // multi call curl allows from another thread.
    CURLM* multi = nullptr;
    std::thread worker;

    Impl() {
        initCurlOnce();
        multi = curl_multi_init();
    }

    // The flag is set before the wakeup, so the worker sees it when it leaves its poll. The handle
    // is freed only after the join, because the worker uses it until then.
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (worker.joinable()) {
            curl_multi_wakeup(multi);
            worker.join();
        }
        curl_multi_cleanup(multi);
    }

    // The first job starts the thread. Later wakeups are not lost if the worker is busy: curl
    // remembers them, and the next curl_multi_poll returns at once.
    void wake() {
        if (!worker.joinable())
            worker = std::thread([this] { run(); });
        else
            curl_multi_wakeup(multi);
    }

    // Receives the body piece by piece. The flag lets finish() tell this abort from other write
    // errors; a body of exactly kMaxBodyBytes still passes.
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (t->body.size() + n > kMaxBodyBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }

    std::unique_ptr<Transfer> begin(const Job& job) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->image = job.image;
        t->easy = curl_easy_init();
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        // Redirects may not lead anywhere but the web (file://, and the like).
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.timeoutMs);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Grimhallow");
        // Stops early when the server states a length over the limit; write() covers answers that
        // state none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_multi_add_handle(multi, e);
        return t;
    }

    // The order matters: curl wants a handle out of the multi before it is cleaned up.
    static void end(CURLM* multi, Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
    }

    // Must run before end(), as it reads the status from the live handle. The size test comes
    // first because an abort by write() also arrives as an error code and would be reported as a
    // plain write failure. A 404 keeps its body, but ok stays false and the error reads "HTTP
    // 404".
    static Done finish(Transfer& t, CURLcode code) {
        Done d{t.id, {}};
        HttpImageResult& r = d.result;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MB";
        } else if (code != CURLE_OK) {
            r.error = t.error[0] ? t.error : curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            r.error = "HTTP " + std::to_string(status);
        } else {
            r.ok = true;
        }
        r.body = std::move(t.body);
        if (t.image && r.ok) decodeImage(r);
        return d;
    }

    void run() {
        std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> live;
        for (;;) {
            std::deque<Job> jobs;
            std::vector<HttpRequestId> cancelled;
            {
                // Swapping the queues out keeps the lock short, so start() and abort() do not wait
                // for network work.
                std::lock_guard lock(mutex);
                if (stopping) break;
                jobs.swap(inbox);
                cancelled.swap(cancels);
            }
            for (const Job& j : jobs) live[j.id] = begin(j);
            // New jobs are begun first, so a request queued and cancelled in the same round is
            // found in live and dropped. The other way round, its cancel would be lost and the
            // transfer would run on.
            for (HttpRequestId id : cancelled) {
                if (auto it = live.find(id); it != live.end()) {
                    end(multi, *it->second);
                    live.erase(it);
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            std::vector<Done> done;
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                for (auto& [id, tr] : live)
                    if (tr->easy == msg->easy_handle) t = tr.get();
                if (!t) continue;
                const CURLcode code = msg->data.result;  // msg dies with the handle
                done.push_back(finish(*t, code));
                // Copied out because erase() destroys the transfer that t points to.
                const HttpRequestId id = t->id;
                end(multi, *t);
                live.erase(id);
            }
            if (!done.empty()) {
                std::lock_guard lock(mutex);
                for (auto& d : done) finished.push_back(std::move(d));
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers still in flight at shutdown are dropped without a result; their handles must
        // leave the multi before ~Impl cleans it up.
        for (auto& [id, t] : live) end(multi, *t);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

// Checks the form only and sends nothing. An address without a scheme fails in the parser, since
// flags of 0 let it guess none.
bool HttpClient::isFetchable(std::string_view url) {
    // A NUL would cut the address short on its way to the library.
    if (url.empty() || url.size() > 8192 || url.find('\0') != std::string_view::npos) return false;
    CURLU* u = curl_url();
    bool ok = false;
    // Spaces and control characters are refused by the parser.
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string s = scheme;
            ok = (s == "http" || s == "https") && host[0] != '\0';
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return ok;
}

// The callback is registered before the address is checked, so a refused address also gets its
// answer through deliver(), not from inside this call. The caller therefore has the id before the
// callback can run.
HttpRequestId HttpClient::start(const std::string& url, float timeoutSeconds, Callback text,
                                ImageCallback image) {
    Impl& m = *impl_;
    const HttpRequestId id = ++m.nextId;
    const std::uint64_t stamp = World::exists() ? World::current().clock().frameCount : 0;
    // Read before the next line moves image away.
    const bool isImage = image != nullptr;
    m.waiting[id] = Impl::Waiting{stamp, std::move(text), std::move(image)};
    if (!isFetchable(url)) {
        Impl::Done d{id, {}};
        d.result.error = "only http:// and https:// addresses are fetched";
        m.held.push_back(std::move(d));
        return id;
    }
    {
        std::lock_guard lock(m.mutex);
        m.inbox.push_back(Impl::Job{id, url, timeoutMs(timeoutSeconds), isImage});
    }
    m.wake();
    return id;
}

HttpRequestId HttpClient::fetch(const std::string& url, float timeoutSeconds, Callback done) {
    return start(url, timeoutSeconds, std::move(done), nullptr);
}

HttpRequestId HttpClient::fetchImage(const std::string& url, float timeoutSeconds,
                                     ImageCallback done) {
    // start() tells images from text by whether this callback is set, so an empty one is replaced
    // by one that does nothing.
    if (!done) done = [](const HttpImageResult&) {};
    return start(url, timeoutSeconds, nullptr, std::move(done));
}

// Erasing the waiting entry is what silences the callback; telling the worker only saves the rest
// of the transfer. An unknown or already delivered id ends at the first test.
void HttpClient::abort(HttpRequestId id) {
    Impl& m = *impl_;
    if (!m.waiting.erase(id)) return;
    {
        std::lock_guard lock(m.mutex);
        m.cancels.push_back(id);
    }
    if (m.worker.joinable()) curl_multi_wakeup(m.multi);
}

std::size_t HttpClient::pending() const {
    return impl_->waiting.size();
}

// Works in two passes. The first sorts by age: a request stamped 7 is kept back by deliver(7) and
// handed over by deliver(8). The second runs the callbacks, which may call fetch() or abort() on
// this client, so by then held is settled, the lock is free, and each id is looked up again.
std::size_t HttpClient::deliver(std::uint64_t frame) {
    Impl& m = *impl_;
    {
        std::lock_guard lock(m.mutex);
        for (auto& d : m.finished) m.held.push_back(std::move(d));
        m.finished.clear();
    }
    std::vector<Impl::Done> now;
    std::vector<Impl::Done> later;
    for (auto& d : m.held) {
        auto it = m.waiting.find(d.id);
        if (it == m.waiting.end()) continue;  // cancelled
        (it->second.stamp < frame ? now : later).push_back(std::move(d));
    }
    m.held = std::move(later);

    std::size_t delivered = 0;
    for (auto& d : now) {
        auto it = m.waiting.find(d.id);
        if (it == m.waiting.end()) continue;  // cancelled by an earlier callback
        // Taken out of the map before the call, so a callback that changes waiting cannot destroy
        // the function being run.
        Impl::Waiting w = std::move(it->second);
        m.waiting.erase(it);
        try {
            if (w.image) {
#ifdef GH_NET_TEXTURES
                if (d.result.ok) {
                    d.result.texture = Texture::fromPixels(d.result.width, d.result.height,
                                                           d.result.rgba.data(), "downloaded");
                    d.result.rgba.clear();
                }
#endif
                w.image(d.result);
            } else if (w.text) {
                w.text(d.result);
            }
        } catch (const std::exception& e) {
            // One failing handler does not keep the remaining results from theirs, and its request
            // still counts as delivered.
            log::error("HTTP answer handler failed: {}", e.what());
        }
        ++delivered;
    }
    return delivered;
}

namespace {
std::atomic<bool> offline_{false};

// Offline is tested first, so an offline run logs no error about a missing service. Null becomes
// id 0 in get() and getImage().
HttpClient* worldClient(const char* what) {
    if (offline_) {
        log::debug("HTTP {}: offline; nothing is fetched", what);
        return nullptr;
    }
    HttpSystem* s = World::exists() ? World::current().system<HttpSystem>() : nullptr;
    if (!s) log::error("HTTP {}: this world has no HTTP service; nothing is fetched", what);
    return s ? &s->client() : nullptr;
}
}  // namespace

HttpRequestId HttpClient::get(const std::string& url, float timeoutSeconds, Callback done) {
    HttpClient* c = worldClient("GET");
    return c ? c->fetch(url, timeoutSeconds, std::move(done)) : 0;
}

HttpRequestId HttpClient::getImage(const std::string& url, float timeoutSeconds,
                                   ImageCallback done) {
    HttpClient* c = worldClient("image GET");
    return c ? c->fetchImage(url, timeoutSeconds, std::move(done)) : 0;
}

void HttpClient::setOffline(bool offline) {
    offline_ = offline;
}

bool HttpClient::offline() {
    return offline_;
}

// Passing the 0 from a get() that asked nothing has no effect, since real ids start at 1.
void HttpClient::cancel(HttpRequestId id) {
    if (!World::exists()) return;
    if (HttpSystem* s = World::current().system<HttpSystem>()) s->client().abort(id);
}

}  // namespace eng
