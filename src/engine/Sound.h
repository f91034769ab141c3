// One decoded sound of an asset pack (WAV or OGG through SDL_mixer), shared by all its playbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class Sound {
  public:
    // Decodes bytes; without an open audio device the sound is kept silent (it still records plays).
    // Throws AssetError("Missing sound", name) when the bytes are not a sound.
    static std::shared_ptr<Sound> decode(std::span<const std::uint8_t> bytes, std::string name);
    // A sound with no samples (tests, silent runs).
    static std::shared_ptr<Sound> silent(std::string name, double seconds = 0);

    Sound(std::string name, Mix_Chunk* chunk, double seconds);
    // A chunk over samples this sound owns (already in the device's format).
    Sound(std::string name, std::vector<std::uint8_t> samples, double seconds);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] double duration() const { return seconds_; }
    [[nodiscard]] Mix_Chunk* chunk() const { return chunk_; }

  private:
    std::string name_;
    Mix_Chunk* chunk_;
    double seconds_;
    std::vector<std::uint8_t> samples_;
};

using SoundPtr = std::shared_ptr<Sound>;

}  // namespace engine
