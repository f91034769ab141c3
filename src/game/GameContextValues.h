// The game context's static state, each member with its initial value. This is the one place those
// values are written: GameContext::resetStatics builds a fresh one in place of the old.
#pragma once

#include <memory>
#include <vector>

#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/AssetPack.h"
#include "engine/ObservableValue.h"
#include "game/GameContextSettings.h"
#include "game/GameServices.h"
#include "platform/Json.h"

namespace plimora {

class AchievementManager;
class FontPlus;
class PopupManager;
class TexturePackerAssetPack;

struct GameContextValues {
    using Json = platform::Json;
    using FontPtr = std::shared_ptr<FontPlus>;
    using AtlasPtr = std::shared_ptr<TexturePackerAssetPack>;

    // ---- Outside services and settings ----
    GameServices services;
    GameContextSettings settings;

    // ---- Configuration ----
    int forceLevelUp = -1;
    bool gIsMuted = false;
    // The configuration document in force, shared with whoever keeps it (the SDK stores what the game
    // adds to its records); null until setConfig.
    std::shared_ptr<Json> config = std::make_shared<Json>(nullptr);
    // The built-in configuration once built; null before.
    Json defaultConfig = nullptr;
    bool gShowLinkToNativeApp = false;
    Json gAndroidLink = "";
    Json gPlayStoreLink = "";
    Json gIosLink = "";
    Json gAppStoreLink = "";
    bool showStartButton = false;
    bool showAdOnNoAction5Sec = false;
    bool showAdEveryNoAction5Sec = false;
    bool showAdOnWikiOpen = false;
    bool showAdOnWorldChangeAndNoAction3Sec = false;
    bool showAdOnWorldChangeToFirst = false;

    // ---- Game-state document ----
    Json gameState = nullptr;
    // Set when a stored document could not be kept aside: the stored text must then survive the run.
    bool saveBlocked = false;

    // ---- Packs, atlases, fonts ----
    engine::AssetPackPtr pack;
    engine::AssetPackPtr configPack;
    engine::AssetPackPtr bootstrapPack;
    engine::AssetPackPtr fontsPack;
    engine::AssetPackPtr splashPack;
    engine::AssetPackPtr comicPack;
    engine::AssetPackPtr linksPack;
    engine::AssetPackPtr soundsPack;
    engine::AssetPackPtr longSoundsPack;
    bool isSoundsPackLoaded = false;
    bool isLongSoundsPackLoaded = false;
    AtlasPtr mainAtlas;
    TexturePackerAssetPack* atlas = nullptr;  // mainAtlas.get()
    AtlasPtr comicAtlas;
    AtlasPtr linksAtlas;
    std::vector<AtlasPtr> worlds;

    FontPtr fontRobotoBlackItalic;
    FontPtr fontRobotoBlackItalicGui;
    FontPtr fontRobotoCurrency;
    FontPtr fontRobotoBlackItalicPurple;
    FontPtr fontRobotoBlackItalicBig;
    FontPtr fontRobotoBlackItalicSmall;
    FontPtr fontRobotoBold;
    FontPtr fontRobotoBlack;
    FontPtr fontRobotoMedium;
    FontPtr fontLuckiestGuyNumbersBig;
    FontPtr fontLuckiestGuyNumbers;
    FontPtr fontLuckiestGuyLevelText;
    FontPtr fontLuckiestGuyNotification;
    FontPtr fontLuckiestGuyLevelNumbers;
    FontPtr fontLuckiestGuyPopupMainDark;
    FontPtr fontLuckiestGuyPopupMainLight;
    FontPtr newFontRobotoBoldPediaTitle;
    FontPtr newFontRobotoBoldPediaInfo;
    FontPtr newFontRobotoBoldItem;
    FontPtr newFontRobotoBoldItemDescription;
    FontPtr newFontRobotoBoldProgress;
    FontPtr newFontRobotoBold;
    FontPtr fontLuckiestGuySecondaryText;
    FontPtr newFontLuckiestGuyTitle;
    FontPtr newFontLuckiestGuyTitleShadow;

    // A fresh observable has no listeners: those of the last run go with it.
    engine::ObservableInt maxCreatureLevelReached{0};
    core::Signal<platform::Json&> prepareSavedState;
    std::shared_ptr<PopupManager> popupManager;
    core::Handle<AchievementManager> achievementManager;
};

}  // namespace plimora
