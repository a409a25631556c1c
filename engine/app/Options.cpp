/*
 * Turns the command line into one AppOptions and holds the help text. parseOptions looks each
 * argument up in two tables built per call: flags, which set a bool, and options that hand the
 * following argument to a setter. Both tables write straight into the same local result, which is
 * returned only once every argument has been accepted. The first bad argument ends the parse with
 * a one-line error, and whatever was filled in so far is dropped.
 */
#include "engine/app/Options.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <map>

namespace eng {

std::string usageText() {
    return "usage: grimhallow [options]\n"
           "  --headless            no window and no sound device; 1/60 s per frame, as fast as "
           "possible\n"
           "  --exec \"cmd; cmd\"     run console commands\n"
           "  --script FILE         run console commands from a file (one per line, # comments)\n"
           "  --scene NAME          start this scene instead of the main menu\n"
           "  --data-dir DIR        where saves live (default: $XDG_DATA_HOME/grimhallow)\n"
           "  --frames N            exit after N frames\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --stats               print frame_ms median and p95 at exit\n"
           "  --window WxH          window size (default 1024x576)\n"
           "  --fullscreen          full screen\n"
           "  --gles                OpenGL ES 3.0 context instead of OpenGL 3.3 core\n"
           "  --content DIR         content folder (default: the source tree's content/)\n"
           "  --assets DIR          generated asset folder (default: the build's assets/)\n"
           "  --offline             no network requests (remote settings from the kept copy)\n"
           "  --verbose             debug log lines\n"
           "  --help, --version\n";
}

namespace {
// Accepts only text that is a number to its last character: "12a" leaves p short of e, "" and "+5"
// are refused by from_chars, and an overflow sets ec. A minus sign does pass, so callers check the
// range themselves.
bool parseLong(const char* s, long& v) {
    const char* e = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, e, v);
    return ec == std::errc() && p == e;
}
}  // namespace

std::optional<AppOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
    AppOptions o;
    using Setter = std::function<bool(const char*)>;
    // The setters capture o by reference and the flag table holds pointers into it, so neither
    // table may outlive this call. A setter returning false becomes the "bad value" error below.
    const std::map<std::string, Setter> withValue = {
        {"--exec",
         [&](const char* v) {
             // Repeated --exec options add up, joined with the separator Console::queue splits on:
             // "a" then "b" gives "a; b". For the other options the last one given wins.
             o.exec += std::string(o.exec.empty() ? "" : "; ") + v;
             return true;
         }},
        {"--script",
         [&](const char* v) {
             o.script = v;
             return true;
         }},
        {"--scene",
         [&](const char* v) {
             o.scene = v;
             return true;
         }},
        {"--data-dir",
         [&](const char* v) {
             o.dataDir = v;
             // An empty value is refused, so an empty string in the result still means the option
             // was not given.
             return *v != 0;
         }},
        {"--screenshot",
         [&](const char* v) {
             o.screenshot = v;
             return *v != 0;
         }},
        {"--content",
         [&](const char* v) {
             o.contentDir = v;
             return *v != 0;
         }},
        {"--assets",
         [&](const char* v) {
             o.assetDir = v;
             return *v != 0;
         }},
        {"--frames", [&](const char* v) { return parseLong(v, o.frames) && o.frames >= 0; }},
        {"--window",
         [&](const char* v) {
             // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails
             // because parseLong refuses "720x2".
             const char* x = std::strchr(v, 'x');
             if (!x) return false;
             long w, h;
             // The left part is copied to get a terminated string; the right part already ends
             // where the argument does.
             if (!parseLong(std::string(v, x).c_str(), w) || !parseLong(x + 1, h)) return false;
             // Checked while still long, so the casts below cannot lose anything. The limits 64
             // and 16384 are themselves accepted.
             if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             return true;
         }},
    };
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                                {"--stats", &o.stats},
                                                {"--fullscreen", &o.fullscreen},
                                                {"--gles", &o.gles},
                                                {"--offline", &o.offline},
                                                {"--verbose", &o.verbose},
                                                {"--help", &o.help},
                                                {"-h", &o.help},
                                                {"--version", &o.version}};
    // Starts at 1 because argv[0] is the program, not an option.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
            continue;
        }
        auto s = withValue.find(a);
        if (s == withValue.end()) {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "option " + a + " needs a value";
            return std::nullopt;
        }
        // The next argument is the value even if it starts with dashes; advancing i here keeps the
        // loop from reading it as an option.
        const char* v = argv[++i];
        if (!s->second(v)) {
            error = "bad value \"" + std::string(v) + "\" for " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace eng
