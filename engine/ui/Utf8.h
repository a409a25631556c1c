#pragma once

#include <string>
#include <string_view>

namespace eng::utf8 {

// Decodes UTF-8; malformed bytes become U+FFFD one by one, so bad text still shows.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);

}  // namespace eng::utf8
