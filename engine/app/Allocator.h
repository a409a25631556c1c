#pragma once

namespace eng {

// Keeps the heap a frame uses mapped between frames. Left to itself glibc hands the freed
// top of the heap (and every block past its mmap threshold) back to the system at the end
// of a frame and faults the same pages in again in the next one: thousands of page faults
// a frame in a scene of a few hundred props. Called once at start-up, before any thread.
void tuneAllocatorForFrames();

}  // namespace eng
