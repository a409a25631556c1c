#pragma once

#include <cstddef>

namespace eng::heap {

// Hands the heap's free pages back to the system (glibc keeps them by default up to a large
// threshold, for frame speed). Meant once after a load, not every frame. Returns whether the
// allocator could do it.
bool returnFreePages();

}  // namespace eng::heap
