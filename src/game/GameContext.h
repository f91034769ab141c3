// The game's global context: the game-state document, the configuration, packs, atlases, fonts,
// sounds, scene changes and the interstitial gate. One instance holds the view entity.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Signal.h"
#include "engine/AssetPack.h"
#include "engine/Entity.h"
#include "engine/ObservableValue.h"
#include "engine/Sound.h"
#include "game/GameContextSettings.h"
#include "game/GameContextValues.h"
#include "game/GameServices.h"
#include "platform/Json.h"

namespace engine {
class ImageSprite;
class Transition;
}  // namespace engine

namespace plimora {

class AchievementManager;
class FontPlus;
class PopupManager;
class TexturePackerAssetPack;

class GameContext {
    // Declared first: the public names below are references to its members.
    static inline GameContextValues statics_;

  public:
    using Json = platform::Json;

    // The view entity is not owned; it carries the scene director of the game's screens. Makes the
    // popup stack for the current layout and resets the play scene's idle time on every pointer release.
    explicit GameContext(engine::Entity* viewport);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The one instance, or nullptr before it exists (and after it is gone).
    static GameContext* current();

    // Plays a sound of the pack "sounds" once. Silent before that pack or the game-state document
    // exists, and for a name the pack lacks; it never throws.
    void playSound(const std::string& name, bool isSfx = true, bool force = false);

    engine::Entity* viewport() const { return viewport_; }

    // The view's director replaces all its scenes with `scene`; the popup stack then moves to it.
    void unwindToScene(engine::EntityPtr scene, std::unique_ptr<engine::Transition> transition = nullptr);
    // The named sound of the pack "sounds"; null before the pack and for a name it lacks.
    engine::SoundPtr getSound(const std::string& name) const;
    // The named sound of the pack "long_sounds"; null before the pack and for a name it lacks.
    engine::SoundPtr getLongSound(const std::string& name) const;
    // A new image sprite of a new render texture of (WIDTH x view scale) by (HEIGHT x view scale) pixels
    // holding the whole game view as it is now. The view scale is the view entity's scale, which the
    // start-up's layout sets; without a renderer the sprite has no texture.
    std::unique_ptr<engine::ImageSprite> getScreenShot();

    // The more-games button on a new entity: for "splash" the links atlas' "more_games", for every other
    // kind the centred "more_games_store". A tap opens the store page of the maker's other game (its
    // id a setting); a failure to open it is ignored. Without the links atlas the entity is empty.
    static engine::EntityPtr getLinkBtn(const std::string& kind);
    // The more-games link; empty when the configured store id is not a plain package name.
    static std::string moreGamesUrl();

    // ---- Outside services and settings (filled by the app before start-up) ----
    static inline GameServices& services = statics_.services;
    static inline GameContextSettings& settings = statics_.settings;

    // ---- Configuration ----
    static inline int& forceLevelUp = statics_.forceLevelUp;
    static inline bool& gIsMuted = statics_.gIsMuted;
    // The configuration document in force (null before setConfig), and its lists: the document's own
    // objects, so an edit made through any of them is seen through all and kept with the document. A
    // list the document lacks (or holds as another kind) reads as a fresh empty one that nothing keeps.
    static Json& gConfig();
    static Json& gWorldsConfig();
    static Json& gCreaturesConfig();
    static Json& gSuperCreaturesConfig();
    static Json& gAchievementsConfigs();
    static Json& gPresentProbabilityConfig();
    static Json& gLocalNotifications();
    // The document in force itself, for whoever keeps it with the game (the SDK's record).
    static std::shared_ptr<Json> sharedConfig();
    static inline bool& gShowLinkToNativeApp = statics_.gShowLinkToNativeApp;
    // Texts, or null when the configuration holds null.
    static inline Json& gAndroidLink = statics_.gAndroidLink;
    static inline Json& gPlayStoreLink = statics_.gPlayStoreLink;
    static inline Json& gIosLink = statics_.gIosLink;
    static inline Json& gAppStoreLink = statics_.gAppStoreLink;
    static inline bool& showStartButton = statics_.showStartButton;

    static inline bool& showAdOnNoAction5Sec = statics_.showAdOnNoAction5Sec;
    static inline bool& showAdEveryNoAction5Sec = statics_.showAdEveryNoAction5Sec;
    static inline bool& showAdOnWikiOpen = statics_.showAdOnWikiOpen;
    static inline bool& showAdOnWorldChangeAndNoAction3Sec = statics_.showAdOnWorldChangeAndNoAction3Sec;
    static inline bool& showAdOnWorldChangeToFirst = statics_.showAdOnWorldChangeToFirst;

    // The built-in configuration: "config.json" of the pack "web" with "creatures.json" under
    // "creatures", built on first use and kept. Before the pack is there, or when a file is missing
    // or broken, the error is logged and the answer is an empty object (not kept, so a later call
    // with the pack in place builds it).
    static const Json& defaultConfig();
    // Reads the two files from texts (the pack hands them over); null with a logged error on failure.
    static Json buildDefaultConfig(std::string_view configText, std::string_view creaturesText);
    static void setDefaultConfig(Json config);

    // Number of worlds: "max_world", at most the number of world entries; 0 before gConfig is set.
    static int get_maxWorld();

    // Takes the configuration in force; checks the lists the game cannot run without and logs each
    // fault (a missing list reads as empty, a world list shorter than "max_world" lowers the world
    // count). The shared form keeps the caller's document itself (edits reach its other holders); the
    // other keeps a copy of its own. A document that is not an object is replaced by an empty object.
    static void setConfig(std::shared_ptr<Json> config);
    static void setConfig(const Json& config);
    // The five interstitial switches, each turned on only by a value that counts as true.
    static void applyAdSwitches();
    // Lowers the document's "maxCreatureLevelReached" to the last world's "max_creature_level"; a last
    // world without an upper bound (null or -1) lowers nothing.
    static void clampMaxCreatureLevel();
    static void initLinksFromConfig();
    // The whole start-up application in order: setConfig, loadGameState, the observable highest
    // level (read before the clamp), switches, clamp, links, constants.
    // The shared form keeps the keeper's document (the SDK's), as setConfig does.
    static void applyConfiguration(std::shared_ptr<Json> config);
    static void applyConfiguration(const Json& config);

    // ---- Game-state document ----
    static inline Json& gameState = statics_.gameState;

    static Json createDefaultGameState();
    static Json createDefaultSuperCreatureState(const std::string& id);
    // Builds the default, reads the stored document (an unreadable one, or one that is not an object,
    // is kept aside under "gameState-unreadable-<n>" and reported before the default takes its place),
    // migrates, fills in, stamps and saves it.
    static void loadGameState();
    // The version rule and migrations on gameState, then the fill-in, the stamp and a save.
    static void checkMigration();
    // The same on any document without saving; answers whether a migration ran. Also used on a
    // document that is not an object (it becomes the default).
    static bool migrate(Json& doc);
    // a * 100000000 + b * 100000 + c * 100 of "a.b.c[_suffix]"; nothing when three numbers are not there.
    static std::optional<double> getVersionNumber(std::string_view version);
    // A versionless document keeps the new-form super-creature records it already holds.
    static void migrateTo10200(Json& doc, bool versionless = false);
    static void migrateTo10201(Json& doc);
    static void validateLevel_10200(Json& doc);
    static void validateSuperCreatures_10200(Json& doc, bool keepNewFormRecords = false);
    // Every member of the default that is missing, null or of the wrong kind is filled in; world and
    // super-creature records are completed; a record for every configured super creature exists.
    static void normaliseGameState(Json& doc);

    static void checkIfThisIsPerkPlayer();
    static Json& createDefaultJson(int maxLevel, Json& doc);
    static Json createCreatureDunamic(int level);

    // Writes the document under "gameState". Nothing while a world closes, before the document exists,
    // or when a stored document could not be kept aside (so it is never overwritten); false then.
    static bool save();
    // Emitted with the copy of the document that a save stores, for listeners to adjust (the live
    // document stays as it is); with none, the document is stored as it stands. Listeners hold a scoped
    // connection for as long as they need the adjustment.
    static inline core::Signal<Json&>& prepareSavedState = statics_.prepareSavedState;

    // ---- Interstitial gate ----
    static double getNextMidrollThreshold();
    // Answers whether an interstitial was asked for.
    static bool showMidrollIfPossible();

    // ---- Packs, atlases, fonts ----
    // Filled in by the start-up as each pack arrives.
    static inline engine::AssetPackPtr& pack = statics_.pack;
    static inline engine::AssetPackPtr& configPack = statics_.configPack;
    static inline engine::AssetPackPtr& bootstrapPack = statics_.bootstrapPack;
    static inline engine::AssetPackPtr& fontsPack = statics_.fontsPack;
    static inline engine::AssetPackPtr& splashPack = statics_.splashPack;
    static inline engine::AssetPackPtr& comicPack = statics_.comicPack;
    static inline engine::AssetPackPtr& linksPack = statics_.linksPack;
    static inline engine::AssetPackPtr& soundsPack = statics_.soundsPack;
    static inline engine::AssetPackPtr& longSoundsPack = statics_.longSoundsPack;
    static inline bool& isSoundsPackLoaded = statics_.isSoundsPackLoaded;
    static inline bool& isLongSoundsPackLoaded = statics_.isLongSoundsPackLoaded;
    static void setSoundsPack(engine::AssetPackPtr sounds);
    static void setLongSoundsPack(engine::AssetPackPtr longSounds);

    // The main atlas; nullptr until the main pack is loaded. Owned through setAtlas.
    static inline TexturePackerAssetPack*& atlas = statics_.atlas;
    static void setAtlas(std::shared_ptr<TexturePackerAssetPack> mainAtlas);
    static std::shared_ptr<TexturePackerAssetPack> mainAtlas();
    static inline std::shared_ptr<TexturePackerAssetPack>& comicAtlas = statics_.comicAtlas;
    static inline std::shared_ptr<TexturePackerAssetPack>& linksAtlas = statics_.linksAtlas;
    // One atlas per loaded world pack, at its world index (null where none has arrived yet).
    static inline std::vector<std::shared_ptr<TexturePackerAssetPack>>& worlds = statics_.worlds;
    static void setWorldAtlas(int worldIndex, std::shared_ptr<TexturePackerAssetPack> worldAtlas);

    // The 25 fonts, made by createFonts once the fonts pack is in (null before).
    static inline std::shared_ptr<FontPlus>& fontRobotoBlackItalic = statics_.fontRobotoBlackItalic;
    static inline std::shared_ptr<FontPlus>& fontRobotoBlackItalicGui = statics_.fontRobotoBlackItalicGui;
    static inline std::shared_ptr<FontPlus>& fontRobotoCurrency = statics_.fontRobotoCurrency;
    static inline std::shared_ptr<FontPlus>& fontRobotoBlackItalicPurple =
        statics_.fontRobotoBlackItalicPurple;
    static inline std::shared_ptr<FontPlus>& fontRobotoBlackItalicBig = statics_.fontRobotoBlackItalicBig;
    static inline std::shared_ptr<FontPlus>& fontRobotoBlackItalicSmall = statics_.fontRobotoBlackItalicSmall;
    static inline std::shared_ptr<FontPlus>& fontRobotoBold = statics_.fontRobotoBold;
    static inline std::shared_ptr<FontPlus>& fontRobotoBlack = statics_.fontRobotoBlack;
    static inline std::shared_ptr<FontPlus>& fontRobotoMedium = statics_.fontRobotoMedium;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyNumbersBig = statics_.fontLuckiestGuyNumbersBig;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyNumbers = statics_.fontLuckiestGuyNumbers;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyLevelText = statics_.fontLuckiestGuyLevelText;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyNotification =
        statics_.fontLuckiestGuyNotification;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyLevelNumbers =
        statics_.fontLuckiestGuyLevelNumbers;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyPopupMainDark =
        statics_.fontLuckiestGuyPopupMainDark;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuyPopupMainLight =
        statics_.fontLuckiestGuyPopupMainLight;
    static inline std::shared_ptr<FontPlus>& newFontRobotoBoldPediaTitle =
        statics_.newFontRobotoBoldPediaTitle;
    static inline std::shared_ptr<FontPlus>& newFontRobotoBoldPediaInfo = statics_.newFontRobotoBoldPediaInfo;
    static inline std::shared_ptr<FontPlus>& newFontRobotoBoldItem = statics_.newFontRobotoBoldItem;
    static inline std::shared_ptr<FontPlus>& newFontRobotoBoldItemDescription =
        statics_.newFontRobotoBoldItemDescription;
    static inline std::shared_ptr<FontPlus>& newFontRobotoBoldProgress = statics_.newFontRobotoBoldProgress;
    static inline std::shared_ptr<FontPlus>& newFontRobotoBold = statics_.newFontRobotoBold;
    static inline std::shared_ptr<FontPlus>& fontLuckiestGuySecondaryText =
        statics_.fontLuckiestGuySecondaryText;
    static inline std::shared_ptr<FontPlus>& newFontLuckiestGuyTitle = statics_.newFontLuckiestGuyTitle;
    static inline std::shared_ptr<FontPlus>& newFontLuckiestGuyTitleShadow =
        statics_.newFontLuckiestGuyTitleShadow;
    // Makes the 25 fonts from fontsPack: face + "-" + scaleStep + "x" (scaleStep "1", "1.5" or "2").
    // A missing or broken font file raises the kit's error naming it.
    static void createFonts(const std::string& scaleStep);

    // The highest creature level reached, for the creature store to watch.
    static inline engine::ObservableInt& maxCreatureLevelReached = statics_.maxCreatureLevelReached;
    // The popup stack, made by the constructor.
    static inline std::shared_ptr<PopupManager>& popupManager = statics_.popupManager;
    // The achievement registry, made by the constructor outside the tree until the play scene
    // activates it; null before and once it is gone.
    static inline core::Handle<AchievementManager>& achievementManager = statics_.achievementManager;
    // Back to the state of a new run (tests; a new process starts here anyway): every static above as
    // GameContextValues declares it, and the storage's error-event count.
    static void resetStatics();

  private:
    // "config.json" and "creatures.json" of configPack; null with a logged error when not there.
    static Json loadDefaultConfigFromPack();

    engine::Entity* viewport_;
    core::ScopedConnection pointerUp_;
    core::ScopedConnection touchUp_;
};

}  // namespace plimora
