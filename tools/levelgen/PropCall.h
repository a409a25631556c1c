#pragma once

#include <string>
#include <vector>

#include "LevelSource.h"

namespace levelgen {

// `call=OP[:ARG] [callAt=PATH]` of a prop row: the press of the template's touch target at PATH
// (its only one when PATH is left out) calls the location script's operation OP, with the whole
// number ARG when given. `listeners` are the child paths of the template's touch targets.
bool propCallField(const std::vector<std::string>& listeners, const std::string& call,
                   const std::string& at, bool atGiven, PropField& field, std::string& error);

}  // namespace levelgen
