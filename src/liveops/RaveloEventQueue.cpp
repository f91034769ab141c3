/*
 * Keeps unsent events in two places: a deque of waiting events and a list of numbered batches in
 * flight. Taking the waiting events or starting a direct post opens a batch, and its number is
 * later handed to either settle, which forgets the events, or putBack, which returns them to the
 * front. The cap is applied to the waiting events alone, whenever a call adds to them.
 */
#include "liveops/RaveloEventQueue.h"

#include <algorithm>

namespace plimora {

std::size_t RaveloEventQueue::trim() {
    std::size_t dropped = 0;
    while (waiting_.size() > MAX_SAVED_UNSENT_EVENTS) {
        waiting_.pop_front();
        ++dropped;
    }
    return dropped;
}

// Null means nothing was stored and counts as no loss; any other value that is not a list counts
// as one dropped entry.
std::size_t RaveloEventQueue::load(const Json& stored) {
    waiting_.clear();
    flights_.clear();
    std::size_t dropped = 0;
    if (stored.is_array()) {
        for (const auto& event : stored) {
            if (event.is_object()) {
                waiting_.push_back(event);
            } else {
                ++dropped;
            }
        }
    } else if (!stored.is_null()) {
        dropped = 1;
    }
    return dropped + trim();
}

std::size_t RaveloEventQueue::append(const std::vector<Json>& events) {
    waiting_.insert(waiting_.end(), events.begin(), events.end());
    return trim();
}

std::size_t RaveloEventQueue::inFlight() const {
    std::size_t count = 0;
    for (const auto& flight : flights_) count += flight.events.size();
    return count;
}

RaveloEventQueue::Batch RaveloEventQueue::takeWaiting(std::vector<Json>& events) {
    events.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
    // The caller gets the events to post, while the flight keeps its own copy for toStored and a
    // possible putBack.
    waiting_.clear();
    // The waiting events were in the stored list; they stay there until the server takes them.
    flights_.push_back({next_, events, true});
    return next_++;
}

RaveloEventQueue::Batch RaveloEventQueue::startDirect(const std::vector<Json>& events) {
    flights_.push_back({next_, events, false});
    return next_++;
}

bool RaveloEventQueue::settle(Batch batch) {
    auto it =
        std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.batch == batch; });
    if (it == flights_.end()) return false;
    // Read before the erase, which invalidates the iterator.
    const bool stored = it->stored;
    flights_.erase(it);
    return stored;
}

std::size_t RaveloEventQueue::putBack(Batch batch) {
    auto it =
        std::find_if(flights_.begin(), flights_.end(), [&](const Flight& f) { return f.batch == batch; });
    if (it == flights_.end()) return 0;
    // Back in front because they are older than what was queued meanwhile. The trim then starts
    // with them: 300 returned before 900 waiting make 1200, so the first 200 of the returned batch
    // go.
    waiting_.insert(waiting_.begin(), std::make_move_iterator(it->events.begin()),
                    std::make_move_iterator(it->events.end()));
    flights_.erase(it);
    return trim();
}

RaveloEventQueue::Json RaveloEventQueue::toStored() const {
    Json list = Json::array();
    for (const auto& flight : flights_) {
        for (const auto& event : flight.events) list.push_back(event);
    }
    for (const auto& event : waiting_) list.push_back(event);
    return list;
}

void RaveloEventQueue::markStored() {
    for (auto& flight : flights_) flight.stored = true;
}

}  // namespace plimora
