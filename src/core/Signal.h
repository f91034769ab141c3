// Signals with any number of arguments: ordered listeners, one-shot and prepended connections,
// and emission over a snapshot so that a listener may disconnect itself or others, or destroy the signal.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace core {

namespace detail {
struct SlotState {
    bool connected = true;
    bool once = false;
};

// A container (anything with begin and end: texts, lists, JSON documents, maps) taken by value
// would be copied once for every listener.
template <typename A>
concept ContainerByValue = !std::is_reference_v<A> && requires(A & a) {
    a.begin();
    a.end();
};
}  // namespace detail

// A handle to one listener; copying it is cheap, and it never keeps the signal alive.
class SignalConnection {
  public:
    SignalConnection() = default;
    explicit SignalConnection(std::weak_ptr<detail::SlotState> state) : state_(std::move(state)) {}

    // Disconnects the listener; harmless when already disconnected or when the signal is gone.
    void dispose() {
        if (auto s = state_.lock()) s->connected = false;
    }
    // Makes the listener fire at most once more.
    SignalConnection& once() {
        if (auto s = state_.lock()) s->once = true;
        return *this;
    }
    [[nodiscard]] bool connected() const {
        auto s = state_.lock();
        return s && s->connected;
    }

  private:
    std::weak_ptr<detail::SlotState> state_;
};

// Disconnects its listener when it goes out of scope.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(SignalConnection connection) : connection_(connection) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.dispose();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.dispose(); }

    void dispose() { connection_.dispose(); }
    [[nodiscard]] SignalConnection get() const { return connection_; }

  private:
    SignalConnection connection_;
};

template <typename... Args>
class Signal {
    static_assert(!(detail::ContainerByValue<Args> || ...),
                  "a signal passes a container argument by const reference");

  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (auto& slot : slots_) slot->state->connected = false;
        *alive_ = false;
    }

    // Listeners run in connection order; a prepended one runs before all that exist.
    SignalConnection connect(Listener listener, bool prepend = false) {
        auto slot = std::make_shared<Slot>();
        slot->state = std::make_shared<detail::SlotState>();
        slot->listener = std::move(listener);
        SignalConnection connection(slot->state);
        if (prepend) {
            slots_.insert(slots_.begin(), std::move(slot));
        } else {
            slots_.push_back(std::move(slot));
        }
        return connection;
    }

    SignalConnection connectOnce(Listener listener, bool prepend = false) {
        auto connection = connect(std::move(listener), prepend);
        connection.once();
        return connection;
    }

    // Listeners connected during an emission first hear the next one. An emission made by a listener
    // while this signal is emitting is delivered after the running one has finished.
    void emit(Args... args) {
        if (emitting_) {
            pending_.emplace_back(std::move(args)...);
            return;
        }
        const auto alive = alive_;
        emitting_ = true;
        try {
            deliver(std::forward_as_tuple(args...));  // the caller's own objects
            if (!*alive) return;                      // a listener destroyed this signal
            while (!pending_.empty()) {
                auto next = std::move(pending_.front());
                pending_.pop_front();
                deliver(next);
                if (!*alive) return;
            }
        } catch (...) {
            // A throwing listener must not leave the signal stuck in its emitting state.
            if (*alive) {
                emitting_ = false;
                pending_.clear();
                prune();
            }
            throw;
        }
        emitting_ = false;
        prune();
    }

    void disconnectAll() {
        for (auto& slot : slots_) slot->state->connected = false;
        slots_.clear();
    }

    [[nodiscard]] bool hasListeners() const {
        return std::any_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->state->connected; });
    }

  private:
    struct Slot {
        std::shared_ptr<detail::SlotState> state;
        Listener listener;
    };

    template <typename Tuple>
    void deliver(Tuple&& args) {
        const auto alive = alive_;
        const auto snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (!slot->state->connected) continue;
            if (slot->state->once) slot->state->connected = false;
            std::apply(slot->listener, args);
            if (!*alive) return;
        }
    }

    void prune() {
        std::erase_if(slots_, [](const auto& s) { return !s->state->connected; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool emitting_ = false;
    std::deque<std::tuple<std::decay_t<Args>...>> pending_;  // copies: a queued reference could dangle
};

}  // namespace core
