// The preloader's first steps: the splash scene, the live-ops start and the configuration.
#include "core/Log.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/LoadIntervalManager.h"
#include "game/Main.h"
#include "game/PreloaderLink.h"
#include "game/PreloaderScene.h"
#include "game/StartupConfiguration.h"
#include "liveops/Ravelo.h"

namespace plimora {

namespace {

// The preloader's packs are of the step the start-up chose.
void linkToStartup() {
    // The comparison is exact: 1.5 gives "1.5", 2 gives "2", and another value, such as 1.25,
    // falls back to "1".
    PreloaderLink::scaleStep = Main::assetPackSize == 1.5 ? "1.5" : (Main::assetPackSize == 2 ? "2" : "1");
}

}  // namespace

engine::EntityPtr PreloaderScene::create(GameContext& context) {
    LoadIntervalManager::start("Essentials");
    LoadIntervalManager::setCompleteFunction([](const std::string& name, double seconds) {
        GameContext::services.report("asset_loaded", platform::Json{{"name", name}, {"duration", seconds}});
    });
    // The signals are shared by the whole class, so listeners left from an earlier run are dropped
    // before the steps connect again.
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
    // The picture is optional: without the pack or the texture the splash keeps its plain ground.
    if (GameContext::splashPack) {
        if (auto picture = GameContext::splashPack->texture("splash_screen", false)) {
            auto image = engine::Entity::create("splashScreen");
            auto& sprite = image->emplace<engine::ImageSprite>(picture);
            // Scaled by height alone, so the picture keeps its proportions: one half as tall as
            // HEIGHT gets a scale of 2.
            sprite.centerAnchor()
                .setXY(static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT) / 2)
                .setScale(static_cast<float>(Consts::HEIGHT) / sprite.naturalHeight());
            splash->addChild(std::move(image));
        }
    }
    // Both handles are taken before their entity is moved or returned, as the owning pointer is
    // given away.
    splashEntity = splash->handle();
    root->addChild(std::move(splash));
    scene = root->handle();
    // The scale step and the splash handle must be set before init, since its callback goes on to
    // load the links.
    linkToStartup();

    LoadIntervalManager::start("Config");
    Ravelo::init(GameContext::settings.domain, GameContext::settings.gameVersion,
                 GameContext::defaultConfig(), platform::Json::object(),
                 [](bool success) { onConfigLoaded(success); });
    return root;
}

void PreloaderScene::onConfigLoaded(bool success) {
    LoadIntervalManager::end("Config");
    StartupConfiguration::onConfigLoaded(success);
    // Connected before the call below, which emits at once when the splash is gone; the other
    // order would miss that signal and stall the start-up.
    loadLinksAssetsComplete.connectOnce([] { onLinksLoadComplete(); });
    loadAndDisplayLinks();
}

}  // namespace plimora
