/*
 * Reads calls that scene content binds to component operations, and runs them. The type and
 * operation are looked up by name while reading, and a wrong name is an error there. Whether the
 * target has the component is checked later, in work deferred on the load context. The operation's
 * declared kind decides how the argument is read, and invoke passes that stored argument on.
 */
#include "engine/content/Callback.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

void Callback::invoke() const {
    GameObject* go = target.get();
    // A null target or an entry that never got its type and operation is skipped without a
    // message.
    if (!go || !type || !op) return;
    // Looked up on each call, so a component removed since loading is reported and not called
    // through a stale pointer.
    Component* c = type->find(*go);
    if (!c) {
        log::error("callback {}.{}: object '{}' has no {}", type->name, op->name, go->name,
                   type->name);
        return;
    }
    op->call(*c, arg);
}

void CallbackList::removeListener(const Delegate<>& d) {
    // Removes the first match only: a listener added twice still runs once, and an unknown one
    // changes nothing.
    auto it = std::find(listeners_.begin(), listeners_.end(), d);
    if (it != listeners_.end()) listeners_.erase(it);
}

void CallbackList::invoke() const {
    // This list is walked in place, not copied, so a bound call must not add or remove entries of
    // it.
    for (const auto& c : bound) c.invoke();
    // A listener may remove itself while being called; call a copy.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

namespace detail {

bool readCallbackBinding(const Json& j, Callback& v, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error("expected a callback {\"target\", \"component\", \"op\", \"arg\"}");
        return false;
    }
    for (const char* key : {"target", "component", "op"}) {
        if (!j.contains(key) || !j[key].is_string()) {
            ctx.error(std::string("callback needs a string \"") + key + "\"");
            return false;
        }
    }
    // An unknown key is reported, but the entry stays usable.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& k = it.key();
        if (k != "target" && k != "component" && k != "op" && k != "arg")
            ctx.error("unknown callback key \"" + k + "\"");
    }
    const std::string typeName = j["component"].get<std::string>();
    const ComponentType* type = TypeRegistry::instance().find(typeName);
    if (!type) {
        ctx.error("unknown component type \"" + typeName + "\" in callback");
        return false;
    }
    const std::string opName = j["op"].get<std::string>();
    const OperationInfo* op = type->op(opName);
    if (!op) {
        ctx.error("component " + typeName + " has no operation \"" + opName + "\"");
        return false;
    }
    v.type = type;
    v.op = op;
    // The bound component must be on the target once everything exists.
    auto at = ctx.position();
    Callback* cb = &v;
    Codec<Ref<GameObject>>::read(j["target"], v.target, ctx);
    // Deferred work runs in the order it was queued, so whatever the reference's codec queued runs
    // before this check. The lambda holds the address of v, so the Callback must not move until
    // then.
    ctx.defer([cb, at, &ctx] {
        GameObject* go = cb->target.get();
        if (go && !cb->type->find(*go))
            ctx.errorAt(at,
                        "callback target \"" + go->name + "\" has no component " + cb->type->name);
    });
    return true;
}

}  // namespace detail

void Codec<Callback>::read(const Json& j, Callback& v, LoadContext& ctx) {
    if (!detail::readCallbackBinding(j, v, ctx)) return;
    const std::string name = v.type->name + "." + v.op->name;
    // An explicit null counts as no argument, so it is accepted for an operation that takes none.
    const bool hasArg = j.contains("arg") && !j["arg"].is_null();
    if (v.op->arg == ArgKind::None) {
        if (hasArg) ctx.error("operation " + name + " takes no argument");
        return;
    }
    if (!hasArg) {
        ctx.error("operation " + name + " needs an argument of kind " + argKindName(v.op->arg));
        return;
    }
    const Json& a = j["arg"];
    // The cases assign a value of the exact type, so arg holds the alternative for its kind even
    // after a bad value; an Int that fails to read is stored as 0.
    switch (v.op->arg) {
        case ArgKind::Int: {
            int n = 0;
            Codec<int>::read(a, n, ctx);
            v.arg = n;
            break;
        }
        case ArgKind::Float: {
            float f = 0;
            Codec<float>::read(a, f, ctx);
            v.arg = f;
            break;
        }
        case ArgKind::Bool: {
            bool b = false;
            Codec<bool>::read(a, b, ctx);
            v.arg = b;
            break;
        }
        case ArgKind::String: {
            std::string s;
            Codec<std::string>::read(a, s, ctx);
            v.arg = s;
            break;
        }
        case ArgKind::Object: {
            // The alternative is set first because std::get throws on any other. The reference is
            // read in its final place, so work its codec defers does not point at a dead local.
            v.arg = Ref<GameObject>();
            Codec<Ref<GameObject>>::read(a, std::get<Ref<GameObject>>(v.arg), ctx);
            break;
        }
        case ArgKind::None:
            break;
    }
}

void Codec<CallbackList>::read(const Json& j, CallbackList& v, LoadContext& ctx) {
    Codec<std::vector<Callback>>::read(j, v.bound, ctx);
}

}  // namespace eng
