// The application's main object and the only code of the game that runs before the entry point: it waits
// for a stage with a size, puts every class's changing static values to their start in one pass, in a
// fixed order, and as the pass's last action calls Main::main.
#pragma once

#include "engine/Timers.h"
#include "game/Main.h"

namespace plimora {

class Startup {
  public:
    // Registers itself as the main object when none is, then starts.
    explicit Startup(MainEnvironment environment);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The registered main object; null when none.
    [[nodiscard]] static Startup* registered();

    // Runs init once the stage has both sides; until then it looks again every millisecond.
    void start();
    [[nodiscard]] bool initialised() const { return initialised_; }

    // Every changing static of the game at its start value, in the start-up order (also what a test
    // uses for a clean state). Disposes the view of an earlier start.
    static void staticPass();

  private:
    void init();

    MainEnvironment environment_;
    engine::TimerHandle poll_;
    bool initialised_ = false;
};

}  // namespace plimora
