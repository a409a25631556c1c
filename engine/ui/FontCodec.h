#pragma once

#include <memory>

#include "engine/content/Codecs.h"
#include "engine/ui/Font.h"

namespace eng {

// A font field: a content font's resource path or an installed DejaVu face's name.
template <>
struct Codec<std::shared_ptr<const Font>> {
    static void read(const Json& j, std::shared_ptr<const Font>& v, LoadContext& ctx);
};

}  // namespace eng
