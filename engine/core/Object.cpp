/*
 * Gives each object a number from an atomic counter and an anchor that outlives it while
 * references still hold it.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object()
    : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})),
      instanceId_(nextInstanceId++) {}

Object::~Object() {
    anchor_->object = nullptr;
}

}  // namespace eng
