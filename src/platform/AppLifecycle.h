// The application's activate, deactivate, suspend and exit notifications, from SDL's events or fired by
// tests: the one mapping of SDL's life-cycle events. The engine's Application follows it
// (followLifecycle) to stop updating in the background and to quit.
#pragma once

#include "core/Signal.h"

union SDL_Event;

namespace platform {

class AppLifecycle {
  public:
    core::Signal<> activated;
    core::Signal<> deactivated;
    core::Signal<> suspended;
    core::Signal<> exiting;

    // Window focus gained/lost, restored/minimised, close, quit and the app events map onto the four
    // notifications; each emits only on a real change of state (a second focus gain says nothing), focus
    // gained while suspended does not resume, and exiting fires at most once.
    void handleSdlEvent(const SDL_Event& event);

    void activate();
    void deactivate();
    // Deactivates first when active: a suspended app is never active.
    void suspend();
    // Deactivates first when active, then emits exiting once.
    void exit();

    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] bool isSuspended() const { return suspended_; }
    [[nodiscard]] bool hasExited() const { return exited_; }

  private:
    bool active_ = true;
    bool suspended_ = false;
    bool exited_ = false;
};

}  // namespace platform
