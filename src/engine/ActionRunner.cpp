#include "engine/ActionRunner.h"

#include <algorithm>
#include <exception>

#include "engine/DisposalScope.h"
#include "engine/Engine.h"
#include "engine/Entity.h"

namespace engine {

Action& ActionRunner::run(ActionPtr action) {
    Action& ref = *action;
    running_.push_back(std::make_unique<Running>(Running{std::move(action), false}));
    return ref;
}

bool ActionRunner::stop(const Action& action) {
    for (auto& r : running_) {
        if (r->action.get() == &action && !r->stopped) {
            r->stopped = true;
            return true;
        }
    }
    return false;
}

void ActionRunner::stopAll() {
    for (auto& r : running_) r->stopped = true;
}

std::size_t ActionRunner::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const auto& r) { return !r->stopped; }));
}

// Over a snapshot: actions started meanwhile wait for the next update; the entries themselves are
// freed only here, after the loop, so a step that stops or disposes this runner is harmless.
void ActionRunner::onUpdate(float dt) {
    DisposalScope scope;
    std::vector<Running*> snapshot;
    snapshot.reserve(running_.size());
    for (auto& r : running_) snapshot.push_back(r.get());
    const core::Handle<ActionRunner> self(this);
    for (Running* r : snapshot) {
        if (!self.get() || !owner()) break;
        if (r->stopped) continue;
        try {
            if (r->action->update(dt, *owner()) >= 0) r->stopped = true;
        } catch (...) {
            r->stopped = true;
            Engine::reportUncaught(std::current_exception(), "action");
        }
    }
    if (!self.get()) return;
    std::erase_if(running_, [](const auto& r) { return r->stopped; });
}

}  // namespace engine
