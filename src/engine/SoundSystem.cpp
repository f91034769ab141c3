/*
 * Turns play and loop requests into SDL_mixer channels and follows each resulting Playback until
 * it ends. start records the request, asks the mixer for a channel and keeps the playback in
 * active_. update then advances the volumes, marks playbacks whose channel has stopped as complete
 * and drops them. channelOwners_ is indexed by channel number and remembers which playback was
 * last started there.
 */
#include "engine/SoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Log.h"

namespace engine {

namespace {
SoundSystem* currentSystem = nullptr;
constexpr int kChannels = 32;
// The game's sounds are all made as 22050 Hz mono: a device in their own format keeps each decoded
// sound at its file size, where 44.1 kHz stereo took four times the memory (the music alone 28 MB).
constexpr int kDeviceFrequency = 22050;
constexpr int kDeviceChannels = 1;
}  // namespace

SoundSystem::SoundSystem() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::Log::warning(std::string("No audio: ") + SDL_GetError());
    } else {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(kDeviceFrequency, MIX_DEFAULT_FORMAT, kDeviceChannels, 1024) != 0) {
            core::Log::warning(std::string("Audio device did not open, sounds are silent: ") +
                               Mix_GetError());
            // Undoes the subsystem start here, because the destructor does so only when open_ is
            // set.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            open_ = true;
            Mix_AllocateChannels(kChannels);
            channelOwners_.assign(kChannels, nullptr);
            core::Log::info(std::string("Audio: ") +
                            (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
        }
    }
    // Registered even when no device opened, so current() also serves silent runs; a later
    // instance replaces an earlier one.
    currentSystem = this;
}

SoundSystem::~SoundSystem() {
    // Playbacks are stopped while the device is still open, before Mix_CloseAudio.
    stopAll();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // A newer system may have registered since; destroying an older one must not unregister it.
    if (currentSystem == this) currentSystem = nullptr;
}

SoundSystem& SoundSystem::current() {
    if (!currentSystem)
        throw std::logic_error("SoundSystem::current(): no sound system is running; create it first");
    return *currentSystem;
}

PlaybackPtr SoundSystem::play(const SoundPtr& sound, float volume) { return start(sound, volume, false); }

PlaybackPtr SoundSystem::loop(const SoundPtr& sound, float volume) { return start(sound, volume, true); }

PlaybackPtr SoundSystem::start(const SoundPtr& sound, float volume, bool loop) {
    if (!sound) return nullptr;
    // Recorded before a channel is requested, so silent plays and those that find no free channel
    // are listed too; a null sound is not.
    requests_.push_back({sound->name(), volume, loop});
    int channel = -1;
    if (open_ && sound->chunk()) {
        // The first -1 lets the mixer pick a free channel. The last argument counts repeats: 0
        // plays once, -1 loops endlessly.
        channel = Mix_PlayChannel(-1, sound->chunk(), loop ? -1 : 0);
        if (channel < 0) core::Log::warning("No free channel for sound " + sound->name());
    }
    auto playback = std::make_shared<Playback>(sound, volume, loop, channel);
    if (channel >= 0 && static_cast<std::size_t>(channel) < channelOwners_.size()) {
        // The channel's previous playback has ended if SDL_mixer handed the channel out again.
        if (Playback* old = channelOwners_[static_cast<std::size_t>(channel)]) {
            old->complete_ = true;
            old->channel_ = -1;
        }
        channelOwners_[static_cast<std::size_t>(channel)] = playback.get();
    }
    // A mixer channel keeps the volume set for its previous sound, so this one's is applied
    // without waiting for update.
    apply(*playback);
    // A silent loop stays "playing" (it has a volume to animate) until stopped.
    if (!playback->complete()) active_.push_back(playback);
    return playback;
}

void SoundSystem::apply(Playback& playback) {
    if (playback.channel_ < 0) return;
    const float v =
        std::clamp(playback.volume.get(), 0.0f, 1.0f) * std::clamp(masterVolume.get(), 0.0f, 1.0f);
    // MIX_MAX_VOLUME is 128: a playback at 0.5 under a master of 0.5 gives 0.25, so 32. The mixer
    // is called only when this rounded step changes.
    const int mixVolume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    if (mixVolume != playback.appliedVolume_) {
        Mix_Volume(playback.channel_, mixVolume);
        playback.appliedVolume_ = mixVolume;
    }
}

void SoundSystem::update(float dt) {
    masterVolume.update(dt);
    // The loop runs over a copy, which stays valid should anything reached from a volume update
    // start or stop a sound.
    const auto snapshot = active_;
    for (const auto& p : snapshot) {
        p->volume.update(dt);
        if (!p->complete_ && p->channel_ >= 0 && !p->paused_ && !Mix_Playing(p->channel_))
            p->complete_ = true;
        if (!p->complete_) apply(*p);
    }
    std::erase_if(active_, [this](const PlaybackPtr& p) {
        if (!p->complete_) return false;
        if (p->channel_ >= 0 && static_cast<std::size_t>(p->channel_) < channelOwners_.size() &&
            channelOwners_[static_cast<std::size_t>(p->channel_)] == p.get()) {
            channelOwners_[static_cast<std::size_t>(p->channel_)] = nullptr;
        }
        return true;
    });
}

void SoundSystem::stopAll() {
    for (const auto& p : active_) p->stop();
    for (auto& owner : channelOwners_) owner = nullptr;
    active_.clear();
}

// Completed playbacks can remain in active_ until the next update, so they are filtered out
// instead of taking the vector's size.
std::size_t SoundSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(), [](const PlaybackPtr& p) { return !p->complete(); }));
}

}  // namespace engine
