// The preloader's packs: the story pack for a new player, bootstrap, fonts, the main pack and the world
// packs under one progress bar, the sounds beside them, and further worlds during play.
#include "game/PreloaderScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "common/Fonts.h"
#include "core/Log.h"
#include "engine/FillSprite.h"
#include "engine/SoundSystem.h"
#include "engine/TextSprite.h"
#include "game/AssetsLoader.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/LoadIntervalManager.h"
#include "game/Main.h"
#include "game/PackFailureMessage.h"
#include "game/PackNames.h"
#include "game/PackSource.h"
#include "game/TopBar.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Draws the tree at once whenever a pack's progress grew by more than 2 % since the last such drawing,
// and at 100 % unless the last one was above 98 %: the bar moves even while loading holds frames back.
class ForcedDrawing {
  public:
    void onRatio(double r) {
        if (r > threshold_ || (r >= 1 && threshold_ <= 1)) {
            Main::drawNow();
            threshold_ = r + 0.02;
        }
    }

  private:
    double threshold_ = 0;
};

double ratioOf(std::uint64_t in, std::uint64_t total) {
    if (total == 0) return 1;
    return std::min(1.0, static_cast<double>(in) / static_cast<double>(total));
}

std::shared_ptr<TexturePackerAssetPack> atlasWithNativeOnly(const engine::AssetPackPtr& pack) {
    auto atlas = std::make_shared<TexturePackerAssetPack>(pack, "assets{n}.xml");
    atlas->addLibraries(pack, "assets{n}_native_only.xml");
    return atlas;
}

// One pack of the chain under the bar: `share` maps the pack's ratio to the bar; `takeIn` makes what the
// game keeps of the pack (fonts, an atlas) and may throw on a file it cannot read, which fails the pack
// like a file that did not arrive; `next` goes on with the chain. A failure offers the same request
// again. A named stopwatch runs from the first request to the arrival: a retry keeps it running, so the
// name is reported once.
struct Step {
    std::string name;
    std::string stopwatch;
    std::function<double(double)> share;
    std::function<void(const engine::AssetPackPtr&)> takeIn;
    std::function<void()> next;
};

void loadStep(
    const Step& step,
    const std::function<void(const std::string&, const std::string&, std::function<void()>)>& failed) {
    auto load = PackSource::request(step.name);
    if (!step.stopwatch.empty() && !LoadIntervalManager::isRunning(step.stopwatch))
        LoadIntervalManager::start(step.stopwatch);
    auto drawing = std::make_shared<ForcedDrawing>();
    if (step.share) {
        load->progress.connect([share = step.share, drawing](std::uint64_t in, std::uint64_t total) {
            const double r = ratioOf(in, total);
            PreloaderScene::setProgress(share(r));
            drawing->onRatio(r);
        });
    }
    const auto again = [step, failed] { loadStep(step, failed); };
    load->then(
        [step, failed, again](const engine::AssetPackPtr& pack) {
            try {
                step.takeIn(pack);
            } catch (const std::exception& e) {
                failed(step.name, e.what(), again);
                return;
            }
            if (!step.stopwatch.empty()) LoadIntervalManager::end(step.stopwatch);
            if (step.next) step.next();
        },
        [step, failed, again](const std::string& reason) { failed(step.name, reason, again); });
}

}  // namespace

// ---- Progress bar --------------------------------------------------------------------------------

void PreloaderScene::setProgress(double share) {
    progress_ = std::clamp(share, 0.0, 1.0);
    if (!barFill) return;
    if (auto* fill = dynamic_cast<engine::FillSprite*>(barFill->sprite()))
        fill->width = static_cast<float>(*progress_ * progressWidth);
}

double PreloaderScene::progress() { return progress_.value_or(0); }

// ---- The chain -----------------------------------------------------------------------------------

void PreloaderScene::startLoading() {
    isNewPlayer = ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0) == 0;
    progressWidth = Consts::WIDTH / 2.0;
    const auto barHeight = static_cast<float>(Consts::HEIGHT * 0.025);
    auto background = engine::Entity::create("progressBar");
    background
        ->emplace<engine::FillSprite>(engine::Color::fromRgb(0x37333C), static_cast<float>(progressWidth),
                                      barHeight)
        .centerAnchor()
        .setXY(static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT * 0.65));
    auto fill = engine::Entity::create("progressBarFill");
    fill->emplace<engine::FillSprite>(engine::Color::fromRgb(0xFFDD02), 0.0f, barHeight);
    barFill = fill->handle();
    background->addChild(std::move(fill));
    if (splashEntity) splashEntity->addChild(std::move(background));
    setProgress(0);
    // Creatures passing on to the next world ask for the world after it from here on.

    loadBoostrapAssetsComplete.connectOnce([] { loadMainAssets(); });
    loadMainAssetsComplete.connectOnce([] {
        LoadIntervalManager::end("Essentials");
        isFinishedLoading = true;
        if (isNewPlayer) {
            displayComic();
        } else {
            beforeStartGameScene();
        }
    });
    if (isNewPlayer) {
        loadComicAssetsComplete.connectOnce([] { loadBoostrapAssets(); });
        loadComicAssets();
    } else {
        loadBoostrapAssets();
    }
}

void PreloaderScene::loadComicAssets() {
    loadStep({PackNames::comic(Main::assetPackSize), "", [](double r) { return r * COMICS_RATIO; },
              [](const engine::AssetPackPtr& pack) {
                  GameContext::comicAtlas = atlasWithNativeOnly(pack);
                  GameContext::comicPack = pack;
              },
              [] { loadComicAssetsComplete.emit(); }},
             showPackFailure);
}

void PreloaderScene::loadBoostrapAssets() {
    // "Bootstrap" starts when the load begins, the other two right after their request: the same instant
    // on one thread.
    loadStep({PackNames::bootstrap, "Bootstrap", [](double r) { return r * BOOTSTRAP_RATIO; },
              [](const engine::AssetPackPtr& pack) { GameContext::bootstrapPack = pack; },
              [] {
                  // The fonts have no share of their own: the bar stays at the bootstrap's end meanwhile.
                  loadStep({PackNames::fonts(Main::fontPackSize), "Fonts", nullptr,
                            [](const engine::AssetPackPtr& fonts) {
                                GameContext::fontsPack = fonts;
                                Fonts::init(fonts);
                                GameContext::createFonts(PackNames::stepText(Main::fontPackSize));
                            },
                            [] {
                                loadBoostrapAssetsComplete.emit();
                                // The fonts keep their own tinted pages.
                                GameContext::fontsPack.reset();
                                Fonts::init(nullptr);
                            }},
                           showPackFailure);
              }},
             showPackFailure);
}

void PreloaderScene::loadMainAssets() {
    loadStep({PackNames::main(Main::assetPackSize), "Main assets",
              [](double r) { return BOOTSTRAP_RATIO + r * MAIN_ASSETS_RATIO; },
              [](const engine::AssetPackPtr& pack) {
                  auto atlas = atlasWithNativeOnly(pack);
                  const auto topBar = atlas->getTexture("Top_bar");
                  GameContext::pack = pack;
                  GameContext::setAtlas(std::move(atlas));
                  Consts::TOPBAR_HEIGHT = static_cast<int>(std::ceil(static_cast<double>(topBar->height())));
              },
              [] {
                  loadSounds();
                  loadWorlds();
              }},
             showPackFailure);
}

void PreloaderScene::loadWorlds() {
    const int n = startWorldCount();
    firstTimePLayed = ConfigValue::member(GameContext::gameState, "worlds").empty();
    if (n <= 0) {
        // Nothing to load would leave the bar waiting for ever.
        showPackFailure(PackNames::world(0, Main::assetPackSize), "no world pack to load",
                        [] { loadWorlds(); });
        return;
    }
    std::vector<std::string> names;
    std::vector<AssetsLoader::Callback> callbacks;
    for (int i = 0; i < n; ++i) {
        names.push_back(PackNames::world(i, Main::assetPackSize));
        callbacks.emplace_back([i](const engine::AssetPackPtr& world) {
            GameContext::setWorldAtlas(i, std::make_shared<TexturePackerAssetPack>(world, "assets{n}.xml"));
        });
    }
    worldProgress_ = AssetsLoader::onAssetsTotalProgress.connect([](double p) {
        setProgress(MAIN_ASSETS_RATIO + BOOTSTRAP_RATIO + std::min(1.0, p) * WORLD_ASSETS_RATIO);
    });
    worldFailure_ =
        AssetsLoader::onLoadFailed.connect([](const std::string& name, const std::string& reason) {
            showPackFailure(name, reason, [] { AssetsLoader::retry(); });
        });
    // After the last world's callback and announcement, outside them: what the start does next is not a
    // part of taking that pack in.
    worldsDone_ = AssetsLoader::onTotalLoadComplete.connect([] {
        worldsDone_.dispose();
        loadMainAssetsComplete.emit();
    });
    AssetsLoader::loadMultiplePacks(names, std::move(callbacks));
}

// ---- Sounds and music, beside the chain -----------------------------------------------------------

void PreloaderScene::loadSounds() {
    PackSource::request(PackNames::sounds)
        ->then(
            [](const engine::AssetPackPtr& sounds) {
                GameContext::setSoundsPack(sounds);
                PackSource::request(PackNames::longSounds)
                    ->then(
                        [](const engine::AssetPackPtr& longSounds) {
                            GameContext::setLongSoundsPack(longSounds);
                            startMusic();
                        },
                        [](const std::string& reason) { reportError("long_sounds: " + reason); });
            },
            [](const std::string& reason) { reportError("sounds: " + reason); });
}

void PreloaderScene::startMusic() {
    if (!ctx) return;
    static const char* const names[] = {"gameplay_music", "gameplay_music_sea", "gameplay_music_space",
                                        "gameplay_music_house"};
    std::array<engine::SoundPtr, 4> sounds;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        sounds[i] = ctx->getLongSound(names[i]);
        if (!sounds[i]) return;  // all four or none
    }
    engine::SoundSystem& system = engine::SoundSystem::current();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        musicLoops[i] = system.loop(sounds[i], 0.1f);
        musicLoops[i]->volume = 0.0f;
    }
    if (ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, "isMusicOn"))) {
        TopBar::takeStartedMusicLoops();
        TopBar::toggleMusic(true);
    }
}

// ---- Worlds --------------------------------------------------------------------------------------

int PreloaderScene::existingWorldPacks() {
    int count = 0;
    while (PackSource::manifest().has(PackNames::world(count, Main::assetPackSize))) ++count;
    return count;
}

int PreloaderScene::startWorldCount() {
    const Json& worlds = ConfigValue::member(GameContext::gameState, "worlds");
    const int stored = worlds.is_array() ? static_cast<int>(worlds.size()) : 0;
    const int limit = std::min(GameContext::get_maxWorld(), existingWorldPacks());
    return std::min(stored + 1, limit);
}

void PreloaderScene::loadBufferWorld(int index) {
    const int limit = std::min(GameContext::get_maxWorld(), existingWorldPacks());
    if (index < 0 || index >= limit) return;
    // The start loads its worlds itself; asking now would load one of them twice.
    if (!isFinishedLoading && index < startWorldCount()) return;
    // Lower worlds first, each stored at its own index: a reader of world i never gets another's atlas.
    for (int i = 0; i <= index; ++i) {
        const bool loaded =
            static_cast<std::size_t>(i) < GameContext::worlds.size() && GameContext::worlds[i];
        if (loaded || worldsInFlight_.count(i)) continue;
        worldsInFlight_.insert(i);
        // A failure is asked for again by the next creature that passes on.
        const auto failed = [i](const std::string& reason) {
            worldsInFlight_.erase(i);
            reportError("world " + std::to_string(i) + ": " + reason);
        };
        PackSource::request(PackNames::world(i, Main::assetPackSize))
            ->then(
                [i, failed](const engine::AssetPackPtr& pack) {
                    try {
                        storeBufferWorld(i, pack);
                    } catch (const std::exception& e) {
                        failed(e.what());
                    }
                },
                failed);
    }
}

void PreloaderScene::storeBufferWorld(int index, const engine::AssetPackPtr& pack) {
    auto atlas = std::make_shared<TexturePackerAssetPack>(pack, "assets{n}.xml");
    worldsInFlight_.erase(index);
    GameContext::setWorldAtlas(index, std::move(atlas));
}

// ---- Failures ------------------------------------------------------------------------------------

void PreloaderScene::reportError(const std::string& message) {
    core::Log::error("preloader: " + message);
    GameContext::services.report(
        "error",
        Json{{"data", "message"}, {"message", message}, {"game_state", GameContext::gameState.dump()}});
}

void PreloaderScene::showPackFailure(const std::string& pack, const std::string& reason,
                                     std::function<void()> retry) {
    reportError("asset pack " + pack + " failed to load: " + reason);
    if (failureMessage_) failureMessage_->dispose();
    failureMessage_.reset();
    if (!scene) return;
    auto message = PackFailureMessage::create(std::move(retry));
    failureMessage_ = message->handle();
    scene->addChild(std::move(message));
}

void PreloaderScene::reset() {
    if (failureMessage_) failureMessage_->dispose();
    failureMessage_.reset();
    loadLinksAssetsComplete.disconnectAll();
    loadBoostrapAssetsComplete.disconnectAll();
    loadMainAssetsComplete.disconnectAll();
    loadComicAssetsComplete.disconnectAll();
    worldProgress_.dispose();
    worldFailure_.dispose();
    worldsDone_.dispose();
    ctx = nullptr;
    scene.reset();
    splashEntity.reset();
    barFill.reset();
    progressWidth = 0;
    progress_.reset();
    isFinishedLoading = false;
    firstTimePLayed = false;
    isNewPlayer = false;
    worldsInFlight_.clear();
    for (auto& loop : musicLoops) loop.reset();
    resetSteps();
}

}  // namespace plimora
