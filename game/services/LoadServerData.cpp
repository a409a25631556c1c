/*
 * Brings the remote advertising settings into GameSettings, from the network or from a cached
 * copy. LoadData uses a fresh cache first, skips a server that failed lately, and otherwise starts
 * one download whose answer goes to onAnswer. When the server is skipped or cannot be reached,
 * fallBack accepts a cache of any age. These routes meet in finish, which tells the settings
 * whether a complete set of values was read.
 */
#include "game/services/LoadServerData.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/XmlDocument.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameSettings.h"
#include "game/core/Seam.h"

namespace gh {

namespace {

// Text of "//data/<package>/<name>"; nothing when the element or its text is missing.
std::optional<std::string> valueOf(const eng::XmlDocument& doc, const std::string& pkg,
                                   const char* name) {
    const eng::XmlNode n = doc.selectSingleNode("//data/" + pkg + "/" + name);
    if (!n) return std::nullopt;
    return n.firstChildText();
}

// A value that is not a decimal integer counts as 0.
int decimalOrZero(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // from_chars accepts a minus sign but not a plus, so a leading plus is stepped over.
    if (*first == '+') ++first;
    int v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    // Both checks matter: "15s" yields 15 but stops before the end, and "99999999999" is out of
    // range; each gives 0, while " +15 " gives 15.
    return ec == std::errc() && p == last ? v : 0;
}

}  // namespace

void LoadServerData::awake() {
    // The first component to wake serves the seam; a later one stays unattached.
    if (Instance) return;
    Instance = this;
    Seam<IRemoteSettings>::attach(this);
}

void LoadServerData::onDestroy() {
    if (request_) eng::HttpClient::cancel(request_);
    request_ = 0;
    // Destroying a duplicate must not detach the instance that is in use.
    if (Instance.get() == this) {
        Seam<IRemoteSettings>::detach(this);
        Instance.reset();
    }
}

std::filesystem::path LoadServerData::cachePath() {
    return eng::Platform::dataDir() / cacheFileName;
}

void LoadServerData::LoadData(const std::string& serverDataUrl, const std::string& serverDataName) {
    eng::log::info("LoadData");
    if (request_) return;  // one download at a time; its answer serves this call too
    // A fresh file that cannot be read completely does not end the call: it goes on towards the
    // server.
    if (cacheIsFresh() && fromCache(serverDataName)) {
        finish(true);
        return;
    }
    if (failedRecently(serverDataUrl)) {
        eng::log::debug("LoadData: the server failed lately; not asked again yet");
        fallBack(serverDataName);
        return;
    }
    if (!eng::HttpClient::isFetchable(serverDataUrl)) {
        eng::log::error("LoadData: not an http or https address: " + serverDataUrl);
        fallBack(serverDataName);
        return;
    }
    eng::Ref<LoadServerData> self(this);
    request_ = eng::HttpClient::get(
        serverDataUrl, timeoutSeconds,
        [self, serverDataName, serverDataUrl](const eng::HttpResult& r) {
            // The note about the server is updated outside the check of self, so it does not
            // depend on the component still existing.
            eng::Prefs& prefs = eng::Prefs::instance();
            if (r.ok) {
                // Any successful answer clears the note, even if its XML later proves broken, so
                // the retry delay applies to failed requests alone.
                prefs.deleteKey(failedUrlKey);
                prefs.deleteKey(failedAtKey);
            } else {
                prefs.setString(failedUrlKey, serverDataUrl);
                prefs.setInt(failedAtKey, static_cast<int>(std::time(nullptr)));
            }
            if (LoadServerData* s = self.get()) s->onAnswer(r, serverDataName);
        });
    eng::log::info("LoadData1");
    // An id of 0 means no download is in flight, so the cache has to step in here.
    if (!request_) fallBack(serverDataName);
}

void LoadServerData::onAnswer(const eng::HttpResult& r, const std::string& serverDataName) {
    // Cleared before finish() runs, so code that reacts to the result can call LoadData again
    // without being turned away as a duplicate.
    request_ = 0;
    if (!r.ok) {
        eng::log::info("LoadData3 " + r.error);
        fallBack(serverDataName);
        return;
    }
    eng::log::info("LoadData2");
    const eng::XmlDocument doc = eng::XmlDocument::parse(r.body);
    if (!doc.ok()) eng::log::error("LoadData: the settings file is broken: " + doc.error());
    GameSettings* settings = GameSettings::Instance.get();
    if (!settings) {
        eng::log::error("LoadData: no game settings to fill");
        return;
    }
    const bool complete = doc.ok() && readInto(doc, serverDataName, settings);
    // An incomplete answer never replaces the kept file, which stays available to later fallbacks.
    if (complete) saveCache(r.body);
    finish(complete);
}

void LoadServerData::fallBack(const std::string& serverDataName) {
    finish(fromCache(serverDataName));
}

bool LoadServerData::fromCache(const std::string& serverDataName) {
    GameSettings* settings = GameSettings::Instance.get();
    std::ifstream in(cachePath(), std::ios::binary);
    if (!settings || !in) return false;
    std::stringstream body;
    body << in.rdbuf();
    const eng::XmlDocument doc = eng::XmlDocument::parse(body.str());
    // A damaged cache leaves the defaults: it is checked whole before anything is copied.
    if (!doc.ok() || !readInto(doc, serverDataName, nullptr)) {
        eng::log::warn("LoadData: the cached settings file is unusable");
        return false;
    }
    eng::log::info("LoadData cached");
    // The same document has just passed the dry run, so this pass finds all six values and its
    // result needs no check.
    readInto(doc, serverDataName, settings);
    return true;
}

// With the default 43200 seconds, a file written 11 hours ago is fresh and one written 13 hours
// ago is not. A missing file counts as stale, since its time cannot be read.
bool LoadServerData::cacheIsFresh() const {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(cachePath(), ec);
    if (ec) return false;
    const auto age = std::filesystem::file_time_type::clock::now() - written;
    // A file from the future (a clock set back) is not trusted to be fresh.
    return age >= std::chrono::seconds(0) && age < std::chrono::seconds(refreshSeconds);
}

bool LoadServerData::failedRecently(const std::string& serverDataUrl) const {
    const eng::Prefs& prefs = eng::Prefs::instance();
    // The note covers one address only; a different address is tried at once.
    if (prefs.getString(failedUrlKey) != serverDataUrl) return false;
    const long since = static_cast<long>(std::time(nullptr)) - prefs.getInt(failedAtKey);
    // A note dated in the future, after the clock was set back, gives a negative age and does not
    // hold the server off.
    return since >= 0 && since < retrySeconds;
}

bool LoadServerData::readInto(const eng::XmlDocument& doc, const std::string& pkg,
                              GameSettings* s) {
    // Pairs an element name with the GameSettings member it fills, so one loop serves all the text
    // values.
    struct TextField {
        const char* name;
        std::string GameSettings::*field;
    };
    static constexpr TextField texts[] = {
        {"crossAdLink", &GameSettings::crossAdLink},
        {"crossAdImageLink", &GameSettings::crossAdImageLink},
        {"crossAdLinkInv", &GameSettings::crossAdLinkInv},
        {"crossAdImageLinkInv", &GameSettings::crossAdImageLinkInv},
    };
    for (const TextField& t : texts) {
        auto v = valueOf(doc, pkg, t.name);
        if (!v) {
            eng::log::warn(fmt::format("LoadData: no {} in the settings file", t.name));
            return false;
        }
        // Without settings the loop still visits every name, which is how the dry run finds a
        // missing element.
        if (!s) continue;
        (*s).*(t.field) = *v;
        eng::log::info(*v);
    }
    auto interval = valueOf(doc, pkg, "intervalInterstitital");
    if (!interval) return false;
    if (s) {
        // An element that is present but not a number stores 0 and still counts as read; only a
        // missing value makes the read incomplete.
        s->intervalInterstitital = decimalOrZero(*interval);
        eng::log::info(fmt::format("intervalInterstitital {}", s->intervalInterstitital));
    }
    auto first = valueOf(doc, pkg, "firstAdTime");
    if (!first) return false;
    if (s) {
        s->firstAdTime = decimalOrZero(*first);
        eng::log::info(fmt::format("firstAdTime {}", s->firstAdTime));
    }
    return true;
}

void LoadServerData::finish(bool isCompleteLoad) {
    // Failures are reported too, so the settings hear the outcome either way.
    if (GameSettings* s = GameSettings::Instance.get()) s->afterServerDataLoaded(isCompleteLoad);
}

void LoadServerData::saveCache(const std::string& body) {
    // Written aside and renamed, so a killed game never leaves half a file.
    std::error_code ec;
    // An error here is not examined by itself: without the folder the stream below cannot open,
    // and the check after writing reports it.
    std::filesystem::create_directories(eng::Platform::dataDir(), ec);
    const auto path = cachePath();
    const auto tmp = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, so the remaining buffered text is
        // written out first.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << body;
        if (!out) {
            eng::log::warn("LoadData: cannot keep the settings file in " + path.string());
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) eng::log::warn("LoadData: cannot keep the settings file: " + ec.message());
}

}  // namespace gh
