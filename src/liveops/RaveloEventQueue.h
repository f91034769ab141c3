// The SDK's unsent analytics events: those waiting for the next post and those in flight. A batch stays
// here until the server has taken it, so a failed post puts it back and no event goes out twice in a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Json.h"

namespace plimora {

class RaveloEventQueue {
  public:
    using Json = platform::Json;
    using Batch = std::uint64_t;

    static constexpr std::size_t MAX_SAVED_UNSENT_EVENTS = 1000;

    // Replaces everything by a stored list; entries that are not event objects are dropped, and so are the
    // oldest beyond the cap. Answers how many were dropped.
    std::size_t load(const Json& stored);
    // Appends the event objects in order; past the cap the oldest waiting events go. Answers how many went.
    std::size_t append(const std::vector<Json>& events);

    [[nodiscard]] std::size_t waiting() const { return waiting_.size(); }
    [[nodiscard]] std::size_t inFlight() const;

    // Takes every waiting event out as one batch in flight (none waiting: an empty batch list).
    Batch takeWaiting(std::vector<Json>& events);
    // A batch posted at once, not taken from the waiting events.
    Batch startDirect(const std::vector<Json>& events);
    // The server took the batch. Answers whether a stored list held it, so that the record must be
    // written again.
    bool settle(Batch batch);
    // The post failed: the batch goes back in front of the waiting events. Answers how many events were
    // dropped to stay within the cap.
    std::size_t putBack(Batch batch);

    // What the persistent record keeps: the batches in flight, oldest first, then the waiting events.
    [[nodiscard]] Json toStored() const;
    // The list of toStored was written: every batch in flight is now in the stored record.
    void markStored();

  private:
    struct Flight {
        Batch batch;
        std::vector<Json> events;
        bool stored;
    };
    std::size_t trim();

    std::deque<Json> waiting_;
    std::vector<Flight> flights_;
    Batch next_ = 1;
};

}  // namespace plimora
