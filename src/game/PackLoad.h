// One asset pack on its way: a few files each frame, progress in the manifest's bytes, and exactly one
// end, between frames: the loaded pack or the reason it could not be loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Signal.h"
#include "engine/AssetPack.h"

namespace plimora {

class PackLoad {
  public:
    using Loaded = std::function<void(const engine::AssetPackPtr&)>;
    using Failed = std::function<void(const std::string& reason)>;

    explicit PackLoad(std::string name) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    // (bytes in, bytes in total) at every change; the last one comes before the end.
    core::Signal<std::uint64_t, std::uint64_t> progress;
    [[nodiscard]] std::uint64_t bytesLoaded() const { return loaded_; }
    [[nodiscard]] std::uint64_t bytesTotal() const { return total_; }

    // Exactly one of the two runs, once; added after the end, it runs at once.
    void then(Loaded loaded, Failed failed = {});
    [[nodiscard]] bool ended() const { return pack_ || failure_; }
    [[nodiscard]] const std::optional<std::string>& failure() const { return failure_; }

    // The loader's side.
    void report(std::uint64_t loaded, std::uint64_t total);
    void resolve(engine::AssetPackPtr pack);
    void fail(std::string reason);

  private:
    void deliver();

    std::string name_;
    std::uint64_t loaded_ = 0;
    std::uint64_t total_ = 0;
    engine::AssetPackPtr pack_;
    std::optional<std::string> failure_;
    std::vector<std::pair<Loaded, Failed>> waiting_;
};

using PackLoadPtr = std::shared_ptr<PackLoad>;

}  // namespace plimora
