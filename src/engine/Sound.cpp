#include "engine/Sound.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <optional>

#include "core/Log.h"
#include "engine/AssetError.h"

namespace engine {

Sound::Sound(std::string name, Mix_Chunk* chunk, double seconds)
    : name_(std::move(name)), chunk_(chunk), seconds_(seconds) {}

Sound::~Sound() {
    if (chunk_ && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(chunk_);
}

Sound::Sound(std::string name, std::vector<std::uint8_t> samples, double seconds)
    : name_(std::move(name)), chunk_(nullptr), seconds_(seconds), samples_(std::move(samples)) {
    // The chunk only points at the samples: freeing it leaves them to this sound.
    chunk_ = Mix_QuickLoad_RAW(samples_.data(), static_cast<Uint32>(samples_.size()));
}

namespace {

// A WAV file's samples in the device's format, in a buffer of exactly their size: the mixer's own
// conversion keeps a buffer several times larger than the sound (a few minutes of music cost tens of MB).
std::optional<std::vector<std::uint8_t>> wavInDeviceFormat(std::span<const std::uint8_t> bytes, int frequency,
                                                           Uint16 format, int channels) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* wav = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &wav, &length)) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> samples;
    const int inFrameBytes = (SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    const int outFrameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    SDL_AudioStream* stream = inFrameBytes > 0 && wavFormat.freq > 0
                                  ? SDL_NewAudioStream(wavFormat.format, wavFormat.channels, wavFormat.freq,
                                                       format, static_cast<Uint8>(channels), frequency)
                                  : nullptr;
    if (stream) {
        // The resampler holds the last few hundred frames back even when flushed: silence behind the sound
        // pushes them out, and the output is cut back to the sound's own length. The samples go through
        // in pieces, so the stream never holds more than a piece of the converted sound.
        const std::uint64_t frames = length / static_cast<Uint32>(inFrameBytes);
        const auto wanted = static_cast<std::size_t>(frames * static_cast<std::uint64_t>(frequency) /
                                                     static_cast<std::uint64_t>(wavFormat.freq)) *
                            static_cast<std::size_t>(outFrameBytes);
        const std::vector<std::uint8_t> tail(
            static_cast<std::size_t>(wavFormat.freq / 10 + 4096) * inFrameBytes,
            wavFormat.format == AUDIO_U8 ? 0x80 : 0);
        std::vector<std::uint8_t> out(wanted);
        std::size_t filled = 0;
        const auto take = [&] {
            const int got =
                SDL_AudioStreamGet(stream, out.data() + filled, static_cast<int>(wanted - filled));
            if (got < 0) return false;
            filled += static_cast<std::size_t>(got);
            return true;
        };
        constexpr Uint32 kPiece = 64 * 1024;
        bool ok = true;
        for (Uint32 at = 0; ok && at < length; at += kPiece)
            ok = SDL_AudioStreamPut(stream, wav + at, static_cast<int>(std::min(kPiece, length - at))) == 0 &&
                 take();
        ok = ok && SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
             SDL_AudioStreamFlush(stream) == 0 && take();
        if (ok) {
            out.resize(filled);
            samples = std::move(out);
        }
        SDL_FreeAudioStream(stream);
    }
    SDL_FreeWAV(wav);
    return samples;
}

}  // namespace

std::shared_ptr<Sound> Sound::silent(std::string name, double seconds) {
    return std::make_shared<Sound>(std::move(name), nullptr, seconds);
}

std::shared_ptr<Sound> Sound::decode(std::span<const std::uint8_t> bytes, std::string name) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return silent(std::move(name));
    const int bytesPerFrame = ((format & 0xFF) / 8) * channels;
    const auto secondsOf = [&](std::size_t length) {
        return bytesPerFrame > 0 && frequency > 0 ? static_cast<double>(length) / bytesPerFrame / frequency
                                                  : 0.0;
    };
    if (auto samples = wavInDeviceFormat(bytes, frequency, format, channels)) {
        const double seconds = secondsOf(samples->size());
        auto sound = std::make_shared<Sound>(std::move(name), std::move(*samples), seconds);
        if (sound->chunk()) return sound;
        core::Log::error("Cannot make sound " + sound->name() + ": " + Mix_GetError());
        throw AssetError("Missing sound", sound->name());
    }
    // Not a WAV file (or one SDL cannot read): the mixer's own decoders.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        core::Log::error("Cannot decode sound " + name + ": " + Mix_GetError());
        throw AssetError("Missing sound", std::move(name));
    }
    return std::make_shared<Sound>(std::move(name), chunk, secondsOf(chunk->alen));
}

}  // namespace engine
