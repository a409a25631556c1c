/*
 * Handles a component's enabled flag and its running sequences. A started sequence becomes a
 * shared run that is listed in runs_ and handed to the world's scheduler; stopping all of them, at
 * the latest in the destructor, empties the list.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Component::~Component() {
    stopAllSequences();
}

const std::string& Component::name() const {
    return gameObject_->name;
}

void Component::setEnabled(bool e) {
    // Setting the same value again does not trigger a refresh.
    if (enabled_ == e) return;
    enabled_ = e;
    World::current().refresh(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && enableCalled_ && gameObject_->activeInHierarchy();
}

SequenceHandle Component::startSequence(Sequence s) {
    if (!s.valid()) return {};
    if (!gameObject_->activeInHierarchy() || dead_) {
        log::warn("sequence not started: object '{}' is inactive", gameObject_->name);
        return {};
    }
    auto run = std::make_shared<detail::SequenceRun>();
    run->root = s.release();
    run->root.promise().run = run.get();
    run->leaf = run->root;
    run->owner = this;
    runs_.push_back(run);
    SequenceHandle h{run};
    World::current().scheduler().startNow(run);
    return h;
}

void Component::forgetRun(const detail::SequenceRun* run) {
    runs_.erase(std::remove_if(
                    runs_.begin(), runs_.end(),
                    [&](const std::shared_ptr<detail::SequenceRun>& r) { return r.get() == run; }),
                runs_.end());
}

void Component::stopSequence(SequenceHandle h) {
    h.stop();
}

void Component::stopAllSequences() {
    // Moved out first, so that code run while frames are destroyed cannot alter the list being
    // walked.
    auto runs = std::move(runs_);
    runs_.clear();
    for (auto& r : runs) {
        r->stopped = true;
        r->owner = nullptr;
        // A run that is executing keeps its frames, since destroying them would pull them from
        // under it; it is only marked stopped and loses its owner.
        if (!r->running) r->destroyFrames();
    }
}

}  // namespace eng
