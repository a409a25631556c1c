#pragma once

#include <vector>

namespace gh {

// The entry a prop uses: the first, in list order, for the state's value.
template <class E>
const E* firstEntryFor(const std::vector<E>& entries, int value) {
    for (const E& e : entries)
        if (e.value == value) return &e;
    return nullptr;
}

}  // namespace gh
