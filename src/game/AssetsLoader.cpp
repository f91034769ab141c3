/*
 * Walks a list of packs with one request in flight, keeping its place in static state shared by
 * all callers. loadNextPack() requests the pack at currentIndex, onAssetLoaded() runs its callback
 * and moves the index on, and the two alternate until the list ends. The listeners of a request
 * carry the sequence number they were made under, and compare it before touching that state.
 */
#include "game/AssetsLoader.h"

#include <exception>

#include "game/PackSource.h"

namespace plimora {

void AssetsLoader::loadMultiplePacks(const std::vector<std::string>& names, std::vector<Callback> callbacks) {
    ++sequence_;
    current_.reset();
    halted_ = false;
    loadTargetsNames = names;
    loadTargetsCallbacks = std::move(callbacks);
    // Padding with empty functions lets onAssetLoaded() index both lists with the same
    // currentIndex.
    if (loadTargetsCallbacks.size() < loadTargetsNames.size())
        loadTargetsCallbacks.resize(loadTargetsNames.size());
    currentIndex = 0;
    startLoading();
}

void AssetsLoader::startLoading() { loadNextPack(); }

void AssetsLoader::loadNextPack() {
    if (currentIndex >= loadTargetsNames.size()) {
        current_.reset();
        onTotalLoadComplete.emit();
        return;
    }
    // The end check above also covers an empty list, so this never divides by zero. With 4 packs
    // the weight is 0.25, and half of the pack at index 2 gives 0.25 * (2 + 0.5) = 0.625 in total.
    const double weight = 1.0 / static_cast<double>(loadTargetsNames.size());
    const std::size_t index = currentIndex;
    const unsigned sequence = sequence_;
    halted_ = false;
    current_ = PackSource::request(loadTargetsNames[index]);
    current_->progress.connect([weight, index, sequence](std::uint64_t in, std::uint64_t total) {
        if (sequence != sequence_) return;
        const double r = total > 0 ? static_cast<double>(in) / static_cast<double>(total) : 1.0;
        onAssetsloadProgress.emit(r);
        onAssetsTotalProgress.emit(weight * (static_cast<double>(index) + r));
    });
    current_->then(
        [sequence](const engine::AssetPackPtr& pack) {
            if (sequence == sequence_) onAssetLoaded(pack);
        },
        [sequence, index](const std::string& reason) {
            // currentIndex stays put, so retry() requests this same pack. The halted state is set
            // before the signal goes out, so a listener may call retry() straight away.
            if (sequence != sequence_) return;
            halted_ = true;
            current_.reset();
            onLoadFailed.emit(loadTargetsNames[index], reason);
        });
}

void AssetsLoader::onAssetLoaded(const engine::AssetPackPtr& pack) {
    // Copies, because a callback that replaces or clears the lists would leave references into
    // them dangling.
    const std::string name = loadTargetsNames[currentIndex];
    const Callback callback = loadTargetsCallbacks[currentIndex];
    if (callback) {
        try {
            callback(pack);
        } catch (const std::exception& e) {
            // A pack its callback cannot take in (a page that does not parse) halts the sequence as a
            // pack that did not arrive does.
            halted_ = true;
            current_.reset();
            onLoadFailed.emit(name, e.what());
            return;
        }
    }
    onLoadComplete.emit(name);
    ++currentIndex;
    loadNextPack();
}

void AssetsLoader::retry() {
    // Without this guard a call during a running load would request the same pack a second time.
    if (!halted_) return;
    loadNextPack();
}

void AssetsLoader::reset() {
    // The new number comes first: a late failure of the old sequence would otherwise index the
    // emptied name list.
    ++sequence_;
    current_.reset();
    halted_ = false;
    loadTargetsNames.clear();
    loadTargetsCallbacks.clear();
    currentIndex = 0;
    onLoadComplete.disconnectAll();
    onTotalLoadComplete.disconnectAll();
    onAssetsloadProgress.disconnectAll();
    onAssetsTotalProgress.disconnectAll();
    onLoadFailed.disconnectAll();
}

}  // namespace plimora
