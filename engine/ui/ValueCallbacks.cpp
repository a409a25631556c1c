#include "engine/ui/ValueCallbacks.h"

namespace eng::detail {

void readValueCallback(const Json& j, Callback& call, bool& passValue, ArgKind valueKind,
                       LoadContext& ctx) {
    passValue = false;
    if (j.is_object() && j.contains("arg") && !j["arg"].is_null()) {
        Codec<Callback>::read(j, call, ctx);
        return;
    }
    if (!j.is_object()) {
        ctx.error("expected a callback {\"target\", \"component\", \"op\"}");
        return;
    }
    for (const char* key : {"target", "component", "op"}) {
        if (!j.contains(key) || !j[key].is_string()) {
            ctx.error(std::string("callback needs a string \"") + key + "\"");
            return;
        }
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& k = it.key();
        if (k != "target" && k != "component" && k != "op" && k != "arg")
            ctx.error("unknown callback key \"" + k + "\"");
    }
    const std::string typeName = j["component"].get<std::string>();
    const ComponentType* type = TypeRegistry::instance().find(typeName);
    if (!type) {
        ctx.error("unknown component type \"" + typeName + "\" in callback");
        return;
    }
    const std::string opName = j["op"].get<std::string>();
    const OperationInfo* op = type->op(opName);
    if (!op) {
        ctx.error("component " + typeName + " has no operation \"" + opName + "\"");
        return;
    }
    if (op->arg != ArgKind::None && op->arg != valueKind) {
        ctx.error("operation " + typeName + "." + opName + " takes a " + argKindName(op->arg) +
                  ", but this callback passes a " + argKindName(valueKind) +
                  " (give a fixed \"arg\" instead)");
        return;
    }
    call.type = type;
    call.op = op;
    passValue = op->arg != ArgKind::None;
    auto at = ctx.position();
    Callback* cb = &call;
    Codec<Ref<GameObject>>::read(j["target"], call.target, ctx);
    ctx.defer([cb, at, &ctx] {
        GameObject* go = cb->target.get();
        if (go && !cb->type->find(*go))
            ctx.errorAt(at,
                        "callback target \"" + go->name + "\" has no component " + cb->type->name);
    });
}

}  // namespace eng::detail
