/*
 * Turns the row-based text of a house into a Source of rooms, openings, lights, props and
 * bindings, then checks that the pieces fit together. parseSource flattens include rows into one
 * list of lines, splits each line into words, sorts those into positional values and key=value
 * pairs in a LineReader, and fills one record per row. It reads from top to bottom, so materials,
 * defaults and rooms act on the rows below them. A row that fails in its own branch adds no
 * record, but reading goes on, so one run gathers many mistakes. checkSource comes afterwards and
 * also completes the Source with facts that need the whole plan. Both report problems through the
 * errors list they are given.
 */
#include "LevelSource.h"
#include "PropCall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace levelgen {

namespace {

// The whole string has to be one finite number: strtod must stop at the terminating zero, so "3m"
// fails, and "inf" and "nan" fail the finite test. On failure out may already be overwritten ("3m"
// leaves 3 in it), so a caller must not count on its old value.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

// Takes a whole value in whatever form strtod reads: "2.0" gives 2 and "1e2" gives 100, while
// "2.5" fails. Unlike parseNumber it writes out only on success.
bool parseInt(const std::string& s, int& out) {
    double d;
    if (!parseNumber(s, d) || d != std::floor(d)) return false;
    out = static_cast<int>(d);
    return true;
}

// Splits a line into words; "quoted text" is one word; '#' at the start of a word starts a
// comment (inside a word it is a reference: linkedPortal=#otherEnd).
std::vector<std::string> words(const std::string& line) {
    // The flag any tells an empty word from no word: a pair of quotes sets it without adding a
    // character, so "" is a word of its own. Quotes may also open inside a word: title="Great
    // hall" becomes the one word title=Great hall, which is how a key's value holds spaces. A
    // quote left open takes the rest of the line.
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                cur += c;
            continue;
        }
        if (c == '#' && !any) break;
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A carriage return counts as a blank, because included files are read in binary mode
            // and a CRLF line arrives with its \r.
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) out.push_back(cur);
    return out;
}

// One row taken apart: key=value words in keys, the other words after the keyword in positional.
// The getters that look up a key also note it in used, even when it is absent, so finish can tell
// which keys nobody asked for. error does not stop the row; it clears ok, and the row's branch
// tests ok before it stores a record. file and errors are references and must outlive the reader.
struct LineReader {
    const std::string& file;
    int line;
    std::vector<std::string>& errors;
    std::vector<std::string> positional;
    std::map<std::string, std::string> keys;
    std::set<std::string> used;
    bool ok = true;

    void error(const std::string& what) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + what);
        ok = false;
    }
    // Does not mark the key as used. A branch that tests a key this way must still read it through
    // a getter, or finish calls it unknown.
    bool has(const std::string& k) const { return keys.count(k) != 0; }
    std::string str(const std::string& k, const std::string& def) {
        used.insert(k);
        auto it = keys.find(k);
        return it == keys.end() ? def : it->second;
    }
    // An absent key gives def silently; a malformed value is reported and gives def too, so the
    // branch can go on and find further mistakes in the row.
    double num(const std::string& k, double def) {
        used.insert(k);
        auto it = keys.find(k);
        if (it == keys.end()) return def;
        double v;
        if (!parseNumber(it->second, v)) {
            error(k + "=" + it->second + " is not a number");
            return def;
        }
        return v;
    }
    // The key is required here. "-1..2.5" splits at the first "..", giving a = -1 and b = 2.5;
    // "4..4" and "4..0" are refused, so a stored room has a positive width and depth.
    bool range(const std::string& k, double& a, double& b) {
        used.insert(k);
        auto it = keys.find(k);
        if (it == keys.end()) {
            error("needs " + k + "=FROM..TO");
            return false;
        }
        const auto p = it->second.find("..");
        if (p == std::string::npos || !parseNumber(it->second.substr(0, p), a) ||
            !parseNumber(it->second.substr(p + 2), b) || b <= a) {
            error(k + "=" + it->second + " is not FROM..TO with FROM < TO");
            return false;
        }
        return true;
    }
    // Returns false both for an absent key, which is no error, and for a malformed one, which is.
    // Numbers go into out as they are read, so a bad third part leaves the first two changed; the
    // light row therefore reads into a local array and copies it on true.
    bool triple(const std::string& k, double* out) {
        used.insert(k);
        auto it = keys.find(k);
        if (it == keys.end()) return false;
        std::stringstream ss(it->second);
        std::string part;
        int n = 0;
        while (std::getline(ss, part, ',')) {
            // The count is tested before out[n] is handed over, so a fourth number is refused and
            // not written past the end of the array.
            if (n >= 3 || !parseNumber(part, out[n])) {
                error(k + "=" + it->second + " is not three numbers R,G,B");
                return false;
            }
            ++n;
        }
        if (n != 3) error(k + "=" + it->second + " is not three numbers R,G,B");
        return n == 3;
    }
    // i counts from 0 after the keyword, the message from 1. A missing or malformed value is
    // reported and read as 0, so the record can still be filled in before ok decides whether it is
    // stored.
    double pos(std::size_t i) {
        double v = 0;
        if (i >= positional.size())
            error("missing value " + std::to_string(i + 1));
        else if (!parseNumber(positional[i], v))
            error("\"" + positional[i] + "\" is not a number");
        return v;
    }
    void needPositional(std::size_t n, const std::string& form) {
        if (positional.size() != n) error("expected: " + form);
    }
    // Has to run after the branch has read the keys it knows. By then the record is already
    // stored, so an unknown key adds a message but does not take the record back.
    void finish() {
        for (const auto& [k, v] : keys)
            if (!used.count(k)) error("unknown key " + k);
    }
};

// The 'N' returned after an error only gives the caller a valid letter to go on with; the error
// has cleared ok, so the row is dropped.
char parseSide(LineReader& r, const std::string& s) {
    if (s == "N" || s == "S" || s == "E" || s == "W") return s[0];
    r.error("side \"" + s + "\" is not N, S, E or W");
    return 'N';
}

// For messages: %g keeps six significant digits and drops trailing zeros, so 3.20 prints as 3.2.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}


// Component fields whose integer is an index into the catalogue's states. propValue resolves a
// state's name for these, and state= on a prop row rewrites them.
const std::set<std::string> kStateFields = {"actionID",  "actionIdnew",      "actionIDAdd",
                                            "selfState", "dementorActionID", "myIndInGameStates"};
// The same for items, except that ids count from 1 and 0 stands for no item.
const std::set<std::string> kItemFields = {"itemForAddID", "itemForRemoveID", "totKeyId",
                                           "NeTotKeyId"};

// Templates by path, read once per run; a null value marks one that cannot be read.
struct TemplateCache {
    std::string contentDir;
    // get hands out pointers into this map and callers keep them while further templates load.
    // std::map leaves its elements where they are on insertion; a container that moves them would
    // leave those pointers dangling.
    std::map<std::string, nlohmann::json> loaded;

    // A template that is itself an instance of another (a variant by overrides) is seen as
    // the one it builds on: its components and children are that one's.
    const nlohmann::json* get(const std::string& path, int depth = 0) {
        auto it = loaded.find(path);
        if (it == loaded.end()) {
            // An unreadable file leaves j null, and malformed text comes back discarded because
            // exceptions are off. Both are stored as null, so a second request for the path
            // neither opens the file nor parses it again.
            nlohmann::json j;
            std::ifstream in(std::filesystem::path(contentDir) / "resources" / (path + ".json"),
                             std::ios::binary);
            if (in) j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded() || !j.is_object()) j = nullptr;
            it = loaded.emplace(path, std::move(j)).first;
        }
        const nlohmann::json& t = it->second;
        // A template passes through to its base only when it has neither components nor children
        // of its own. The first call has depth 0 and a call at depth 4 gives up with null, so four
        // steps are followed at most and two templates that name each other cannot recurse without
        // end.
        if (t.is_object() && t.contains("template") && t["template"].is_string() &&
            !t.contains("components") && !t.contains("children"))
            return depth < 4 ? get(t["template"].get<std::string>(), depth + 1) : nullptr;
        return t.is_null() ? nullptr : &t;
    }
};

// Every component of a template with its child path and its index among its object's
// components of the same type. Nested templates keep their own fields.
void forEachComponent(const nlohmann::json& o, const std::string& path,
                      const std::function<void(const std::string&, const std::string&, int,
                                               const nlohmann::json&)>& fn) {
    if (o.contains("components") && o["components"].is_array()) {
        // Counts restart for each object: a MeshRenderer followed by two BoxColliders gets the
        // indices 0, 0 and 1. This is the N that TYPE[N] on a prop row selects.
        std::map<std::string, int> seen;
        for (const auto& c : o["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            fn(path, type, seen[type]++, c);
        }
    }
    if (o.contains("children") && o["children"].is_array())
        for (const auto& ch : o["children"]) {
            // A child that places another template is passed over whole, with what lies below it,
            // so a row's field overrides cannot reach into it. The top object has the empty path
            // and its own name appears in no path: a grandchild is door/handle.
            if (!ch.is_object() || ch.contains("template") || !ch.contains("name")) continue;
            const std::string n = ch["name"].get<std::string>();
            forEachComponent(ch, path.empty() ? n : path + "/" + n, fn);
        }
}

// Every named child of a template, by path, not into the templates it places.
void forEachChild(const nlohmann::json& o, const std::string& path,
                  const std::function<void(const std::string&)>& fn) {
    if (!o.contains("children") || !o["children"].is_array()) return;
    for (const auto& ch : o["children"]) {
        if (!ch.is_object() || !ch.contains("name") || !ch["name"].is_string()) continue;
        const std::string p = path.empty() ? ch["name"].get<std::string>()
                                           : path + "/" + ch["name"].get<std::string>();
        // Unlike forEachComponent, this reports a child that places a template and stops below it,
        // so that child can still be renamed with PATH:name=NEW.
        fn(p);
        if (!ch.contains("template")) forEachChild(ch, p, fn);
    }
}

// The first value a template gives any of `fields`: the state (or item) it is built around.
std::optional<int> firstValueOf(const nlohmann::json& t, const std::set<std::string>& fields) {
    // The first hit in walk order wins: an object's own components come before its children, and
    // within one component the fields are tried in the set's sorted order. The walk has no early
    // exit, so the later calls return at once when found is set. The result is empty if no listed
    // field holds an integer.
    std::optional<int> found;
    forEachComponent(t, "", [&](const std::string&, const std::string&, int,
                                const nlohmann::json& c) {
        if (found) return;
        for (const auto& f : fields)
            if (c.contains(f) && c[f].is_number_integer()) {
                found = c[f].get<int>();
                return;
            }
    });
    return found;
}

// Whole values are written without a decimal point, so they stay JSON integers: 3 gives 3, where
// dumping the double would give 3.0, which is_number_integer refuses. 2.5 stays 2.5. The 1e15
// limit keeps the cast to long long within its range.
std::string jsonNumber(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return nlohmann::json(d).dump();
}

// An object counts as a curve when it has a string path with a property beside it. The search goes
// through the whole value, so it does not depend on where a controller keeps its curves. Paths are
// collected as written, relative to the animator that plays them.
void curvePaths(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("path") && j["path"].is_string() && j.contains("property"))
            out.push_back(j["path"].get<std::string>());
        for (const auto& [k, v] : j.items()) curvePaths(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) curvePaths(v, out);
    }
}

// The slash is added before the prefix test so that door2 is not taken to lie in door. door/handle
// does, and so does door itself.
bool within(const std::string& path, const std::string& node) {
    return path == node || path.rfind(node + "/", 0) == 0;
}

// The touch targets of a template that may take the prop's name: not those an animator of
// the template finds by their name (renaming them would cut its curves off).
template <class Templates>
std::vector<std::string> renamableTouchPaths(const nlohmann::json& t, Templates& templates) {
    std::vector<std::string> touch;
    std::vector<std::pair<std::string, std::string>> animated;  // animator's path, curve's
    forEachComponent(t, "", [&](const std::string& path, const std::string& type, int,
                                const nlohmann::json& c) {
        if (type == "TouchListener" && !path.empty()) touch.push_back(path);
        if (type != "Animator" || !c.contains("controller") || !c["controller"].is_string())
            return;
        std::vector<std::string> curves;
        if (const nlohmann::json* ctl = templates.get(c["controller"].get<std::string>()))
            curvePaths(*ctl, curves);
        // An empty curve path names no child, so no renaming can cut it. The others are joined to
        // the animator's path, which makes them comparable with the touch paths, since both then
        // start at the template's top.
        for (const auto& b : curves)
            if (!b.empty()) animated.push_back({path, path.empty() ? b : path + "/" + b});
    });
    std::vector<std::string> out;
    for (const auto& tp : touch) {
        bool cut = false;
        // Renaming tp cuts a curve only if the curve leads to or through tp and its animator
        // stands outside. With an animator at the top and a curve on door/handle, the target door
        // is held back, because the curve finds door by name. With the animator on door itself,
        // the name door is not part of the search and door may be renamed.
        for (const auto& [animator, curve] : animated)
            cut = cut || (within(curve, tp) && !within(animator, tp));
        if (!cut) out.push_back(tp);
    }
    return out;
}

// "call:OBJECT.Component.op[(ARG)]+..." is a callback list (a touch's onPressed, an arrival's
// onTeleportComplete): a press reaching a scripted operation, e.g.
// call:location.LocationScript1.pressedObelisk1. ARG is a number, a "#id" or a word.
bool callValue(const std::string& v, std::string& json, std::string& error) {
    nlohmann::json list = nlohmann::json::array();
    // Drops the five characters of "call:". The text is split at plus signs before parentheses are
    // looked at, so an ARG cannot contain one.
    std::stringstream ss(v.substr(5));
    std::string one;
    while (std::getline(ss, one, '+')) {
        nlohmann::json cb;
        if (const auto open = one.find('('); open != std::string::npos) {
            // The second test refuses empty parentheses: in "a.b.c()" the bracket is at 5 and the
            // size is 7, so 5 + 2 >= 7 holds.
            if (one.back() != ')' || open + 2 >= one.size())
                return error = "call " + one + ": the argument is written (ARG)", false;
            const std::string arg = one.substr(open + 1, one.size() - open - 2);
            double d;
            // A numeric argument goes through jsonNumber, so 2 stays an integer; anything else, a
            // "#id" included, becomes a JSON string.
            cb["arg"] = parseNumber(arg, d) ? nlohmann::json::parse(jsonNumber(d))
                                            : nlohmann::json(arg);
            one = one.substr(0, open);
        }
        // The argument has been cut off by now, so a dot in (2.5) cannot be mistaken for the last
        // one. The first and last dots divide the rest: location.LocationScript1.pressedObelisk1
        // gives the target #location, the component LocationScript1 and the op pressedObelisk1.
        // With fewer than two dots, or with nothing before the first or after the last, the call
        // is refused.
        const auto d1 = one.find('.'), d2 = one.rfind('.');
        if (d1 == std::string::npos || d1 == d2 || d1 == 0 || d2 + 1 == one.size())
            return error = "call " + one + ": write OBJECT.Component.op", false;
        cb["target"] = "#" + one.substr(0, d1);
        cb["component"] = one.substr(d1 + 1, d2 - d1 - 1);
        cb["op"] = one.substr(d2 + 1);
        list.push_back(cb);
    }
    json = list.dump();
    return true;
}

// "@Type.op[(ARG)]" is short for "call:location.Type.op[(ARG)]": the location object's own.
bool callbackValue(const std::string& v, std::string& json, std::string& error) {
    return callValue("call:location." + v.substr(1), json, error);
    return true;
}

// A value of a `prop` row as JSON: states and items by name or number, references "#id",
// numbers, true/false, comma lists of numbers, calls ("call:..." or "@Type.op"), otherwise a
// string.
bool propValue(const Catalogue& cat, const std::string& field, const std::string& v,
               std::string& json, std::string& error) {
    // The order of the tests matters. Calls come first, whatever the field; state and item fields
    // come before plain numbers, so a number given for them is checked against the catalogue and
    // not passed on as it stands.
    if (v.rfind("call:", 0) == 0) return callValue(v, json, error);
    if (kStateFields.count(field)) {
        const int i = cat.stateIndex(v);
        if (i < 0) return error = "no state \"" + v + "\"", false;
        json = std::to_string(i);
        return true;
    }
    if (kItemFields.count(field)) {
        const int i = cat.itemId(v);
        // itemId returns 0 for an unknown name and for "0" alike, so the literal 0 is let through
        // here as the way to write no item.
        if (i == 0 && v != "0") return error = "no item \"" + v + "\"", false;
        json = std::to_string(i);
        return true;
    }
    if (v.starts_with('@')) return callbackValue(v, json, error);
    double d;
    if (parseNumber(v, d)) {
        json = jsonNumber(d);
        return true;
    }
    if (v == "true" || v == "false") {
        json = v;
        return true;
    }
    if (v.find(',') != std::string::npos) {
        std::stringstream ss(v);
        std::string part;
        json = "[";
        // The list form holds only if its parts are numbers: 1,0.5,2 gives [1,0.5,2]. Otherwise
        // the text built here is overwritten below and the value becomes a string, so a sentence
        // with a comma still works.
        bool numeric = true;
        while (std::getline(ss, part, ',')) {
            if (!parseNumber(part, d)) numeric = false;
            json += (json.size() > 1 ? "," : "") + jsonNumber(d);
        }
        json += "]";
        if (numeric) return true;
    }
    // dump adds the quotes and escapes what needs it. References such as #otherEnd end here too
    // and stay strings.
    json = nlohmann::json(v).dump();
    return true;
}

}  // namespace

// Takes an index or a name and returns -1 for neither. Text that reads as a whole number is not
// tried as a name. With 5 states "4" is valid and "5" gives -1; if two states share a name, the
// first is found.
int Catalogue::stateIndex(const std::string& s) const {
    int n;
    if (parseInt(s, n)) return n >= 0 && n < static_cast<int>(stateNames.size()) ? n : -1;
    auto it = std::find(stateNames.begin(), stateNames.end(), s);
    return it == stateNames.end() ? -1 : static_cast<int>(it - stateNames.begin());
}

// Ids count from 1, so the first name gives 1 and 0 is free to mean not found. With 3 items "3" is
// valid and "4" gives 0.
int Catalogue::itemId(const std::string& s) const {
    int n;
    if (parseInt(s, n)) return n >= 1 && n <= static_cast<int>(itemNames.size()) ? n : 0;
    auto it = std::find(itemNames.begin(), itemNames.end(), s);
    return it == itemNames.end() ? 0 : static_cast<int>(it - itemNames.begin()) + 1;
}

bool Catalogue::hasTag(const std::string& t) const {
    return std::find(tags.begin(), tags.end(), t) != tags.end();
}

// Takes world coordinates and returns the world height of the floor there. f runs from 0 at rampA
// to 1 at rampB and is clamped, so the floor is level before and after the slope. With y = 0, z0 =
// 10 and ramp=N:1:3:1, z = 12 gives d = 2, f = 0.5 and a height of 0.5. The divisor is positive
// because the room row refuses rampB <= rampA.
double Room::floorAt(double x, double z) const {
    if (!rampDir || rise == 0) return y;
    double d = 0;  // distance from the low wall
    switch (rampDir) {
        case 'N':
            d = z - z0;
            break;
        case 'S':
            d = z1 - z;
            break;
        case 'E':
            d = x - x0;
            break;
        default:
            d = x1 - x;
            break;
    }
    const double f = std::clamp((d - rampA) / (rampB - rampA), 0.0, 1.0);
    return y + rise * f;
}

// The pointer leads into the rooms vector, so it holds only until another room is added. Null
// means no such room, and checkSource passes over records whose room is not found.
const Room* Source::room(const std::string& n) const {
    for (const auto& r : rooms)
        if (r.name == n) return &r;
    return nullptr;
}

// Takes an index into the expanded source, as the records store it in line. Entry 0 is a
// placeholder, so real rows start at 1; an index outside the table gives just the main file's
// name.
std::string Source::where(int line) const {
    if (line <= 0 || line >= static_cast<int>(lineFiles.size())) return file;
    return lineFiles[static_cast<std::size_t>(line)] + ":" +
           std::to_string(lineNumbers[static_cast<std::size_t>(line)]);
}

namespace {

// A line keeps the file and number it came from, because its position in the expanded list differs
// from both as soon as something is included.
struct SourceLine {
    std::string file;
    int line = 0;
    std::string text;
};

// The source with every "include NAME" row replaced by that file's lines. Included files sit
// beside the source in CONTENT_DIR/house and are named plainly: no folders, no "..".
void expandIncludes(const std::string& text, const std::string& file, const Catalogue& cat,
                    std::vector<SourceLine>& out, std::set<std::string>& open,
                    std::vector<std::string>& errors) {
    std::stringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const auto w = words(raw);
        if (w.empty() || w[0] != "include") {
            out.push_back({file, lineNo, raw});
            continue;
        }
        auto err = [&](const std::string& what) {
            errors.push_back(file + ":" + std::to_string(lineNo) + ": " + what);
        };
        if (w.size() != 2) {
            err("expected: include FILE");
            continue;
        }
        const std::string& name = w[1];
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.rfind(".", 0) == 0) {
            err("include names a file beside the source: " + name);
            continue;
        }
        // The label is the name used in messages and in open. For the source house/main.txt, the
        // row include attic.txt gets house/attic.txt, so files named from different depths compare
        // equal.
        const auto slash = file.rfind('/');
        const std::string label = (slash == std::string::npos ? "" : file.substr(0, slash + 1)) + name;
        // open holds the files being expanded at this moment, from the main source down to this
        // one, since a label is erased once its file is done. The same file may thus be included
        // twice in a row, while a chain that returns to a file still open is reported before it
        // can recurse without end.
        if (open.count(label)) {
            err(name + " includes itself");
            continue;
        }
        std::ifstream f(std::filesystem::path(cat.contentDir) / "house" / name, std::ios::binary);
        if (!f) {
            err("cannot read " + label);
            continue;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        open.insert(label);
        expandIncludes(ss.str(), label, cat, out, open, errors);
        open.erase(label);
    }
}

}  // namespace

// Reports into errors and returns whatever could be read, so the caller has to look at errors
// before using the result. Names of rooms, materials and templates are resolved while reading;
// checks that need the complete plan are left to checkSource.
Source parseSource(const std::string& text, const std::string& file, const Catalogue& cat,
                   std::vector<std::string>& errors) {
    Source s;
    s.file = file;
    // These are the names a switch row may use; another name is an error. Both start off.
    s.switches = {{"LocationScript1", false}, {"HeroTriggerScript", false}};
    // Values a room takes for keys its row leaves out. A defaults row changes them for the rooms
    // after it, and only for the keys listed here.
    std::map<std::string, std::string> defaults = {
        {"h", "3.2"},        {"floor", "derev"},   {"floormat", "woodFloor"},
        {"wall", "plaster"}, {"ceil", "darkWood"}, {"place", "1"}};
    TemplateCache templates{cat.contentDir, {}};
    std::vector<SourceLine> lines;
    // Starts with the main source itself, so that an included file cannot include it again.
    std::set<std::string> open{file};
    expandIncludes(text, file, cat, lines, open, errors);
    // Rows keep their index in the expanded source; where() turns it back into FILE:LINE.
    s.lineFiles.assign(1, file);
    s.lineNumbers.assign(1, 0);
    for (const auto& l : lines) {
        s.lineFiles.push_back(l.file);
        s.lineNumbers.push_back(l.line);
    }
    int lineNo = 0;
    for (const auto& src : lines) {
        ++lineNo;
        auto w = words(src.text);
        if (w.empty()) continue;
        // The reader gets the row's own file and line for its messages, while the records below
        // store lineNo, the expanded index that where() turns back.
        LineReader r{src.file, src.line, errors, {}, {}, {}};
        const std::string kw = w[0];
        for (std::size_t i = 1; i < w.size(); ++i) {
            // The first equals sign divides the word, so a value may hold more of them: a=b=c has
            // the key a and the value b=c. A word that starts with one is positional. emplace
            // refuses a second use of a key, so the first value stands and the row is in error.
            const auto eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0)
                r.positional.push_back(w[i]);
            else if (!r.keys.emplace(w[i].substr(0, eq), w[i].substr(eq + 1)).second)
                r.error("key " + w[i].substr(0, eq) + " given twice");
        }
        auto material = [&](const std::string& key, const std::string& def) {
            const std::string m = r.str(key, def);
            if (!s.materials.count(m)) r.error("no material \"" + m + "\" (declare it first)");
            return m;
        };
        // A room whose own row failed was not stored, so the rows placed in it are reported as
        // well. Mending the room clears both.
        auto needRoom = [&](const std::string& n) {
            if (!s.room(n)) r.error("no room \"" + n + "\" (rooms come before what they hold)");
        };
        if (kw == "material") {
            r.needPositional(2, "material NAME RESOURCE");
            if (r.ok) s.materials[r.positional[0]] = r.positional[1];
        } else if (kw == "defaults") {
            r.needPositional(0, "defaults key=value ...");
            for (const auto& [k, v] : r.keys) {
                if (!defaults.count(k)) {
                    r.error("no default for " + k);
                    continue;
                }
                // The value is not examined here but when a room takes it, so a bad default is
                // reported at the room's row. Marking the key as used is done by hand because no
                // getter reads it.
                defaults[k] = v;
                r.used.insert(k);
            }
        } else if (kw == "settings") {
            r.needPositional(0, "settings ambient=R,G,B fog=R,G,B fogstart=A fogend=B navcell=C");
            // A key left out changes nothing: triple does not touch the array, and the num calls
            // below pass the present value as their fallback. fog keeps its colour in entries 0 to
            // 2, its start in 3 and its end in 4.
            r.triple("ambient", s.ambient);
            r.triple("fog", s.fog);
            s.fog[3] = r.num("fogstart", s.fog[3]);
            s.fog[4] = r.num("fogend", s.fog[4]);
            s.navCell = r.num("navcell", s.navCell);
            if (s.navCell < 0.05 || s.navCell > 0.3) r.error("navcell is 0.05..0.3");
        } else if (kw == "switch") {
            r.needPositional(2, "switch LocationScript1|HeroTriggerScript on|off");
            if (r.ok) {
                if (!s.switches.count(r.positional[0]))
                    r.error("nothing called \"" + r.positional[0] + "\" can be switched");
                else if (r.positional[1] != "on" && r.positional[1] != "off")
                    r.error("switch to on or off");
                else
                    s.switches[r.positional[0]] = r.positional[1] == "on";
            }
        } else if (kw == "room") {
            r.needPositional(1, "room NAME x=A..B z=A..B y=Y ...");
            Room room;
            room.line = lineNo;
            room.name = r.positional.empty() ? "" : r.positional[0];
            // Defaults go into the row's own keys before the getters run; keys the row gives
            // itself are kept. From here on h, floor, floormat, wall, ceil and place are present
            // for each room, so the fallbacks below matter for them only after a malformed number.
            for (const auto& [k, v] : defaults)
                if (!r.keys.count(k)) r.keys[k] = v;
            r.range("x", room.x0, room.x1);
            r.range("z", room.z0, room.z1);
            room.y = r.num("y", 0);
            room.h = r.num("h", 3.2);
            room.place = static_cast<int>(r.num("place", 1));
            room.title = r.str("title", "");
            const std::string floor = r.str("floor", "derev");
            if (floor == "derev")
                room.floorTag = "floorDerev";
            else if (floor == "kamen")
                room.floorTag = "floorKamen";
            else if (floor == "metall")
                room.floorTag = "floorMetall";
            else
                r.error("floor=" + floor + " is not derev, kamen or metall");
            room.floorMat = material("floormat", "woodFloor");
            room.wallMat = material("wall", "plaster");
            room.ceilMat = material("ceil", "darkWood");
            room.ceiling = r.str("ceiling", "yes") != "no";
            if (r.has("ramp")) {
                // ramp=DIR:FROM:TO:RISE, distances from the low wall.
                std::stringstream ss(r.str("ramp", ""));
                // A part left out stays an empty string, which parseNumber refuses, so N:1:3 is
                // reported and not read as a rise of 0.
                std::string d, a, b, rise;
                std::getline(ss, d, ':');
                std::getline(ss, a, ':');
                std::getline(ss, b, ':');
                std::getline(ss, rise, ':');
                room.rampDir = parseSide(r, d);
                if (!parseNumber(a, room.rampA) || !parseNumber(b, room.rampB) ||
                    !parseNumber(rise, room.rise) || room.rampB <= room.rampA)
                    r.error("ramp is DIR:FROM:TO:RISE with FROM < TO");
                // Measured along the ramp's direction, so x and z must have been read before. In a
                // room with z=0..6, ramp=N:1:7:2 is refused because 7 lies past the far wall.
                const double len = (room.rampDir == 'N' || room.rampDir == 'S') ? room.z1 - room.z0
                                                                                : room.x1 - room.x0;
                if (room.rampB > len) r.error("the ramp runs past the far wall");
                if (room.rise <= 0) r.error("a ramp rises: give y at its low end");
                // The slope is in radians, and 0.62 is about 35.5 degrees. A rise of 1 over a run
                // of 2 gives 0.46 and passes; 1.5 over 2 gives 0.64 and is refused.
                if (std::atan2(std::abs(room.rise), room.rampB - room.rampA) > 0.62)
                    r.error("the ramp is steeper than a hero walks (35 degrees)");
            }
            // The first room of a name is kept and the second dropped, so Source::room has one
            // answer for a name.
            if (s.room(room.name)) r.error("room \"" + room.name + "\" defined twice");
            if (r.ok) s.rooms.push_back(room);
        } else if (kw == "open") {
            r.needPositional(2, "open ROOM_A ROOM_B at=C [w= h= door=STATE key=ITEM swing=a|b]");
            Opening o;
            o.line = lineNo;
            if (r.positional.size() == 2) {
                o.a = r.positional[0];
                o.b = r.positional[1];
                needRoom(o.a);
                needRoom(o.b);
            }
            if (!r.has("at")) r.error("needs at=C (the world coordinate along the wall)");
            o.at = r.num("at", 0);
            o.w = r.num("w", 1.1);
            o.h = r.num("h", 2.2);
            if (r.has("door")) {
                const std::string d = r.str("door", "");
                o.doorState = cat.stateIndex(d);
                if (o.doorState < 0) r.error("no state \"" + d + "\" in the catalogue");
                o.doorName = o.doorState >= 0 ? cat.stateNames[o.doorState] : d;
                // A count of 3 means that the values 0, 1 and 2 exist, which covers closed and
                // open.
                if (o.doorState >= 0 && cat.stateValueCounts[o.doorState] < 3)
                    r.error("state \"" + d + "\" has no values closed (1) and open (2)");
                // The door is called after its state unless name= says otherwise. Two doors on one
                // state need that key, because checkSource refuses a second door of the same name.
                // It is read only beside door=, so without a door it is reported as unknown.
                o.doorName = r.str("name", o.doorName);
            }
            if (r.has("key")) {
                const std::string k = r.str("key", "");
                o.keyItem = cat.itemId(k);
                if (!o.keyItem) r.error("no item \"" + k + "\" in the catalogue");
                if (o.doorState < 0) r.error("a key needs a door");
            }
            const std::string swing = r.str("swing", "b");
            if (swing != "a" && swing != "b") r.error("swing is a or b");
            o.swingIntoA = swing == "a";
            const std::string kind = r.str("kind", "hinged");
            if (kind != "hinged" && kind != "sliding" && kind != "passage")
                r.error("kind is hinged, sliding or passage");
            o.sliding = kind == "sliding";
            o.passage = kind == "passage";
            // Five values are 0 to 4, with shut at 1 and sealed at 4. The default below counts 2
            // and 3, open and passed, as the values in which the way is free.
            if (o.passage && o.doorState >= 0 && cat.stateValueCounts[o.doorState] < 5)
                r.error("a passage's state needs the values shut, open, passed and sealed");
            if (o.passage) o.openValues = {2, 3};
            if (o.doorState >= 0) o.valueCount = cat.stateValueCounts[o.doorState];
            // Value 0 is refused and the highest allowed is valueCount - 1, so a state with 3
            // values takes 1 and 2. It reads valueCount when called, so the count must be set
            // before press= and open= are read.
            auto valueOk = [&](int v) { return v >= 1 && v < o.valueCount; };
            if (r.has("press")) {
                const std::string p = r.str("press", "");
                const auto c = p.find(':');
                if (p == "none") {
                    // 0 marks a door that no press moves. valueOk refuses 0 in FROM:TO, so the two
                    // cases cannot be confused, and the key check further down relies on it.
                    o.pressTo = 0;
                } else if (c == std::string::npos || !parseInt(p.substr(0, c), o.pressFrom) ||
                           !parseInt(p.substr(c + 1), o.pressTo) || !valueOk(o.pressFrom) ||
                           !valueOk(o.pressTo)) {
                    r.error("press is FROM:TO (values of the door's state) or none");
                }
            }
            if (r.has("open")) {
                // The key replaces the list and does not add to it, so a passage with open=2 loses
                // the 3 it was given above.
                o.openValues.clear();
                std::stringstream vs(r.str("open", ""));
                std::string v;
                int n = 0;
                while (std::getline(vs, v, ','))
                    if (parseInt(v, n) && valueOk(n))
                        o.openValues.push_back(n);
                    else
                        r.error("open lists values of the door's state: \"" + v + "\" is none");
            }
            if (o.keyItem && o.pressTo == 0) r.error("a door the story opens takes no key");
            if (o.w < 0.7 || o.h < 1.9) r.error("an opening the hero passes is at least 0.7 x 1.9");
            if (r.ok) s.openings.push_back(o);
        } else if (kw == "window") {
            r.needPositional(2, "window ROOM SIDE at=C [w= h= sill=]");
            Window win;
            win.line = lineNo;
            if (r.positional.size() == 2) {
                win.room = r.positional[0];
                needRoom(win.room);
                // A window belongs to one room and names its wall itself; for an opening the side
                // is worked out later from the two rooms.
                win.side = parseSide(r, r.positional[1]);
            }
            win.at = r.num("at", 0);
            win.w = r.num("w", 1.0);
            win.h = r.num("h", 1.2);
            win.sill = r.num("sill", 1.0);
            if (r.ok) s.windows.push_back(win);
        } else if (kw == "light") {
            r.needPositional(4, "light ROOM X Y Z [color=R,G,B range= int= lamp=]");
            Light l;
            l.line = lineNo;
            if (!r.positional.empty()) {
                l.room = r.positional[0];
                needRoom(l.room);
            }
            l.local = {r.pos(1), r.pos(2), r.pos(3)};
            double c[3] = {l.r, l.g, l.b};
            if (r.triple("color", c)) l.r = c[0], l.g = c[1], l.b = c[2];
            // Range and intensity fall back on the values a new Light starts with, as the colour
            // above does.
            l.range = r.num("range", l.range);
            l.intensity = r.num("int", l.intensity);
            l.lamp = r.str("lamp", "lamp");
            if (l.lamp != "lamp" && l.lamp != "candle" && l.lamp != "torch" && l.lamp != "none" &&
                l.lamp != "moon")
                r.error("lamp is lamp, candle, torch, moon or none");
            if (r.ok) s.lights.push_back(l);
        } else if (kw == "deco") {
            r.needPositional(8, "deco ROOM MAT X Y Z SX SY SZ [collide=no]");
            Deco d;
            d.line = lineNo;
            if (r.positional.size() >= 2) {
                d.room = r.positional[0];
                needRoom(d.room);
                d.mat = r.positional[1];
                // Checked by hand because the material is a positional word here, while the
                // material helper reads keys.
                if (!s.materials.count(d.mat)) r.error("no material \"" + d.mat + "\"");
            }
            d.local = {r.pos(2), r.pos(3), r.pos(4)};
            d.size = {r.pos(5), r.pos(6), r.pos(7)};
            d.collide = r.str("collide", "yes") != "no";
            if (r.ok) s.decos.push_back(d);
        } else if (kw == "spawn" || kw == "point") {
            // Both rows make a Point. A spawn gives no height, so y is 0 and onFloor is set; this
            // also shifts the yaw, which is word 4 for a spawn and word 5 for a point.
            const bool spawn = kw == "spawn";
            r.needPositional(spawn ? 5 : 6,
                             spawn ? "spawn NAME ROOM X Z YAW" : "point NAME ROOM X Y Z YAW");
            Point p;
            p.line = lineNo;
            p.onFloor = spawn;
            if (r.positional.size() >= 2) {
                p.name = r.positional[0];
                p.room = r.positional[1];
                needRoom(p.room);
            }
            if (spawn)
                p.local = {r.pos(2), 0, r.pos(3)}, p.yaw = r.pos(4);
            else
                p.local = {r.pos(2), r.pos(3), r.pos(4)}, p.yaw = r.pos(5);
            if (r.ok) s.points.push_back(p);
        } else if (kw == "trigger") {
            r.needPositional(8, "trigger NAME ROOM X Y Z SX SY SZ [tag=T type=N]");
            Trigger t;
            t.line = lineNo;
            if (r.positional.size() >= 2) {
                t.name = r.positional[0];
                t.room = r.positional[1];
                needRoom(t.room);
            }
            t.local = {r.pos(2), r.pos(3), r.pos(4)};
            t.size = {r.pos(5), r.pos(6), r.pos(7)};
            t.tag = r.str("tag", "");
            if (!t.tag.empty() && !cat.hasTag(t.tag))
                r.error("tag \"" + t.tag + "\" is not a game tag");
            // -1 stands for no hero trigger type and is the one value outside 1..15 that passes.
            t.heroTriggerType = static_cast<int>(r.num("type", -1));
            if (t.heroTriggerType != -1 && (t.heroTriggerType < 1 || t.heroTriggerType > 15))
                r.error("hero trigger types are 1..15");
            if (r.ok) s.triggers.push_back(t);
        } else if (kw == "kosmos") {
            r.needPositional(1, "kosmos PLACE");
            const int p = static_cast<int>(r.pos(0));
            if (p < 1 || p > 3) r.error("places are 1, 2 and 3");
            if (r.ok) s.kosmosPlaces.push_back(p);
        } else if (kw == "jump") {
            r.needPositional(2, "jump FROM TO via=HOW");
            // checkSource follows a jump from FROM to TO and not back, so a way back needs a row
            // of its own.
            Jump j;
            j.line = lineNo;
            if (r.positional.size() == 2) {
                j.from = r.positional[0];
                j.to = r.positional[1];
                needRoom(j.from);
                needRoom(j.to);
            }
            j.via = r.str("via", "");
            if (j.via.empty()) r.error("say how: via=...");
            if (r.ok) s.jumps.push_back(j);
        } else if (kw == "prop") {
            r.needPositional(7, "prop NAME TEMPLATE ROOM X Y Z YAW [state= item= tag= TYPE.FIELD=V]");
            Prop p;
            p.line = lineNo;
            // Stays null when the row is too short or the template cannot be read. The steps below
            // test it before use, so the row's other mistakes are still reported in the same run.
            const nlohmann::json* t = nullptr;
            if (r.positional.size() >= 3) {
                p.name = r.positional[0];
                p.templ = r.positional[1];
                p.room = r.positional[2];
                needRoom(p.room);
                t = templates.get(p.templ);
                if (!t) r.error("no template \"" + p.templ + "\"");
            }
            p.local = {r.pos(3), r.pos(4), r.pos(5)};
            p.yaw = r.pos(6);
            p.tag = r.str("tag", "");
            if (!p.tag.empty() && !cat.hasTag(p.tag))
                r.error("tag \"" + p.tag + "\" is not a game tag");
            // state= and item= swap the template's own state (or item) wherever it names it.
            auto swap = [&](const std::string& key, const std::set<std::string>& fields) {
                if (!r.has(key) || !t) return;
                const std::string v = r.str(key, "");
                // Only fields equal to the template's first value are replaced. If a template
                // holds actionID 12 in two components and 15 in a third, with a 12 met first,
                // state=20 adds two overrides with 20 and leaves the 15 alone.
                const auto own = firstValueOf(*t, fields);
                if (!own) return r.error("template " + p.templ + " names no " + key);
                std::string json, err;
                // The field passed here only makes propValue look up a state or an item; another
                // member of the set would do the same. The fields actually written are found by
                // the walk below.
                if (!propValue(cat, *fields.begin(), v, json, err)) return r.error(err);
                forEachComponent(*t, "", [&](const std::string& path, const std::string& type,
                                             int idx, const nlohmann::json& c) {
                    for (const auto& f : fields)
                        if (c.contains(f) && c[f] == *own)
                            p.fields.push_back({path, type, f, idx, json});
                });
            };
            // A template with parameters takes the row's values for them by name: states for
            // "state" and "...State", items for "item" and "key".
            if (t && t->contains("params") && (*t)["params"].is_object())
                for (const auto& [k, v] : r.keys) {
                    if (!(*t)["params"].contains(k)) continue;
                    r.used.insert(k);
                    // The size test asks for something before the ending: doorState is a state, a
                    // bare State is not.
                    const bool isState = k == "state" || (k.size() > 5 && k.ends_with("State"));
                    const bool isItem = k == "item" || k == "key";
                    std::string json, err;
                    // actionID and itemForAddID merely select the state or item lookup and are not
                    // written anywhere; the parameter keeps its own name k.
                    if (!propValue(cat, isState ? "actionID" : isItem ? "itemForAddID" : k, v, json,
                                   err))
                        r.error(k + ": " + err);
                    else
                        p.params.emplace_back(k, json);
                }
            // Must follow the loop above. A template that takes state or item as a parameter has
            // used the key there, and swapping it in the components too would apply the row's
            // value twice.
            if (!r.used.count("state")) swap("state", kStateFields);
            if (!r.used.count("item")) swap("item", kItemFields);
            // [PATH:]TYPE[N].FIELD=VALUE sets one field of the N-th TYPE component (from 0).
            for (const auto& [k, v] : r.keys) {
                // PATH:name=NEW names a child of this placement (a touch target must be unique).
                if (k.size() > 5 && k.ends_with(":name")) {
                    r.used.insert(k);
                    // Cuts off the five characters of ":name". The size test before it leaves a
                    // path of at least one character: button:name=bell renames the child button to
                    // bell.
                    const std::string path = k.substr(0, k.size() - 5);
                    bool exists = false;
                    if (t) forEachChild(*t, "", [&](const std::string& c) { exists |= c == path; });
                    if (t && !exists) r.error(p.templ + " has no child " + path);
                    if (v.empty()) r.error(k + " needs a name");
                    p.names[path] = v;
                    continue;
                }
                // The last dot splits off the field, so a path may contain dots.
                // door/knob:TouchListener[1].onPressed gives the field onPressed, the path
                // door/knob, the type TouchListener and the index 1. A key without a dot is left
                // to the getters, and to finish if none of them reads it.
                const auto dot = k.rfind('.');
                if (dot == std::string::npos) continue;
                r.used.insert(k);
                PropField f;
                std::string head = k.substr(0, dot);
                f.field = k.substr(dot + 1);
                if (const auto colon = head.find(':'); colon != std::string::npos) {
                    f.path = head.substr(0, colon);
                    head = head.substr(colon + 1);
                }
                if (const auto br = head.find('['); br != std::string::npos) {
                    // The length is that of the text between the brackets: for A[12] the bracket
                    // is at 1 and the size is 5, so 5 - 1 - 2 takes the two digits.
                    if (head.back() != ']' ||
                        !parseInt(head.substr(br + 1, head.size() - br - 2), f.index) ||
                        f.index < 0)
                        r.error(k + ": the component's number is TYPE[N]");
                    head = head.substr(0, br);
                }
                f.type = head;
                // Uses the same walk that numbers the components elsewhere, so path, type and
                // index must match what it reports; a component inside a nested template is
                // therefore not found.
                bool exists = false;
                if (t)
                    forEachComponent(*t, "", [&](const std::string& path, const std::string& type,
                                                 int idx, const nlohmann::json&) {
                        exists = exists || (path == f.path && type == f.type && idx == f.index);
                    });
                if (t && !exists) {
                    r.error(p.templ + " has no component " + k.substr(0, dot));
                    continue;
                }
                std::string err;
                // An empty field name ends the test before propValue runs, which leaves err empty;
                // the message below is chosen by that.
                if (f.field.empty() || !propValue(cat, f.field, v, f.json, err))
                    r.error(k + ": " + (err.empty() ? "needs a field" : err));
                else
                    p.fields.push_back(f);
            }
            if (t) p.touchPaths = renamableTouchPaths(*t, templates);
            std::vector<std::string> listeners;
            if (t)
                forEachComponent(*t, "", [&](const std::string& path, const std::string& type,
                                             int idx, const nlohmann::json&) {
                    // Index 0 lists an object once, even if it carries several listeners.
                    if (type == "TouchListener" && idx == 0) listeners.push_back(path);
                });
            if (r.has("call") || r.has("callAt")) {
                PropField f;
                std::string err;
                if (!r.has("call"))
                    r.error("callAt= without call=");
                else if (t && !propCallField(listeners, r.str("call", ""), r.str("callAt", ""),
                                             r.has("callAt"), f, err))
                    r.error(err);
                else if (t)
                    p.fields.push_back(f);
            }
            if (r.ok) s.props.push_back(p);
        } else if (kw == "bind") {
            r.needPositional(2, "bind FIELD OBJECT");
            if (r.ok) {
                // FIELD or FIELD[i] for the i-th entry of a list field.
                const std::string& f = r.positional[0];
                const auto br = f.find('[');
                int idx = 0;
                if (br != std::string::npos &&
                    (f.back() != ']' || !parseInt(f.substr(br + 1, f.size() - br - 2), idx) ||
                     idx < 0))
                    r.error("a list binding is FIELD[INDEX]");
                // The whole text is compared, so wheels[0] and wheels[1] are two bindings, and a
                // repeat of either is an error.
                for (const auto& b : s.bindings)
                    if (b.field == f) r.error("field " + f + " bound twice");
                // @PATH binds a template (what the script makes copies of), not an object.
                const std::string& o = r.positional[1];
                if (o.size() > 1 && o[0] == '@' && !templates.get(o.substr(1)))
                    r.error("no template \"" + o.substr(1) + "\"");
            }
            // Whether a plain object exists is not asked here but in checkSource, so a bind row
            // may stand above the prop it names.
            if (r.ok) s.bindings.push_back({lineNo, r.positional[0], r.positional[1]});
        } else {
            r.error("unknown row \"" + kw + "\"");
        }
        r.finish();
    }
    return s;
}

// The passes build on one another: the first loop over the openings sets side and level, and the
// doorway and reachability passes use side. A side of 0 marks an opening whose place could not be
// settled, and those passes skip it, so one misplaced opening can also bring messages about rooms
// that cannot be reached.
void checkSource(Source& s, std::vector<std::string>& errors) {
    auto err = [&](int line, const std::string& what) {
        errors.push_back(s.where(line) + ": " + what);
    };
    // Keeps rounding out of the comparisons: rooms that share a wall do not count as overlapping,
    // and the openings below still recognise that wall as shared.
    constexpr double eps = 1e-6;
    for (std::size_t i = 0; i < s.rooms.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const Room& a = s.rooms[i];
            const Room& b = s.rooms[j];
            const bool planOverlap =
                a.x0 < b.x1 - eps && b.x0 < a.x1 - eps && a.z0 < b.z1 - eps && b.z0 < a.z1 - eps;
            // Rooms above one another need 0.3 between the lower top and the upper floor. Over a
            // room whose top is 3.2, a floor at 3.6 passes (3.3 is not below 3.2), while one at
            // 3.4 overlaps.
            const bool heightOverlap = a.y - 0.3 < b.top() && b.y - 0.3 < a.top();
            if (planOverlap && heightOverlap)
                err(a.line, "room " + a.name + " overlaps room " + b.name + " (" + s.where(b.line) + ")");
        }
    std::set<std::string> doorNames;
    for (auto& o : s.openings) {
        const Room* a = s.room(o.a);
        const Room* b = s.room(o.b);
        if (!a || !b) continue;
        double lo = 0, hi = 0;
        // side is the wall as seen from room a, and lo..hi is the stretch both rooms have in
        // common. With a at x=0..4, z=0..6 and b at x=4..9, z=2..8, the side is E and the stretch
        // is z = 2..6.
        if (std::abs(a->x1 - b->x0) < eps)
            o.side = 'E', lo = std::max(a->z0, b->z0), hi = std::min(a->z1, b->z1);
        else if (std::abs(a->x0 - b->x1) < eps)
            o.side = 'W', lo = std::max(a->z0, b->z0), hi = std::min(a->z1, b->z1);
        else if (std::abs(a->z1 - b->z0) < eps)
            o.side = 'N', lo = std::max(a->x0, b->x0), hi = std::min(a->x1, b->x1);
        else if (std::abs(a->z0 - b->z1) < eps)
            o.side = 'S', lo = std::max(a->x0, b->x0), hi = std::min(a->x1, b->x1);
        // Catches rooms without a common wall, rooms that meet only at a corner, where hi - lo is
        // 0 or less, and a stretch narrower than the opening.
        if (!o.side || hi - lo < o.w) {
            err(o.line, "rooms " + o.a + " and " + o.b + " share no wall wide enough for it");
            o.side = 0;
            continue;
        }
        // Leaves 0.25 of wall at either end. For the stretch 2..6 and a width of 1.1, at may lie
        // from 2.8 to 5.2.
        if (o.at - o.w / 2 < lo + 0.25 - eps || o.at + o.w / 2 > hi - 0.25 + eps) {
            err(o.line, "at=" + num(o.at) + " puts the opening outside the shared wall (" +
                            num(lo) + ".." + num(hi) + ", 0.25 from its ends)");
            o.side = 0;
            continue;
        }
        const bool ns = o.side == 'N' || o.side == 'S';
        const double wx = ns ? o.at : (o.side == 'E' ? a->x1 : a->x0);
        const double wz = ns ? (o.side == 'N' ? a->z1 : a->z0) : o.at;
        // Both floors are asked at the same world point, the middle of the opening. Their height
        // there is what counts, not the rooms' y, so a ramp may lead up to a doorway.
        const double la = a->floorAt(wx, wz), lb = b->floorAt(wx, wz);
        if (std::abs(la - lb) > 0.05) {
            err(o.line, "the floors of " + o.a + " and " + o.b + " do not meet at the opening (" +
                            num(la) + " and " + num(lb) + ")");
            o.side = 0;
            continue;
        }
        o.level = la;
        // From here on a problem is reported but side stays set, so the opening still counts as a
        // way through in the later passes.
        if (a->place != b->place) err(o.line, "an opening joins two places; use a jump");
        if (o.level + o.h > std::min(a->top(), b->top()) - 0.1)
            err(o.line, "the opening is higher than the rooms");
        if (o.doorState >= 0 && !doorNames.insert(o.doorName).second)
            err(o.line, "a second door named " + o.doorName + " (give it name=...)");
    }
    // Nothing solid stands in a doorway's way: 1.2 m in front of it, on either side.
    for (const auto& d : s.decos) {
        const Room* r = s.room(d.room);
        if (!r || !d.collide) continue;
        // local is the centre of the box, measured from the room's low x and low z corner, and
        // size is its full extent: with x0 = 10, local.x = 2 and size.x = 1 the box covers x =
        // 11.5..12.5.
        const double x0 = r->x0 + d.local.x - d.size.x / 2, x1 = r->x0 + d.local.x + d.size.x / 2;
        const double z0 = r->z0 + d.local.z - d.size.z / 2, z1 = r->z0 + d.local.z + d.size.z / 2;
        // Something whose centre is above 2.2 is taken to hang over the hero's way.
        if (d.local.y > 2.2) continue;
        for (const auto& o : s.openings) {
            if (!o.side || (o.a != d.room && o.b != d.room)) continue;
            const bool ns = o.side == 'N' || o.side == 'S';
            const Room* a = s.room(o.a);
            // The wall is taken from room a even when the deco stands in b, because side was set
            // as seen from a.
            const double plane =
                ns ? (o.side == 'N' ? a->z1 : a->z0) : (o.side == 'E' ? a->x1 : a->x0);
            const double lo = o.at - o.w / 2, hi = o.at + o.w / 2;
            // For an opening in the wall x = 4 at z = 3 with a width of 1.1, the zone to keep free
            // is x = 2.8..5.2 by z = 2.45..3.55. The comparisons are strict, so a box that just
            // touches its edge is accepted.
            const bool hit = ns ? (x1 > lo && x0 < hi && z1 > plane - 1.2 && z0 < plane + 1.2)
                                : (z1 > lo && z0 < hi && x1 > plane - 1.2 && x0 < plane + 1.2);
            if (hit)
                err(d.line,
                    "this stands in front of the doorway of " + s.where(o.line));
        }
    }
    // One pool of names for rooms, points, triggers, doors and props. The bindings are looked up
    // in it, so it must be filled before they are checked.
    std::set<std::string> names;
    for (const auto& r : s.rooms) names.insert(r.name);
    for (const auto& p : s.points) {
        const Room* r = s.room(p.room);
        if (!r) continue;
        if (p.local.x < 0.3 || p.local.z < 0.3 || p.local.x > r->x1 - r->x0 - 0.3 ||
            p.local.z > r->z1 - r->z0 - 0.3)
            err(p.line, "point " + p.name + " lies outside room " + p.room);
        if (!names.insert(p.name).second) err(p.line, "a second object named " + p.name);
    }
    for (const auto& t : s.triggers) names.insert(t.name);
    for (const auto& o : s.openings)
        if (o.doorState >= 0) names.insert(o.doorName);
    // A prop's name is the event its touch sends and the id bindings use: one of each.
    std::set<std::string> propNames;
    for (const auto& p : s.props) {
        const Room* r = s.room(p.room);
        // A prop may stand right against a wall, whereas points above keep 0.3 away from it.
        if (r && (p.local.x < 0 || p.local.z < 0 || p.local.x > r->x1 - r->x0 ||
                  p.local.z > r->z1 - r->z0))
            err(p.line, "prop " + p.name + " lies outside room " + p.room);
        if (!names.insert(p.name).second) err(p.line, "a second object named " + p.name);
        propNames.insert(p.name);
    }
    // A binding names an object, or a child of a prop as PROP/CHILD/PATH.
    for (const auto& b : s.bindings) {
        // Template bindings were already checked when the row was read.
        if (b.object[0] == '@') continue;
        // Of PROP/CHILD/PATH the part before the first slash is looked up, and only among the
        // props.
        const auto slash = b.object.find('/');
        const bool ok = slash == std::string::npos ? names.count(b.object) != 0
                                                   : propNames.count(b.object.substr(0, slash)) != 0;
        if (!ok) err(b.line, "binding " + b.field + ": no object " + b.object);
    }
    // A list field has every entry from 0 to its last.
    std::map<std::string, std::set<int>> lists;
    for (const auto& b : s.bindings)
        if (const auto br = b.field.find('['); br != std::string::npos)
            lists[b.field.substr(0, br)].insert(std::stoi(b.field.substr(br + 1)));
    for (const auto& [f, idx] : lists)
        if (*idx.rbegin() + 1 != static_cast<int>(idx.size()))
            errors.push_back(s.file + ": the list " + f + " has gaps (entries " +
                             std::to_string(idx.size()) + ", last index " +
                             std::to_string(*idx.rbegin()) + ")");
    // Every room is reached from the start, walking through openings or taking a jump.
    for (const auto& b : s.bindings)
        if (b.field == "startSpawnPointGO")
            for (const auto& p : s.points)
                if (p.name == b.object) s.startRoom = p.room;
    // Without a start the walk is skipped, since there is no room to begin from and one message
    // tells the cause.
    if (s.startRoom.empty()) {
        errors.push_back(s.file + ": no binding startSpawnPointGO to a spawn point");
    } else {
        std::set<std::string> seen{s.startRoom};
        std::vector<std::string> todo{s.startRoom};
        while (!todo.empty()) {
            const std::string cur = todo.back();
            todo.pop_back();
            // A room is marked as seen when it is put on the list, not when it is taken off, so it
            // is listed once and a ring of rooms still comes to an end.
            auto visit = [&](const std::string& n) {
                if (seen.insert(n).second) todo.push_back(n);
            };
            for (const auto& o : s.openings) {
                // Openings lead both ways, and a door counts as passable whatever its state or
                // key. This tests the plan, not the order in which the story unlocks it.
                if (!o.side) continue;
                if (o.a == cur) visit(o.b);
                if (o.b == cur) visit(o.a);
            }
            for (const auto& j : s.jumps)
                if (j.from == cur) visit(j.to);
        }
        for (const auto& r : s.rooms)
            if (!seen.count(r.name))
                err(r.line, "room " + r.name + " cannot be reached from the start");
    }
    // Places and kosmos rows are compared both ways: here a row needs a room of its place, and
    // below a place from 1 to 3 that has rooms needs a row.
    for (int p : s.kosmosPlaces) {
        const bool any = std::any_of(s.rooms.begin(), s.rooms.end(),
                                     [&](const Room& r) { return r.place == p; });
        if (!any)
            errors.push_back(s.file + ": kosmos " + std::to_string(p) + ": no room of that place");
    }
    for (int p = 1; p <= 3; ++p) {
        const bool any = std::any_of(s.rooms.begin(), s.rooms.end(),
                                     [&](const Room& r) { return r.place == p; });
        if (any &&
            std::find(s.kosmosPlaces.begin(), s.kosmosPlaces.end(), p) == s.kosmosPlaces.end())
            errors.push_back(s.file + ": place " + std::to_string(p) +
                             " has rooms but no kosmos volume under it");
    }
}

}  // namespace levelgen
