/*
 * Keeps the paused and complete flags of one sound and passes pause, resume and halt on to its
 * SDL_mixer channel when it has one.
 */
#include "engine/Playback.h"

#include <SDL_mixer.h>

namespace engine {

Playback::Playback(SoundPtr sound, float initialVolume, bool looping, int channel)
    : volume(initialVolume), sound_(std::move(sound)), looping_(looping), channel_(channel) {
    // Without a channel, a one-shot starts out complete, but a looping sound does not.
    complete_ = channel_ < 0 && !looping_;
}

void Playback::setPaused(bool paused) {
    if (paused_ == paused || complete_) return;
    paused_ = paused;
    if (channel_ >= 0) {
        if (paused) {
            Mix_Pause(channel_);
        } else {
            Mix_Resume(channel_);
        }
    }
}

void Playback::stop() {
    if (complete_) return;
    complete_ = true;
    if (channel_ >= 0) Mix_HaltChannel(channel_);
}

}  // namespace engine
