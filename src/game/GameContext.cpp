/*
 * Gives the game one current context that ties the engine's view, pointer and sounds to the game's
 * screens. The constructor makes itself current and fills the hooks through which buttons and
 * image sequences reach the game; the destructor empties them again. Scenes pass through
 * unwindToScene, which hands them to the view's director and then moves the popup stack over.
 * Packs, atlases and the game-state document are shared static values that arrive during start-up,
 * so the methods here check for those they need and log or stay silent when one is absent.
 */
#include "game/GameContext.h"

#include <algorithm>
#include <exception>

#include "additions/FontPlus.h"
#include "additions/ImageSpriteExtension.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/Button.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Director.h"
#include "engine/DrawingSurface.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/SoundSystem.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "game/AchievementManager.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameScene.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {
// Not an owner: the constructor sets it, and the destructor clears it if it still points to that
// context.
GameContext* theInstance = nullptr;

engine::SoundPtr soundOf(const engine::AssetPackPtr& soundPack, const std::string& name) {
    if (!soundPack) return nullptr;
    return soundPack->sound(name, false);
}
}  // namespace

GameContext::GameContext(engine::Entity* viewport) : viewport_(viewport) {
    if (theInstance)
        core::Log::warning("game context: a second context replaces the first as the current one");
    theInstance = this;
    // The global release is skipped when a sprite stops the event; every touch release still arrives
    // through touchUp.
    engine::Pointer& pointer = engine::Engine::current().pointer();
    // Both connections are members, so they end with the context.
    pointerUp_ =
        pointer.up.connect([](const engine::PointerEvent&) { GameScene::delataTimeFromLastTouch = 0; });
    touchUp_ = pointer.touchUp.connect(
        [](const engine::Pointer::TouchPoint&) { GameScene::delataTimeFromLastTouch = 0; });
    // The kit reaches the game only through these hooks.
    Button::soundPlayer = [this](const std::string& name) { playSound(name); };
    // Reads atlas at the time of the call, so an atlas set after this constructor is still found.
    PngSequenceImageSprite::defaultLibrary = [] { return atlas; };
    achievementManager = &AchievementManager::createUnattached();
    // The static stack is replaced by every new context. It is taller than the design: with HEIGHT
    // 1000 and SIZE_MULTIPLIER 2 it gets 1000 + 280 = 1280.
    popupManager =
        std::make_shared<PopupManager>(static_cast<float>(Consts::WIDTH),
                                       static_cast<float>(Consts::HEIGHT + 140 * Consts::SIZE_MULTIPLIER));
}

GameContext::~GameContext() {
    // A context that was replaced must leave the hooks alone, as they now belong to the newer one.
    if (theInstance != this) return;
    theInstance = nullptr;
    // The hook captured this context and would otherwise call into a destroyed object.
    Button::soundPlayer = nullptr;
    PngSequenceImageSprite::defaultLibrary = nullptr;
}

GameContext* GameContext::current() { return theInstance; }

void GameContext::unwindToScene(engine::EntityPtr scene, std::unique_ptr<engine::Transition> transition) {
    if (!scene) return;
    // Taken before the move below, because the popup stack needs the scene after the director has
    // received it.
    engine::Entity& target = *scene;
    auto* director = viewport_ ? viewport_->get<engine::Director>() : nullptr;
    if (!director) {
        core::Log::error("game context: the view entity has no scene director; scene not shown");
        return;
    }
    director->unwindToScene(std::move(scene), std::move(transition));
    // Checked after the change, since the scene may have been disposed while the director was
    // switching to it.
    if (popupManager && !target.disposed()) popupManager->attach(target);
}

engine::SoundPtr GameContext::getSound(const std::string& name) const { return soundOf(soundsPack, name); }

engine::SoundPtr GameContext::getLongSound(const std::string& name) const {
    return soundOf(longSoundsPack, name);
}

void GameContext::playSound(const std::string& name, bool isSfx, bool force) {
    if (!isSoundsPackLoaded || !gameState.is_object()) return;
    // Force skips the player's switch but not the checks above. Otherwise effects follow "isSfxOn"
    // and other sounds "isMusicOn"; a missing switch has to count as true to let a sound through.
    const bool on = force || (isSfx ? ConfigValue::isTrue(ConfigValue::member(gameState, "isSfxOn"))
                                    : ConfigValue::isTrue(ConfigValue::member(gameState, "isMusicOn")));
    if (!on) return;
    auto sound = getSound(name);
    if (!sound) {
        core::Log::warning("game context: no sound \"" + name + "\" in the pack \"sounds\"");
        return;
    }
    engine::SoundSystem& system = engine::SoundSystem::current();  // outside the try: no system is our fault
    try {
        system.play(sound, 1);
    } catch (const std::exception& e) {
        core::Log::error("game context: playing \"" + name + "\" failed: " + e.what());
    }
}

// Draws the view into a new texture. A failed check returns the sprite without a texture, not
// null, so callers need no null check.
std::unique_ptr<engine::ImageSprite> GameContext::getScreenShot() {
    auto picture = std::make_unique<engine::ImageSprite>();
    auto* renderer = engine::Renderer::current();
    if (!renderer || !viewport_) {
        core::Log::error("game context: no renderer or view for a screenshot");
        return picture;
    }
    const engine::Sprite* view = viewport_->sprite();
    // A view without a sprite counts as unscaled. The range test below is written as a negation so
    // that a scale that is not a number is refused as well.
    const double scale = view ? view->scaleX.get() : 1.0;
    // A picture larger than 16 times the design size is no screenshot the game can use.
    if (!(scale > 0 && scale <= 16) || Consts::WIDTH <= 0 || Consts::HEIGHT <= 0) {
        core::Log::error("game context: no screenshot of a view scaled by " + std::to_string(scale));
        return picture;
    }
    // Fractions of a pixel are cut off: a width of 640 at scale 0.001 gives 0.64 and so 0, which
    // the next check refuses.
    const int width = static_cast<int>(Consts::WIDTH * scale);
    const int height = static_cast<int>(Consts::HEIGHT * scale);
    if (width <= 0 || height <= 0) {
        core::Log::error("game context: screenshot of an empty view");
        return picture;
    }
    auto texture = renderer->createRenderTexture(width, height);
    auto& surface = texture->surface();
    // Save and restore enclose the shift, so it does not stay on the surface. A view standing at x
    // 120 is drawn with a shift of -120, which puts its corner at 0.
    surface.save();
    // The picture starts at the view's own corner, wherever the layout centres it on the stage.
    if (view) surface.translate(-view->x.get(), -view->y.get());
    surface.drawEntity(*viewport_);
    surface.restore();
    picture->setTexture(std::move(texture));
    return picture;
}

std::string GameContext::moreGamesUrl() {
    const std::string& id = settings.moreGamesStoreId;
    // Letters, digits, dots and underscores pass. A character such as & would end the id inside
    // the link and begin another parameter, so "a.b&c" is refused.
    const bool plain = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_';
    });
    if (!plain) {
        core::Log::error("game context: the more-games store id \"" + id +
                         "\" is not a package name; no link");
        return {};
    }
    // The referrer is itself a list of parameters, so its = and & are written as %3D and %26 to
    // keep it one value of the outer link.
    return "market://details?id=" + id +
           "&referrer=utm_source%3Dgame%26utm_medium%3Dmore_games%26utm_campaign%3Dplimora";
}

engine::EntityPtr GameContext::getLinkBtn(const std::string& kind) {
    auto container = engine::Entity::create("moreGames");
    // Added before the atlas check, so the container has a sprite to place even when it stays
    // without an image.
    container->emplace<engine::Sprite>();
    if (!linksAtlas) {
        core::Log::error("game context: more-games button asked for before the links atlas is loaded");
        return container;
    }
    const bool splash = kind == "splash";
    auto image = std::make_unique<ImageSpriteExtension>(
        linksAtlas->getTexture(splash ? "more_games" : "more_games_store"));
    if (splash) {
        // The anchor is given in unscaled design units: with SIZE_MULTIPLIER 2 it becomes 820 by
        // 488.
        image->setAnchor(static_cast<float>(410 * Consts::SIZE_MULTIPLIER),
                         static_cast<float>(244 * Consts::SIZE_MULTIPLIER));
    } else {
        image->centerAnchor();
    }
    image->pointerClick.connect([](const engine::PointerEvent&) {
        // Built at the tap, not with the button, so the store id in force at that moment counts.
        // An empty link has already been logged and is not opened.
        const std::string url = moreGamesUrl();
        if (!url.empty() && !services.open(url))
            core::Log::info("game context: the more-games link was not opened");
    });
    auto child = engine::Entity::create("moreGamesImage");
    child->add(std::move(image));
    container->addChild(std::move(child));
    return container;
}

void GameContext::createFonts(const std::string& scaleStep) {
    if (!fontsPack) {
        core::Log::error("game context: fonts asked for before the fonts pack is loaded");
        return;
    }
    // Face "roboto-bold-48" with scale step "1.5" asks for "roboto-bold-48-1.5x", so the step must
    // match the file names in the pack as text.
    const auto make = [&](const char* face, std::uint32_t color) {
        return std::make_shared<FontPlus>(fontsPack, std::string(face) + "-" + scaleStep + "x", color);
    };
    constexpr std::uint32_t kUntinted = 0xFFFFFF;
    // A repeated call replaces the shared pointers, while texts that hold an older font keep it.
    // If one font raises an error, those assigned before it stay and the later ones keep their
    // former value.
    fontRobotoBlackItalic = make("roboto-bold-italic-56", 0x154C72);
    fontRobotoBlackItalicGui = make("roboto-bold-italic-56", 0x7F5499);
    fontRobotoCurrency = make("roboto-black-currency-44", 0x154C72);
    fontRobotoBlackItalicPurple = make("roboto-bold-italic-56", 0x8144A6);
    fontRobotoBlackItalicBig = make("roboto-bold-italic-100", 0x8144A6);
    fontRobotoBlackItalicSmall = make("roboto-bold-italic-36", 0x736379);
    fontRobotoBold = make("roboto-bold-48", 0xFFFFFF);
    fontRobotoBlack = make("roboto-black-48", 0x522070);
    fontRobotoMedium = make("roboto-bold-36", 0x8144A6);
    fontLuckiestGuyNumbersBig = make("luckiest-guy-numbers-big", kUntinted);
    fontLuckiestGuyNumbers = make("luckiest-guy-108", 0x8144A6);
    fontLuckiestGuyLevelText = make("luckiest-guy-48", 0x8144A6);
    fontLuckiestGuyNotification = make("luckiest-guy-72", kUntinted);
    fontLuckiestGuyLevelNumbers = make("luckiest-guy-48", 0xFFFFFF);
    fontLuckiestGuyPopupMainDark = make("luckiest-guy-80", 0x522070);
    fontLuckiestGuyPopupMainLight = make("luckiest-guy-80", 0x8144A6);
    newFontRobotoBoldPediaTitle = make("roboto-bold-60", 0xFFFFFF);
    // Same face and colour as fontRobotoBold but an object of its own, so either style can change
    // without the other.
    newFontRobotoBoldPediaInfo = make("roboto-bold-48", 0xFFFFFF);
    newFontRobotoBoldItem = make("roboto-bold-48", 0x522070);
    newFontRobotoBoldItemDescription = make("roboto-bold-36", 0x522070);
    newFontRobotoBoldProgress = make("roboto-bold-42", 0xFFFFFF);  // on the bar's dark empty part
    newFontRobotoBold = make("roboto-bold-42", 0x8144A6);
    fontLuckiestGuySecondaryText = make("luckiest-guy-48", 0xCD8BED);
    newFontLuckiestGuyTitle = make("luckiest-guy-108", 0xCD8BED);
    newFontLuckiestGuyTitleShadow = make("luckiest-guy-108", 0x522070);
}

}  // namespace plimora
