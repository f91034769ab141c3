#include "game/PackLoad.h"

#include <utility>

namespace plimora {

void PackLoad::then(Loaded loaded, Failed failed) {
    waiting_.emplace_back(std::move(loaded), std::move(failed));
    if (ended()) deliver();
}

void PackLoad::report(std::uint64_t loaded, std::uint64_t total) {
    if (ended()) return;
    loaded_ = loaded;
    total_ = total;
    progress.emit(loaded, total);
}

void PackLoad::resolve(engine::AssetPackPtr pack) {
    if (ended() || !pack) return;
    pack_ = std::move(pack);
    deliver();
}

void PackLoad::fail(std::string reason) {
    if (ended()) return;
    failure_ = std::move(reason);
    deliver();
}

void PackLoad::deliver() {
    // A continuation may add another or drop the last owner of this load: run over a taken list.
    auto waiting = std::exchange(waiting_, {});
    for (auto& [loaded, failed] : waiting) {
        if (pack_) {
            if (loaded) loaded(pack_);
        } else if (failed) {
            failed(*failure_);
        }
    }
}

}  // namespace plimora
