#include "game/PreloaderLink.h"

#include <memory>
#include <set>

#include "core/Log.h"
#include "engine/Engine.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

engine::EntityPtr PreloaderLink::createGameScene(GameContext& ctx) {
    if (createGameSceneHook) return createGameSceneHook(ctx);
    return GameScene::create(ctx);
}

void PreloaderLink::removeViewPortFromRoot() {
    if (viewPortRemoved_) return;
    if (removeViewPortFromRootHook) {
        viewPortRemoved_ = true;
        removeViewPortFromRootHook();
        return;
    }
    auto* ctx = GameContext::current();
    engine::Entity* view = ctx ? ctx->viewport() : nullptr;
    engine::Entity* parent = view ? view->parent() : nullptr;
    if (!parent) return;
    viewParent_ = parent->handle();
    detachedView_ = parent->removeChild(*view);
    viewPortRemoved_ = true;
}

void PreloaderLink::addViewPortToRoot() {
    if (!viewPortRemoved_) return;
    viewPortRemoved_ = false;
    if (addViewPortToRootHook) {
        addViewPortToRootHook();
        return;
    }
    engine::EntityPtr view = std::move(detachedView_);
    if (!view) return;
    if (auto* parent = viewParent_.get()) {
        parent->addChild(std::move(view));
    } else {
        engine::Engine::current().root().addChild(std::move(view));
    }
    viewParent_ = {};
}

void PreloaderLink::loadPack(const std::string& name, PackCallback done) {
    if (loadPackHook) {
        loadPackHook(name, std::move(done));
        return;
    }
    engine::AssetPackPtr pack;
    try {
        pack = engine::AssetPack::load(assetsRoot, name);
    } catch (const std::exception& e) {
        core::Log::error("preloader: the pack \"" + name + "\" cannot be loaded: " + e.what());
    }
    if (done) done(std::move(pack));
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

void PreloaderLink::reset() {
    assetsRoot.clear();
    scaleStep = "1";
    createGameSceneHook = nullptr;
    removeViewPortFromRootHook = nullptr;
    addViewPortToRootHook = nullptr;
    loadPackHook = nullptr;
    viewPortRemoved_ = false;
    detachedView_.reset();
    viewParent_ = {};
}

}  // namespace plimora
