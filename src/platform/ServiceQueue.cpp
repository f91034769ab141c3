#include "platform/ServiceQueue.h"

#include <vector>

namespace platform {

ServiceQueue::Ticket ServiceQueue::post(std::chrono::milliseconds delay, std::function<void()> fn) {
    if (delay.count() < 0) delay = std::chrono::milliseconds(0);
    const Ticket ticket = next_++;
    const core::MonotonicTime due = clock_->now() + delay;
    entries_.emplace(Key{due, ticket}, std::move(fn));
    dueByTicket_.emplace(ticket, due);
    return ticket;
}

bool ServiceQueue::cancel(Ticket ticket) {
    auto it = dueByTicket_.find(ticket);
    if (it == dueByTicket_.end()) return false;
    entries_.erase(Key{it->second, ticket});
    dueByTicket_.erase(it);
    return true;
}

void ServiceQueue::poll() {
    const core::MonotonicTime now = clock_->now();
    const Ticket limit = next_;
    // Collect first: a callback may post or cancel others while we run.
    std::vector<Ticket> due;
    for (const auto& [key, fn] : entries_) {
        if (key.due > now) break;
        if (key.ticket < limit) due.push_back(key.ticket);
    }
    for (Ticket ticket : due) {
        auto it = dueByTicket_.find(ticket);
        if (it == dueByTicket_.end()) continue;  // cancelled by an earlier callback
        auto node = entries_.extract(Key{it->second, ticket});
        dueByTicket_.erase(it);
        if (node) node.mapped()();
    }
}

std::chrono::milliseconds ServiceQueue::untilNext() const {
    if (entries_.empty()) return std::chrono::milliseconds(-1);
    const core::Milliseconds wait = entries_.begin()->first.due - clock_->now();
    return wait.count() < 0 ? std::chrono::milliseconds(0) : wait;
}

}  // namespace platform
