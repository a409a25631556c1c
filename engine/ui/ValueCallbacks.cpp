/*
 * Reads one callback entry from content and settles whether the control's value or a fixed
 * argument goes to the bound operation.
 */
#include "engine/ui/ValueCallbacks.h"

namespace eng::detail {

void readValueCallback(const Json& j, Callback& call, bool& passValue, ArgKind valueKind,
                       LoadContext& ctx) {
    passValue = false;
    // A null "arg" counts as absent, so the kind check below still applies.
    if (j.is_object() && j.contains("arg") && !j["arg"].is_null()) {
        Codec<Callback>::read(j, call, ctx);
        return;
    }
    if (!readCallbackBinding(j, call, ctx)) return;
    const OperationInfo* op = call.op;
    if (op->arg != ArgKind::None && op->arg != valueKind) {
        ctx.error("operation " + call.type->name + "." + op->name + " takes a " +
                  argKindName(op->arg) + ", but this callback passes a " + argKindName(valueKind) +
                  " (give a fixed \"arg\" instead)");
        return;
    }
    // An operation without an argument fits any control and is called plain.
    passValue = op->arg != ArgKind::None;
}

}  // namespace eng::detail
