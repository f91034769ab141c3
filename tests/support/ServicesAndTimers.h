// The simulated phone services and the game's timers on one hand-driven time, as the runner pumps them
// between frames: the wrappers' time-outs and the services' answers race as they would on a phone.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "RunRestart.h"
#include "engine/Timers.h"

namespace support {

class ServicesAndTimers {
  public:
    explicit ServicesAndTimers(const std::filesystem::path& dataDir) : run(dataDir) {}
    explicit ServicesAndTimers(platform::Settings settings) : run(std::move(settings)) {}

    // Moves both clocks on in steps; after each step the services answer, then the timers fire.
    void advance(std::chrono::milliseconds by,
                 std::chrono::milliseconds step = std::chrono::milliseconds(10)) {
        run.services().poll();
        timers.run();
        for (auto done = std::chrono::milliseconds(0); done < by;) {
            const auto move = std::min(step, by - done);
            run.clock().advance(move);
            wall.advance(move);
            done += move;
            run.services().poll();
            timers.run();
        }
    }

    RunRestart run;
    // The calendar clock of the run, which survives its restarts.
    core::ManualWallClock& wall = run.wallClock();
    engine::Timers timers{run.clock()};
};

}  // namespace support
