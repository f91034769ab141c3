#include "engine/Sound.h"

#include <SDL_mixer.h>

#include "core/Log.h"
#include "engine/AssetError.h"

namespace engine {

Sound::Sound(std::string name, Mix_Chunk* chunk, double seconds)
    : name_(std::move(name)), chunk_(chunk), seconds_(seconds) {}

Sound::~Sound() {
    if (chunk_ && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(chunk_);
}

std::shared_ptr<Sound> Sound::silent(std::string name, double seconds) {
    return std::make_shared<Sound>(std::move(name), nullptr, seconds);
}

std::shared_ptr<Sound> Sound::decode(std::span<const std::uint8_t> bytes, std::string name) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return silent(std::move(name));
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        core::Log::error("Cannot decode sound " + name + ": " + Mix_GetError());
        throw AssetError("Missing sound", std::move(name));
    }
    const int bytesPerFrame = ((format & 0xFF) / 8) * channels;
    const double seconds = bytesPerFrame > 0 && frequency > 0
                               ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency
                               : 0.0;
    return std::make_shared<Sound>(std::move(name), chunk, seconds);
}

}  // namespace engine
