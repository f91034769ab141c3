/*
 * Covers the game with a plain screen while the simulated ad service reports a running ad. install
 * loads the font and listens for the service's notices; a Shown notice builds the screen as a
 * child of the engine's root. From then on the screen's own Countdown component asks the service
 * on every update and disposes the screen once no ad is showing. The static values hold only a
 * handle to the screen, so it may vanish by itself without leaving a dangling pointer.
 */
#include "game/SimulatedAdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/BitmapFont.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/TextSprite.h"
#include "platform/BoundedFile.h"
#include "platform/SimulatedAdMediation.h"

namespace plimora {

namespace {

// The rounded display face at the largest step: the screen scales it to the stage.
constexpr const char* kFontFolder = "fonts_2x";
constexpr const char* kFontFile = "luckiest-guy-108-2x.fnt";
// Limits the font description to 1 MiB; its page images are loaded separately.
constexpr std::size_t kMaxFontBytes = 1 << 20;
constexpr std::uint32_t kBackground = 0x2A2140;
constexpr std::uint32_t kBand = 0x3D3160;
constexpr std::uint32_t kCountdownColour = 0xFFD15C;

std::shared_ptr<const engine::BitmapFont> loadFont(engine::Renderer& renderer,
                                                   const std::filesystem::path& assetsRoot) {
    const std::filesystem::path folder = assetsRoot / kFontFolder;
    std::string error;
    const auto text = platform::BoundedFile::read(folder / kFontFile, kMaxFontBytes, error);
    if (!text) {
        core::Log::error("ad screen: no font, the ad shows without its texts: " + error);
        return nullptr;
    }
    try {
        // Page pictures are looked up beside the description file. An exception from the parser or
        // from loading a page ends in the same catch, so one bad page means no font at all.
        return engine::BitmapFont::parse(
            *text, (folder / kFontFile).string(), [&](const std::string& page) -> engine::TexturePtr {
                return renderer.createTexture(engine::Image::load(folder / page, renderer.maxTextureSide()));
            });
    } catch (const std::exception& e) {
        core::Log::error(std::string("ad screen: the font cannot be read, the ad shows without its texts: ") +
                         e.what());
        return nullptr;
    }
}

// Rounds up, so a started second still counts: 4200 ms shows 5, 1 ms shows 1, and 0 appears only
// when no time is left.
std::string secondsLeft(std::chrono::milliseconds left) {
    return std::to_string(static_cast<long long>(std::ceil(static_cast<double>(left.count()) / 1000.0)));
}

// Counts down from the service's own end time and ends the screen with the ad.
class Countdown final : public engine::Component {
  public:
    // The text may be null when there is no font; the component is still needed then, because it
    // is what ends the screen. The text sits in a child of the owner and so goes with it.
    Countdown(platform::SimulatedAdMediation& ads, engine::TextSprite* text) : ads_(ads), text_(text) {}
    [[nodiscard]] std::string_view name() const override { return "SimulatedAdCountdown"; }

  protected:
    void onUpdate(float /*dt*/) override {
        const auto showing = ads_.showingAd();
        if (!showing) {
            owner()->dispose();
            // Returns at once, since the text belongs to the entity just disposed.
            return;
        }
        if (text_) text_->setText(secondsLeft(showing->left));
    }

  private:
    platform::SimulatedAdMediation& ads_;
    engine::TextSprite* text_;
};

}  // namespace

void SimulatedAdScreen::install(engine::Engine& engine, engine::Renderer& renderer,
                                platform::SimulatedAdMediation& ads,
                                const std::filesystem::path& assetsRoot) {
    // Drops the connection, screen and font of an earlier install, so that a second call does not
    // leave two listeners.
    reset();
    values_.font = loadFont(renderer, assetsRoot);
    values_.shown = ads.notice.connect([&engine, &ads](platform::AdKind, platform::AdNotice notice) {
        if (notice == platform::AdNotice::Shown) show(engine, ads);
    });
}

void SimulatedAdScreen::show(engine::Engine& engine, platform::SimulatedAdMediation& ads) {
    const auto showing = ads.showingAd();
    if (!showing) return;
    // An ad that starts while an older screen is still up replaces it, so two screens never stack.
    if (engine::Entity* old = values_.screen.get()) old->dispose();
    const auto w = static_cast<float>(engine.stage().width());
    const auto h = static_cast<float>(engine.stage().height());
    // The widest 9:16 column that fits the stage sets the sizes: 1080 on a stage of 1080 by 1920,
    // 607.5 on one of 1920 by 1080.
    const float unit = std::min(w, h * 0.5625f);

    auto screen = engine::Entity::create(kEntityName);
    screen->emplace<engine::FillSprite>(engine::Color::fromRgb(kBackground), w, h);
    screen->addChild(engine::Entity::create("simulated_ad_band"))
        .emplace<engine::FillSprite>(engine::Color::fromRgb(kBand), w, unit * 0.62f)
        .setXY(0, h * 0.5f - unit * 0.42f);
    engine::TextSprite* countdown = nullptr;
    if (const auto& font = values_.font) {
        // Dividing by the line height makes the scale independent of the font's size: with a unit
        // of 1080 and a line height of 216, the title gets 324 / 216 = 1.5. The floor of 1
        // prevents a division by zero.
        const float em = static_cast<float>(std::max(1, font->lineHeight()));
        screen->addChild(engine::Entity::create(kTitleName))
            .emplace<engine::TextSprite>(font, "Ad")
            .centerAnchor()
            .setScale(unit * 0.3f / em)
            .setXY(w * 0.5f, h * 0.5f - unit * 0.12f);
        countdown = &screen->addChild(engine::Entity::create(kCountdownName))
                         .emplace<engine::TextSprite>(font, secondsLeft(showing->left));
        countdown->centerAnchor().setScale(unit * 0.16f / em).setXY(w * 0.5f, h * 0.5f + unit * 0.3f);
        countdown->setTint(engine::Color::fromRgb(kCountdownColour));
    }
    screen->emplace<Countdown>(ads, countdown);
    // Last on the root: above the letterbox bars and whatever else the root holds.
    values_.screen = engine.root().addChild(std::move(screen)).handle();
}

void SimulatedAdScreen::reset() {
    // The handle answers null when the countdown has already ended the screen or none was shown,
    // so reset may be called at any time.
    if (engine::Entity* screen = values_.screen.get()) screen->dispose();
    values_ = {};
}

}  // namespace plimora
