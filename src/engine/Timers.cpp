/*
 * Keeps the timers in one list and fires the due ones from run(). Each entry shares a small active
 * flag with its handle, so cancelling through a handle only clears the flag, and run() erases the
 * entry when it ends. run() first copies what is due and then calls the copies, because a callback
 * may add timers or cancel them all in the meantime.
 */
#include "engine/Timers.h"

#include <algorithm>
#include <exception>

#include "engine/DisposalScope.h"
#include "engine/Engine.h"

namespace engine {

TimerHandle Timers::delayedCall(core::Milliseconds delay, std::function<void()> callback) {
    return schedule(std::max(core::Milliseconds(0), delay), core::Milliseconds(0), std::move(callback));
}

TimerHandle Timers::repeating(core::Milliseconds interval, std::function<void()> callback) {
    // A zero interval would fire on every run; one millisecond is the shortest period there is.
    const core::Milliseconds period = std::max(core::Milliseconds(1), interval);
    return schedule(period, period, std::move(callback));
}

TimerHandle Timers::delayedCall(core::Milliseconds delay, const core::Handle<Entity>& owner,
                                std::function<void()> callback) {
    return schedule(std::max(core::Milliseconds(0), delay), core::Milliseconds(0), std::move(callback),
                    &owner);
}

TimerHandle Timers::repeating(core::Milliseconds interval, const core::Handle<Entity>& owner,
                              std::function<void()> callback) {
    const core::Milliseconds period = std::max(core::Milliseconds(1), interval);
    return schedule(period, period, std::move(callback), &owner);
}

TimerHandle Timers::schedule(core::Milliseconds delay, core::Milliseconds interval,
                             std::function<void()> callback, const core::Handle<Entity>* owner) {
    Timer timer;
    if (owner) {
        timer.owned = true;
        timer.owner = *owner;
    }
    timer.state = std::make_shared<detail::TimerState>();
    timer.callback = std::move(callback);
    timer.due = clock_->now() + delay;
    timer.interval = interval;
    // Creation number: of two timers due at the same moment, the one made first fires first.
    timer.order = nextOrder_++;
    TimerHandle handle(timer.state);
    timers_.push_back(std::move(timer));
    return handle;
}

void Timers::run() {
    DisposalScope scope;
    const core::MonotonicTime now = clock_->now();
    const std::uint64_t madeBefore = nextOrder_;

    struct Due {
        core::MonotonicTime due;
        std::uint64_t order;
        bool oneShot;
        bool owned;
        core::Handle<Entity> owner;
        std::shared_ptr<detail::TimerState> state;
        std::function<void()> callback;
    };
    std::vector<Due> due;
    for (Timer& t : timers_) {
        if (t.owned && !t.owner.get()) t.state->active = false;
        if (!t.state->active || t.due > now || t.order >= madeBefore) continue;
        // The callback is copied, not referenced: a callback that schedules a timer can reallocate
        // timers_, and cancelAll() empties it.
        due.push_back(
            {t.due, t.order, t.interval == core::Milliseconds(0), t.owned, t.owner, t.state, t.callback});
        if (t.interval > core::Milliseconds(0)) {
            // Steps from the old due time to keep the beat, or from now when that moment has
            // passed too. With interval 100 and due 1000, a run at 1030 gives 1100, and a run at
            // 1250 gives 1350.
            t.due += t.interval;
            if (t.due <= now) t.due = now + t.interval;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Due& d : due) {
        if (d.owned && !d.owner.get()) d.state->active = false;  // its entity went in an earlier callback
        if (!d.state->active) continue;                          // cancelled by an earlier callback
        // Cleared before the call, so the handle already reads inactive inside the callback and a
        // one-shot that throws is still erased below.
        if (d.oneShot) d.state->active = false;
        try {
            d.callback();
        } catch (...) {
            Engine::reportUncaught(std::current_exception(), "timer");
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return !t.state->active; });
}

void Timers::cancelAll() {
    // The flags matter as well as the list: a run() in progress holds copies that share them, and
    // emptying the list alone would not stop those.
    for (Timer& t : timers_) t.state->active = false;
    timers_.clear();
}

std::size_t Timers::pending() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) {
        return t.state->active && (!t.owned || t.owner.get());
    }));
}

}  // namespace engine
