// One playing sound: its animatable volume, stop and pause. Made by SoundSystem::play / loop.
#pragma once

#include <memory>

#include "engine/AnimatedFloat.h"
#include "engine/Sound.h"

namespace engine {

class SoundSystem;

class Playback {
  public:
    Playback(SoundPtr sound, float volume, bool looping, int channel);

    // 0..1, times the master volume; animate it (e.g. volume.animateTo(0, 0.5f)) for fades.
    AnimatedFloat volume;

    [[nodiscard]] const SoundPtr& sound() const { return sound_; }
    [[nodiscard]] bool looping() const { return looping_; }
    // Ended by itself, stopped, or never got a channel.
    [[nodiscard]] bool complete() const { return complete_; }
    [[nodiscard]] bool paused() const { return paused_; }
    void setPaused(bool paused);
    void stop();

  private:
    friend class SoundSystem;
    SoundPtr sound_;
    bool looping_;
    int channel_;  // -1: silent
    bool complete_ = false;
    bool paused_ = false;
    int appliedVolume_ = -1;
};

using PlaybackPtr = std::shared_ptr<Playback>;

}  // namespace engine
