#include "engine/app/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void tuneAllocatorForFrames() {
#if defined(__GLIBC__)
    // Freed memory at the top of the heap is kept up to this much before it is trimmed.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Blocks up to this size come from the heap, not from a fresh mapping per allocation
    // (32 MB is glibc's own ceiling for its sliding threshold). Setting it also stops
    // glibc from moving the threshold by itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Grow the heap in larger steps, so a frame's peak does not extend it a page at a time.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

}  // namespace eng
