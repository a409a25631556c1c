#pragma once

#include <string>

namespace eng {

// The outcome of one HTTP GET.
struct HttpResult {
    bool ok = false;  // a 2xx answer arrived in time
    int status = 0;   // the HTTP status; 0 when no answer came
    std::string body;
    std::string error;  // why it failed, in one line; empty when ok
};

}  // namespace eng
