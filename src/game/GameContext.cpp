#include "game/GameContext.h"

#include "engine/Log.h"
#include "game/PlaySceneCounters.h"

namespace plimora {

namespace {
GameContext* theInstance = nullptr;
std::shared_ptr<TexturePackerAssetPack> ownedAtlas;
}  // namespace

TexturePackerAssetPack* GameContext::atlas = nullptr;

GameContext::GameContext(engine::Entity* viewport) : viewport_(viewport) { theInstance = this; }

GameContext::~GameContext() {
    if (theInstance == this) theInstance = nullptr;
}

GameContext* GameContext::current() { return theInstance; }

void GameContext::setAtlas(std::shared_ptr<TexturePackerAssetPack> mainAtlas) {
    ownedAtlas = std::move(mainAtlas);
    atlas = ownedAtlas.get();
}

void GameContext::playSound(const std::string& /*name*/, bool /*isSfx*/, bool /*force*/) {
    // Sounds arrive with the sounds pack; until then a press plays nothing.
}

GameContext::Json GameContext::loadDefaultConfigFromPack() {
    engine::Log::error("configuration: the pack \"web\" is not loaded; no built-in configuration yet");
    return nullptr;
}

void GameContext::resetStatics() {
    forceLevelUp = -1;
    gIsMuted = false;
    gConfig = nullptr;
    gWorldsConfig = Json::array();
    gCreaturesConfig = Json::array();
    gSuperCreaturesConfig = Json::array();
    gAchievementsConfigs = Json::array();
    gPresentProbabilityConfig = Json::array();
    gLocalNotifications = Json::object();
    gShowLinkToNativeApp = false;
    gAndroidLink = "";
    gPlayStoreLink = "";
    gIosLink = "";
    gAppStoreLink = "";
    showStartButton = false;
    showAdOnNoAction5Sec = false;
    showAdEveryNoAction5Sec = false;
    showAdOnWikiOpen = false;
    showAdOnWorldChangeAndNoAction3Sec = false;
    showAdOnWorldChangeToFirst = false;
    gameState = nullptr;
    setDefaultConfig(nullptr);
    setAtlas(nullptr);
    services = GameServices{};
    settings = GameContextSettings{};
    PlaySceneCounters::reset();
}

}  // namespace plimora
