#include "game/PreloaderLink.h"

#include <memory>
#include <set>

#include "core/Log.h"
#include "game/GameContext.h"
#include "game/PackSource.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

void PreloaderLink::loadPack(const std::string& name, PackCallback done) {
    if (!done) done = [](const engine::AssetPackPtr&) {};
    if (!PackSource::ready()) {
        core::Log::error("preloader: no pack source is set; the pack \"" + name + "\" is not loaded");
        done(nullptr);
        return;
    }
    // The source logs a failure with its reason.
    PackSource::request(name)->then([done](const engine::AssetPackPtr& pack) { done(pack); },
                                    [done](const std::string&) { done(nullptr); });
}

void PreloaderLink::loadWorldPacks(int count, std::function<void()> done) {
    // Finds the next missing world each time, so packs that arrive meanwhile are not loaded twice.
    struct Chain {
        int count;
        std::function<void()> done;
        std::set<int> failed;
        void next(const std::shared_ptr<Chain>& self) {
            for (int i = 0; i < count; ++i) {
                const auto index = static_cast<std::size_t>(i);
                if (index < GameContext::worlds.size() && GameContext::worlds[index]) continue;
                if (failed.count(i)) continue;
                const std::string name = "world_" + std::to_string(i) + "_" + scaleStep + "x";
                loadPack(name, [self, i](engine::AssetPackPtr pack) {
                    if (pack) {
                        GameContext::setWorldAtlas(
                            i, std::make_shared<TexturePackerAssetPack>(std::move(pack), "assets{n}.xml"));
                    } else {
                        // Left out, so the chain cannot loop on it; the world shows without pictures.
                        self->failed.insert(i);
                    }
                    self->next(self);
                });
                return;
            }
            if (auto go = std::exchange(done, nullptr)) go();
        }
    };
    auto chain = std::make_shared<Chain>(Chain{count, std::move(done), {}});
    chain->next(chain);
}

void PreloaderLink::reset() { scaleStep = "1"; }

}  // namespace plimora
