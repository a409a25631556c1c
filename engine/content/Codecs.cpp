/*
 * Converts JSON content to C++ values and collects errors that say where in the content they
 * arose. LoadContext builds that location from its stacks of objects, components and fields, and
 * can save it for errors found later. Work that must wait is queued with defer and run by
 * runDeferred. Structs and enums are read through tables from TypeRegistry. The scalar and vector
 * codecs leave their target unchanged on a bad value and only record an error, so reading can go
 * on and report several mistakes at once.
 */
#include "engine/content/Codecs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/content/NameResolver.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

// ---- LoadContext

std::string LoadContext::objectPath() const {
    // The current object is known by its name in objects_, its ancestors through the parent's
    // Transform chain. They are collected from the inside out and joined in reverse: Door, Room,
    // House gives House/Room/Door. objects_ must not be empty, which where and position check
    // first.
    std::vector<const std::string*> names{&objects_.back()};
    for (const Transform* t = objectParents_.back(); t; t = t->parent())
        names.push_back(&t->gameObject().name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::string LoadContext::fieldPath() const {
    std::string f;
    // Fields before the last mark are left out, so the path starts at the current object.
    const std::size_t from = objectFieldMarks_.empty() ? 0 : objectFieldMarks_.back();
    for (std::size_t i = from; i < fields_.size(); ++i) {
        const auto& part = fields_[i];
        // An index joins without a dot: points, [2] and x give points[2].x.
        if (!f.empty() && part.front() != '[') f += '.';
        f += part;
    }
    return f;
}

std::string LoadContext::where() const {
    std::string s = file_;
    if (!objects_.empty()) s += ": object \"" + objectPath() + "\"";
    if (!components_.empty()) s += ", component " + components_.back();
    if (const std::string f = fieldPath(); !f.empty()) s += ", field \"" + f + "\"";
    return s;
}

void LoadContext::error(const std::string& message) {
    errors_.push_back(where() + ": " + message);
}

// Copies the location as text, since the stacks will have changed by the time errorAt uses it.
LoadContext::Position LoadContext::position() const {
    Position p;
    if (!objects_.empty()) p.object = objectPath();
    if (!components_.empty()) p.component = components_.back();
    p.field = fieldPath();
    return p;
}

void LoadContext::errorAt(const Position& p, const std::string& message) {
    std::string s = file_;
    if (!p.object.empty()) s += ": object \"" + p.object + "\"";
    if (!p.component.empty()) s += ", component " + p.component;
    if (!p.field.empty()) s += ", field \"" + p.field + "\"";
    errors_.push_back(s + ": " + message);
}

void LoadContext::registerId(const std::string& id, GameObject* go) {
    // Ids need to be unique only within the innermost scope. On a duplicate the first object keeps
    // the id.
    auto& ids = *scopes_.back();
    if (ids.count(id)) {
        error("duplicate object id \"" + id + "\"");
        return;
    }
    ids[id] = go;
}

void LoadContext::defer(std::function<void()> f) {
    deferred_.push_back(std::move(f));
}

void LoadContext::runDeferred() {
    // Resolution may defer more work (references inside references); run until empty.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, because f may append to deferred_ and so relocate the stored
        // functions while one of them runs. The loop uses an index for the same reason.
        auto f = std::move(deferred_[i]);
        f();
    }
    deferred_.clear();
}

// ---- helpers

namespace detail {

IntRead readInteger(const Json& j, long long lo, long long hi, long long& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Compared while still unsigned: 18446744073709551615 would turn into -1 as a long long
        // and could pass. A negative hi is tested first, since its cast would give a huge limit.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return IntRead::outOfRange;
        out = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // A whole number written as a float counts as an integer: 3.0 reads as 3, while 3.5 is
        // refused.
        if (!std::isfinite(d) || d != std::floor(d)) return IntRead::notInteger;
        // Compared as doubles: a cast of 1e20 to an integer would be undefined.
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return IntRead::outOfRange;
        out = static_cast<long long>(d);
    } else {
        return IntRead::notInteger;
    }
    // out may already hold the value when the result is outOfRange, so callers use it only after
    // ok.
    return out < lo || out > hi ? IntRead::outOfRange : IntRead::ok;
}

bool readFiniteFloat(const Json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) {
        ctx.error("expected a number");
        return false;
    }
    const double d = j.get<double>();
    // Tested before narrowing: 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        ctx.error("number out of range");
        return false;
    }
    v = static_cast<float>(d);
    return true;
}

const StructType* findStruct(std::type_index t) {
    return TypeRegistry::instance().findStruct(t);
}
const EnumType* findEnum(std::type_index t) {
    return TypeRegistry::instance().findEnum(t);
}

// A registered component name wins over a struct name; a type that is neither gets its demangled
// C++ name.
std::string typeName(std::type_index t) {
    if (auto* c = TypeRegistry::instance().find(t)) return c->name;
    if (auto* s = findStruct(t)) return s->name;
    return TypeRegistry::demangle(t.name());
}

// Fields missing from j keep their value in obj. The result is false for a non-object, an unknown
// field or a value that does not resolve. Errors from a field's own reader reach only ctx, so true
// does not mean that each field was read.
bool readStruct(const StructType& s, void* obj, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected an object of type " + s.name);
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto f = s.fields.find(it.key());
        // Opened before the lookup result is tested, so the unknown field error names the field
        // too.
        auto scope = ctx.field(it.key());
        if (f == s.fields.end()) {
            ctx.error("unknown field of " + s.name);
            ok = false;
            continue;
        }
        Json scratch;
        if (const Json* v = NameResolver::resolve(it.key(), it.value(), scratch, ctx))
            f->second(obj, *v, ctx);
        else
            ok = false;
    }
    return ok;
}

bool readEnum(const EnumType& e, int& out, const Json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        long long wide = 0;
        // Checked before narrowing to int, where 4294967297 would wrap to 1 and match the wrong
        // entry.
        if (readInteger(j, INT32_MIN, INT32_MAX, wide) != IntRead::ok) {
            ctx.error("value out of range for " + e.name);
            return false;
        }
        const int n = static_cast<int>(wide);
        // The number must equal a listed value: with entries 1 and 2, a 3 is refused and not taken
        // as both.
        for (const auto& [name, value] : e.values)
            if (value == n) {
                out = n;
                return true;
            }
        ctx.error("value " + std::to_string(n) + " is not a " + e.name);
        return false;
    }
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        for (const auto& [name, value] : e.values)
            if (name == s) {
                out = value;
                return true;
            }
        ctx.error("\"" + s + "\" is not a " + e.name);
        return false;
    }
    ctx.error("expected a " + e.name + " name or number");
    return false;
}

bool isReference(const Json& j) {
    return j.is_string() && !j.get_ref<const std::string&>().empty() &&
           j.get_ref<const std::string&>()[0] == '#';
}

GameObject* resolveObject(const std::string& ref, const LoadContext::IdMap& ids, LoadContext& ctx,
                          const LoadContext::Position& at) {
    // Strips the leading #, so ref must not be empty; a string that passed isReference meets that.
    const std::string body = ref.substr(1);
    const auto slash = body.find('/');
    // For #door/handle/knob the id is door, and handle/knob is then searched from its transform.
    // Without a slash, slash is npos and the whole body is the id.
    const std::string id = body.substr(0, slash);
    auto it = ids.find(id);
    if (it == ids.end()) {
        ctx.errorAt(at, "unknown object id \"" + id + "\"");
        return nullptr;
    }
    GameObject* go = it->second;
    if (slash != std::string::npos) {
        Transform* t = go->transform().find(body.substr(slash + 1));
        if (!t) {
            ctx.errorAt(
                at, "object \"" + go->name + "\" has no child \"" + body.substr(slash + 1) + "\"");
            return nullptr;
        }
        go = &t->gameObject();
    }
    return go;
}

}  // namespace detail

// ---- scalars

void Codec<bool>::read(const Json& j, bool& v, LoadContext& ctx) {
    // The integers 0 and 1 are accepted as well, but 1.0 is not, as it is stored as a float.
    long long n = 0;
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer() && detail::readInteger(j, 0, 1, n) == detail::IntRead::ok)
        v = n == 1;
    else
        ctx.error("expected true or false");
}

void Codec<int>::read(const Json& j, int& v, LoadContext& ctx) {
    long long n = 0;
    switch (detail::readInteger(j, INT32_MIN, INT32_MAX, n)) {
        case detail::IntRead::ok:
            v = static_cast<int>(n);
            break;
        case detail::IntRead::outOfRange:
            ctx.error("integer out of range");
            break;
        case detail::IntRead::notInteger:
            ctx.error("expected an integer");
            break;
    }
}

void Codec<unsigned>::read(const Json& j, unsigned& v, LoadContext& ctx) {
    long long n = 0;
    // The parser stores non-negative integers as unsigned, so -1 and 3.0 match no branch and end
    // in the last error.
    if (j.is_number_unsigned()) {
        if (detail::readInteger(j, 0, UINT32_MAX, n) == detail::IntRead::ok)
            v = static_cast<unsigned>(n);
        else
            ctx.error("integer out of range");
    } else if (j.is_array()) {
        // Bits are gathered in m and stored once every name is known, so a bad name leaves v as it
        // was. An empty list gives a mask of 0.
        unsigned m = 0;
        for (const auto& e : j) {
            if (!e.is_string()) {
                ctx.error("a layer mask lists layer names");
                return;
            }
            const int l = Layers::nameToLayer(e.get<std::string>());
            if (l < 0) {
                ctx.error("unknown layer \"" + e.get<std::string>() + "\"");
                return;
            }
            m |= Layers::bit(l);
        }
        v = m;
    } else if (j.is_string() && j.get<std::string>() == "everything") {
        v = Layers::everything();
    } else {
        ctx.error("expected a non-negative number or a list of layer names");
    }
}

void Codec<float>::read(const Json& j, float& v, LoadContext& ctx) {
    detail::readFiniteFloat(j, v, ctx);
}

void Codec<double>::read(const Json& j, double& v, LoadContext& ctx) {
    if (!j.is_number())
        ctx.error("expected a number");
    else if (!std::isfinite(j.get<double>()))
        ctx.error("number out of range");
    else
        v = j.get<double>();
}

void Codec<std::string>::read(const Json& j, std::string& v, LoadContext& ctx) {
    if (j.is_string())
        v = j.get<std::string>();
    else
        ctx.error("expected a string");
}

namespace {
template <int N>
bool readFloats(const Json& j, float* out, LoadContext& ctx, int minCount = N) {
    // With a minCount below N, a short list leaves the rest of out as the caller set it, which
    // Codec<Vec4> uses for its default. After a failure out may be partly written, so the callers
    // read into a local array and copy it on success.
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N) {
        ctx.error(minCount == N ? "expected a list of " + std::to_string(N) + " numbers"
                                : "expected a list of " + std::to_string(minCount) + " to " +
                                      std::to_string(N) + " numbers");
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.error("expected numbers");
            return false;
        }
        // Opened after the type test, so a non-number is reported for the list, but a number out
        // of range with its index, such as [1].
        auto at = ctx.field("[" + std::to_string(i) + "]");
        if (!detail::readFiniteFloat(j[i], out[i], ctx)) return false;
    }
    return true;
}
}  // namespace

void Codec<Vec2>::read(const Json& j, Vec2& v, LoadContext& ctx) {
    float f[2];
    if (readFloats<2>(j, f, ctx)) v = {f[0], f[1]};
}

void Codec<Vec3>::read(const Json& j, Vec3& v, LoadContext& ctx) {
    float f[3];
    if (readFloats<3>(j, f, ctx)) v = {f[0], f[1], f[2]};
}

void Codec<Vec4>::read(const Json& j, Vec4& v, LoadContext& ctx) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        unsigned r, g, b, a = 255;
        // The length is tested because sscanf ignores trailing text: #ff80001 would otherwise pass
        // as six digits. #ff8000 gives 1, about 0.502, 0, and an alpha of 1 from the preset 255.
        const bool ok =
            (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
        if (!ok) {
            ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return;
        }
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    // The fourth number may be left out and is then 1, so [1, 0, 0] gives (1, 0, 0, 1).
    float f[4] = {0, 0, 0, 1};
    if (readFloats<4>(j, f, ctx, 3)) v = {f[0], f[1], f[2], f[3]};
}

void Codec<Quat>::read(const Json& j, Quat& v, LoadContext& ctx) {
    float f[3];
    // A rotation is written as three angles, passed to math::euler in list order; a list of four
    // quaternion components is refused for its length.
    if (readFloats<3>(j, f, ctx)) v = math::euler(f[0], f[1], f[2]);
}

}  // namespace eng
