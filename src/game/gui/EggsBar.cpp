/*
 * Shows how far the egg timer of one world has run, and leads to that world on a click. The fill
 * is a picture slid sideways behind a clip window: every update, fillBar turns progress() into its
 * x and switches the pulsing glow. The pictures exist only from onStart on, so code that can run
 * earlier tests them for null. When a world closes the bar moves on in two steps: worldClosing
 * changes the timer and the picture's name, worldClosed puts the new egg on show.
 */
#include "game/gui/EggsBar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// A missing picture is logged and comes back as null; the callers pass that null on to the sprite
// they build or change.
engine::TexturePtr picture(const std::string& name) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
    if (!texture) core::Log::error("egg bar: no picture \"" + name + "\" in the main atlas");
    return texture;
}

engine::ImageSprite& addImage(engine::Entity& parent, const char* name, const std::string& pictureName) {
    return parent.addChild(engine::Entity::create(name)).emplace<engine::ImageSprite>(picture(pictureName));
}

}  // namespace

EggsBar& EggsBar::build(engine::Entity& entity, int worldIndex) {
    return entity.emplace<EggsBar>(worldIndex);
}

EggsBar::EggsBar(int world) : Button(picture("Egg_progress_bg")), worldIndex(world) {
    // eggType is still empty at this call, so a world without an egg_image starts with "egg_red";
    // later calls fall back to the name already held.
    eggType = eggImageOf(world);
    worldClosing_ = GameScene::worldClosing.connect([this](int w) {
        // Past the last world there is no next timer: the bar stays on the one it shows.
        if (w + 1 >= GameContext::get_maxWorld()) return;
        // With a maxWorld of 5, closing world 1 moves the bar to world 2, while closing world 4
        // returns above because 5 >= 5.
        worldIndex = w + 1;
        eggType = eggImageOf(worldIndex);
    });
    worldClosed_ = GameScene::worldClosed.connect([this](int) {
        // Before onStart there is no egg sprite to change, and nothing is lost: onStart builds it
        // from the eggType of that moment.
        if (eggImage) eggImage->setTexture(picture(eggType));
    });
}

std::string EggsBar::eggImageOf(int world) const {
    const platform::Json& config = ConfigValue::at(GameContext::gWorldsConfig(), world);
    const platform::Json& image = ConfigValue::member(config, "egg_image");
    if (image.is_string()) return image.get<std::string>();
    core::Log::error("egg bar: world " + std::to_string(world) + " has no egg_image; the egg picture stays");
    return eggType.empty() ? "egg_red" : eggType;
}

// The share is not capped: 90 seconds of a 60 second timer give 1.5. fillBar needs the part above
// 1 to know when to glow. A missing timer counts as 0.
double EggsBar::progress() const {
    const platform::Json& timers = ConfigValue::member(GameContext::gameState, "eggGotDT");
    const double elapsed = ConfigValue::toNumber(ConfigValue::at(timers, worldIndex)).value_or(0);
    const double eggTime = GameScene::getEggTimeSec(worldIndex);
    // The egg time is promised above zero; a bad one must not make the bar glow forever.
    if (!(eggTime > 0) || !std::isfinite(elapsed)) return 0;
    return elapsed / eggTime;
}

// The visibility of the glow picture is itself the glow state; no separate flag has to be kept in
// step.
bool EggsBar::isGlowing() const { return eggProgressBarGlowImage && eggProgressBarGlowImage->visible(); }

void EggsBar::onStart() {
    Button::onStart();
    setAnchor(0, naturalHeight());
    setXY(0, px(406));
    engine::Entity& self = *owner();
    const float w = naturalWidth(), h = naturalHeight();

    // Built in drawing order: glow, track, clip window with the fill, egg.
    eggProgressBarGlowImage = &addImage(self, "egg_bar_glow", "Progress_fill_full_glow");
    eggProgressBarFillSpaceImage = &addImage(self, "egg_bar_track", "Progress_bar_bg");
    const float trackX = 0.252f * w;
    const float trackY = h / 2 - eggProgressBarFillSpaceImage->naturalHeight() / 2;
    const float trackW = eggProgressBarFillSpaceImage->naturalWidth();
    const float trackH = eggProgressBarFillSpaceImage->naturalHeight();
    eggProgressBarFillSpaceImage->setXY(trackX, trackY);
    eggProgressBarGlowImage->setXY(trackX - 0.056f * eggProgressBarGlowImage->naturalWidth(),
                                   trackY - 0.305f * eggProgressBarGlowImage->naturalHeight());
    eggProgressBarGlowImage->setVisible(false);
    eggProgressBarGlowImage->setPointerEnabled(false);

    engine::Entity& window = self.addChild(engine::Entity::create("egg_bar_clip"));
    auto& clip = window.emplace<engine::Sprite>();
    clip.setXY(trackX, trackY);
    // The window has the size of the track, so whatever part of the fill lies left of it is cut
    // off.
    clip.setClip(engine::Rect{0, 0, trackW, trackH});
    eggProgressBarFillImage = &addImage(window, "egg_bar_fill", "Present_progress_fill");
    // The fill starts a whole width to the left, fully hidden, and slides in from there.
    eggProgressBarFillImage->setXY(-eggProgressBarFillImage->naturalWidth(), 0);

    eggImage = &addImage(self, "egg", eggType);
    eggImage->centerAnchor();
    eggImage->setXY(trackX / 2, 0.2f * h);
    eggImage->setScale(0.6f);

    engine::Disposer::of(self).connect(clicked, [this](engine::Entity*) { onClicked(); });
    fillBar();
}

void EggsBar::onUpdate(float dt) {
    fillBar();
    Button::onUpdate(dt);
}

void EggsBar::onClicked() {
    if (GameScene::currentWorldIndex == worldIndex) return;
    GameScene::changeWorld(worldIndex);
}

void EggsBar::fillBar() {
    if (!eggProgressBarFillImage || !eggProgressBarFillSpaceImage) return;
    const double p = progress();
    if (p < 1 && isGlowing()) stopGlow();
    const float trackW = eggProgressBarFillSpaceImage->naturalWidth();
    // With a track of 200, a progress of 0.25 gives x = -0.75 * 200 = -150, and 1.5 is clamped to
    // x = 0, so the fill never runs past its end.
    eggProgressBarFillImage->x.animateTo(-static_cast<float>(std::clamp(1 - p, 0.0, 1.0)) * trackW, 0.1f);
    // Both tests are strict, so at exactly 1 the glow stays as it was. The isGlowing test keeps a
    // full bar from starting a new pulse on every update.
    if (p > 1 && !isGlowing()) startGlow();
}

void EggsBar::startGlow() {
    // Transparent before visible, so the first pulse rises from nothing instead of flashing up.
    eggProgressBarGlowImage->setAlpha(0);
    eggProgressBarGlowImage->setVisible(true);
    eggProgressBarFillImage->setTexture(picture("Progress_fill_full"));
    engine::Entity* glowEntity = eggProgressBarGlowImage->owner();
    // The pulse gets an entity of its own, so stopGlow can dispose it and keep the glow picture
    // for the next time.
    engine::Entity& scriptEntity = glowEntity->addChild(engine::Entity::create("egg_bar_glow_pulse"));
    auto pulse = std::make_unique<engine::Sequence>();
    pulse->add(std::make_unique<engine::AnimateTo>(eggProgressBarGlowImage->alpha, 1.0f, 0.3f))
        .add(std::make_unique<engine::Delay>(0.1f))
        .add(std::make_unique<engine::AnimateTo>(eggProgressBarGlowImage->alpha, 0.0f, 0.3f));
    // One round lasts 0.3 + 0.1 + 0.3 = 0.7 seconds and ends at alpha 0, where the next one
    // begins.
    scriptEntity.emplace<engine::ActionRunner>().run(std::make_unique<engine::Repeat>(std::move(pulse)));
    eggProgressBarGlowScript = scriptEntity.handle();
}

void EggsBar::stopGlow() {
    eggProgressBarGlowImage->setVisible(false);
    eggProgressBarFillImage->setTexture(picture("Present_progress_fill"));
    if (auto* script = eggProgressBarGlowScript.get()) script->dispose();
    eggProgressBarGlowScript = nullptr;
}

}  // namespace plimora
