// Sound output: one-shot sounds, looping music, the master volume, and a record of every request
// (dummy audio plays in real time, so tests read the record instead of waiting).
#pragma once

#include <string>
#include <vector>

#include "engine/AnimatedFloat.h"
#include "engine/Playback.h"

namespace engine {

class SoundSystem {
  public:
    struct Request {
        std::string sound;
        float volume = 1;
        bool loop = false;
    };

    // Opens the audio device; when none opens, everything still works silently (and is recorded).
    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The live sound system. Throws std::logic_error when none is running: the application (or the test)
    // makes one before the game plays a sound, and one without an audio device is silent.
    [[nodiscard]] static SoundSystem& current();

    [[nodiscard]] bool audioOpen() const { return open_; }

    // 0..1 over every playback.
    AnimatedFloat masterVolume{1};

    PlaybackPtr play(const SoundPtr& sound, float volume = 1);
    PlaybackPtr loop(const SoundPtr& sound, float volume = 1);
    void stopAll();

    // Advances volume animations and notices ended playbacks; the frame loop calls it.
    void update(float dt);

    [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    [[nodiscard]] std::size_t activeCount() const;

  private:
    PlaybackPtr start(const SoundPtr& sound, float volume, bool loop);
    void apply(Playback& playback);

    bool open_ = false;
    std::vector<Request> requests_;
    std::vector<PlaybackPtr> active_;
    std::vector<Playback*> channelOwners_;
};

}  // namespace engine
