// The preloader's first steps: the splash scene, the live-ops start and the configuration.
#include "core/Log.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PreloaderScene.h"
#include "liveops/Ravelo.h"

namespace plimora {

engine::EntityPtr PreloaderScene::create(GameContext& context) {
    loadLinksAssetsComplete.disconnectAll();
    loadBoostrapAssetsComplete.disconnectAll();
    loadMainAssetsComplete.disconnectAll();
    loadComicAssetsComplete.disconnectAll();
    ctx = &context;

    auto root = engine::Entity::create("preloader");
    auto splash = engine::Entity::create("splash");
    auto ground = engine::Entity::create("splashGround");
    ground->emplace<engine::FillSprite>(engine::Color::fromRgb(0xF0F0F0), static_cast<float>(Consts::WIDTH),
                                        static_cast<float>(Consts::HEIGHT));
    splash->addChild(std::move(ground));
    if (GameContext::splashPack) {
        if (auto picture = GameContext::splashPack->texture("splash_screen", false)) {
            auto image = engine::Entity::create("splashScreen");
            auto& sprite = image->emplace<engine::ImageSprite>(picture);
            sprite.centerAnchor()
                .setXY(static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT) / 2)
                .setScale(static_cast<float>(Consts::HEIGHT) / sprite.naturalHeight());
            splash->addChild(std::move(image));
        }
    }
    splashEntity = splash->handle();
    root->addChild(std::move(splash));
    scene = root->handle();

    Ravelo::init("plimora", Consts::GAME_VERSION, GameContext::defaultConfig(), platform::Json::object(),
                 [](bool success) { onConfigLoaded(success); });
    return root;
}

void PreloaderScene::onConfigLoaded(bool /*success*/) {
    GameContext::applyConfiguration(Ravelo::getConfig());
    loadLinksAssetsComplete.connectOnce([] { onLinksLoadComplete(); });
    loadAndDisplayLinks();
}

}  // namespace plimora
