/*
 * Turns the call= and callAt= of a prop row into one PropField that overrides the template's
 * TouchListener. The call text is split into operation and argument, the touch target is picked
 * from listeners, and the result is a JSON array with a single callback. Each failure sets error
 * and returns false before field is touched.
 */
#include "PropCall.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace levelgen {

bool propCallField(const std::vector<std::string>& listeners, const std::string& call,
                   const std::string& at, bool atGiven, PropField& field, std::string& error) {
    std::string op = call, arg;
    // Only the first colon splits: "open:3" gives op "open" and arg "3". With nothing after the
    // colon, the call counts as having no argument.
    if (const auto colon = call.find(':'); colon != std::string::npos) {
        op = call.substr(0, colon);
        arg = call.substr(colon + 1);
    }
    if (op.empty()) return error = "call= needs an operation", false;
    nlohmann::json cb{{"target", "#location"}, {"component", "LocationScript1"}, {"op", op}};
    if (!arg.empty()) {
        std::size_t used = 0;
        int n = 0;
        try {
            n = std::stoi(arg, &used);
        } catch (...) {
            used = 0;
        }
        // stoi stops at the first character it can't use, so "12x" gives used 1 short of the
        // length and is refused. Text without a number, or one too large for int, throws and lands
        // here with used 0.
        if (used != arg.size())
            return error = "call=" + call + ": the argument is a whole number", false;
        cb["arg"] = n;
    }
    if (atGiven) {
        if (std::find(listeners.begin(), listeners.end(), at) == listeners.end())
            return error = "callAt=" + at + ": no touch target there", false;
        field.path = at;
    } else {
        if (listeners.size() != 1)
            return error = "call= needs callAt=PATH: the template has " +
                           std::to_string(listeners.size()) + " touch targets",
                   false;
        field.path = listeners.front();
    }
    field.type = "TouchListener";
    field.field = "onPressed";
    field.index = 0;
    field.json = nlohmann::json::array({cb}).dump();
    return true;
}

}  // namespace levelgen
