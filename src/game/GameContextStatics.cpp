// The context's static members that hold packs and atlases, and the reset to a new run.
#include "game/GameContext.h"
#include "game/PlaySceneCounters.h"

namespace plimora {

namespace {
std::shared_ptr<TexturePackerAssetPack> ownedAtlas;
}  // namespace

TexturePackerAssetPack* GameContext::atlas = nullptr;

void GameContext::setSoundsPack(engine::AssetPackPtr sounds) {
    soundsPack = std::move(sounds);
    isSoundsPackLoaded = soundsPack != nullptr;
}

void GameContext::setLongSoundsPack(engine::AssetPackPtr longSounds) {
    longSoundsPack = std::move(longSounds);
    isLongSoundsPackLoaded = longSoundsPack != nullptr;
}

void GameContext::setAtlas(std::shared_ptr<TexturePackerAssetPack> mainAtlas) {
    ownedAtlas = std::move(mainAtlas);
    atlas = ownedAtlas.get();
}

std::shared_ptr<TexturePackerAssetPack> GameContext::mainAtlas() { return ownedAtlas; }

void GameContext::setWorldAtlas(int worldIndex, std::shared_ptr<TexturePackerAssetPack> worldAtlas) {
    if (worldIndex < 0) return;
    const auto index = static_cast<std::size_t>(worldIndex);
    if (worlds.size() <= index) worlds.resize(index + 1);
    worlds[index] = std::move(worldAtlas);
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
    pack = configPack = bootstrapPack = fontsPack = splashPack = comicPack = linksPack = nullptr;
    setSoundsPack(nullptr);
    setLongSoundsPack(nullptr);
    setAtlas(nullptr);
    comicAtlas = linksAtlas = nullptr;
    worlds.clear();
    for (auto* font : {&fontRobotoBlackItalic,
                       &fontRobotoBlackItalicGui,
                       &fontRobotoCurrency,
                       &fontRobotoBlackItalicPurple,
                       &fontRobotoBlackItalicBig,
                       &fontRobotoBlackItalicSmall,
                       &fontRobotoBold,
                       &fontRobotoBlack,
                       &fontRobotoMedium,
                       &fontLuckiestGuyNumbersBig,
                       &fontLuckiestGuyNumbers,
                       &fontLuckiestGuyLevelText,
                       &fontLuckiestGuyNotification,
                       &fontLuckiestGuyLevelNumbers,
                       &fontLuckiestGuyPopupMainDark,
                       &fontLuckiestGuyPopupMainLight,
                       &newFontRobotoBoldPediaTitle,
                       &newFontRobotoBoldPediaInfo,
                       &newFontRobotoBoldItem,
                       &newFontRobotoBoldItemDescription,
                       &newFontRobotoBoldProgress,
                       &newFontRobotoBold,
                       &fontLuckiestGuySecondaryText,
                       &newFontLuckiestGuyTitle,
                       &newFontLuckiestGuyTitleShadow}) {
        font->reset();
    }
    maxCreatureLevelReached.set(0);
    popupManager.reset();
    services = GameServices{};
    settings = GameContextSettings{};
    PlaySceneCounters::reset();
}

}  // namespace plimora
