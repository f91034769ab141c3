// The start's own packs, the splash and the configuration, when they cannot be loaded: nothing of the game
// can be drawn without them, so each is asked for again a few times a second apart, and then a message
// over the blank stage names the pack and waits for a tap to try again.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Handle.h"
#include "core/Time.h"
#include "engine/Entity.h"
#include "engine/Timers.h"

namespace engine {
class Engine;
}

namespace plimora {

class FontPlus;

// What one run remembers of the failing pack.
struct StartPackRetryValues {
    std::string pack;
    int tries = 0;
    engine::TimerHandle retry;
    core::Handle<engine::Entity> message;
    // The message's font, from the fonts pack, while the message stands; null when that pack fails too.
    std::shared_ptr<FontPlus> font;
};

class StartPackRetry {
  public:
    // Tries of one pack before the player is told (the first request counts).
    static constexpr int TRIES = 3;
    static constexpr core::Milliseconds INTERVAL{1000};

    // `pack` failed for `reason`; `again` requests it anew (and comes back here should it fail again).
    static void failed(engine::Engine& engine, const std::string& pack, const std::string& reason,
                       std::function<void()> again);
    // No tries counted, no timer, no message (the start-up pass).
    static void reset();

  private:
    static void showMessage(engine::Engine& engine, const std::function<void()>& again);

    static inline StartPackRetryValues values_;
};

}  // namespace plimora
