/*
 * Keeps one list of clean-up functions: connections and timers are wrapped as functions on the way
 * in, and disposeAll() runs them all alike.
 */
#include "engine/Disposer.h"

#include "engine/Entity.h"

namespace engine {

Disposer& Disposer::of(Entity& entity) {
    if (auto* existing = dynamic_cast<Disposer*>(entity.get(Key))) return *existing;
    return entity.add(std::make_unique<Disposer>());
}

Disposer& Disposer::add(core::SignalConnection connection) {
    // Mutable, because dispose() is called on the lambda's own copy.
    cleanups_.emplace_back([connection]() mutable { connection.dispose(); });
    return *this;
}

Disposer& Disposer::add(TimerHandle timer) {
    cleanups_.emplace_back([timer]() mutable { timer.cancel(); });
    return *this;
}

Disposer& Disposer::add(std::function<void()> cleanup) {
    if (cleanup) cleanups_.push_back(std::move(cleanup));
    return *this;
}

void Disposer::disposeAll() {
    // A clean-up may hand over new ones; they run in the same pass.
    while (!cleanups_.empty()) {
        // Taken out first, because a clean-up that calls add() would otherwise grow the vector
        // being looped over.
        auto batch = std::move(cleanups_);
        cleanups_.clear();
        for (auto& fn : batch) fn();
    }
}

}  // namespace engine
