/*
 * Turns SDL events into calls to four methods that keep three flags and emit a signal on a change.
 * Losing focus only deactivates, while minimising also suspends. Exit is final: afterwards the
 * methods return without a signal.
 */
#include "platform/AppLifecycle.h"

#include <SDL.h>

namespace platform {

void AppLifecycle::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            exit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            suspend();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            activate();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Focus can reach a minimised window; only coming back to the screen resumes it.
                    if (!suspended_) activate();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    activate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    deactivate();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    suspend();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    exit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void AppLifecycle::activate() {
    if (exited_) return;
    // Cleared before the active check, so that leaving the background ends the suspension in any
    // case.
    suspended_ = false;
    if (active_) return;
    active_ = true;
    activated.emit();
}

void AppLifecycle::deactivate() {
    if (exited_ || !active_) return;
    active_ = false;
    deactivated.emit();
}

void AppLifecycle::suspend() {
    if (exited_ || suspended_) return;
    // Listeners hear deactivated before suspended; an app already inactive sends suspended alone.
    // Flags change before their signal, so a listener reads the new state.
    deactivate();
    suspended_ = true;
    suspended.emit();
}

void AppLifecycle::exit() {
    if (exited_) return;
    deactivate();
    exited_ = true;
    exiting.emit();
}

}  // namespace platform
