/*
 * Runs a callback once, on an answer or on a time-out. then_ doubles as the state: both ends go
 * through finish, which empties it, and an empty then_ means the wait is over.
 */
#include "game/TimedWait.h"

#include <utility>

#include "core/Log.h"

namespace plimora {

std::shared_ptr<TimedWait> TimedWait::start(engine::Timers& timers, core::Milliseconds timeout,
                                            std::string what, std::function<void(End)> then) {
    std::shared_ptr<TimedWait> wait(new TimedWait(std::move(what), std::move(then)));
    // The lambda holds a shared pointer, so a pending time-out keeps the wait alive even when the
    // caller drops its own.
    wait->timer_ = timers.delayedCall(timeout, [wait, timeout] {
        if (wait->ended()) return;
        core::Log::warning(wait->what_ + ": no answer within " + std::to_string(timeout.count()) +
                           " ms; going on without it");
        wait->finish(End::TimedOut);
    });
    return wait;
}

bool TimedWait::answer() {
    if (ended()) return false;
    finish(End::Answered);
    return true;
}

void TimedWait::finish(End how) {
    timer_.cancel();
    // Cleared before the call, so whatever `then` starts sees the wait as over.
    auto then = std::exchange(then_, nullptr);
    then(how);
}

}  // namespace plimora
