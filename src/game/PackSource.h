// Where the game's asset packs come from: the asset tree, its manifest, the renderer that makes the
// textures and the timers that spread a load over frames. The start-up sets it; every pack the game
// loads is requested here by its manifest name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Signal.h"
#include "game/AssetManifest.h"
#include "game/PackLoad.h"

namespace engine {
class Renderer;
class Timers;
}  // namespace engine

namespace plimora {

// Files loaded per frame stop once this many bytes are in (a larger file still loads whole).
inline constexpr std::uint64_t kDefaultBytesPerFrame = 8u << 20;

struct PackOrigin {
    std::filesystem::path root;
    AssetManifest manifest;
    engine::Renderer* renderer = nullptr;
    engine::Timers* timers = nullptr;
    std::uint64_t bytesPerFrame = kDefaultBytesPerFrame;
};

class PackSource {
  public:
    using Origin = PackOrigin;

    static void use(Origin origin);
    [[nodiscard]] static bool ready() { return origin_.timers != nullptr; }
    [[nodiscard]] static const AssetManifest& manifest() { return origin_.manifest; }
    [[nodiscard]] static const std::filesystem::path& root() { return origin_.root; }

    // Starts loading the pack of that manifest name; the first files come at the next frame. A name the
    // manifest lacks fails with "Missing asset pack <name>", a file whose MD5 differs from the manifest's
    // with "Damaged file [name=<pack>/<file>]", a file that cannot be read or a texture that cannot be made
    // with the error's text; every failure is logged with the pack's name.
    // Throws std::logic_error when no origin is set.
    static PackLoadPtr request(const std::string& name);

    // Emitted with each pack request's name before it starts, and when it has ended (loaded or failed): a
    // test counts the requests, a benchmark times them.
    static inline core::Signal<const std::string&> requested;
    static inline core::Signal<const std::string&, bool> ended;

    // No origin (a new run; tests).
    static void reset();

  private:
    static inline Origin origin_;
};

}  // namespace plimora
