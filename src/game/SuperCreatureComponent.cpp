/*
 * Draws one super creature's indicator and answers presses on it. onStart builds the layers once
 * and subscribes to the creature's observable values; from then on their changes drive the
 * handlers, which swap textures, reorder layers and show or hide parts. The fill on screen is a
 * value of its own, animatedFillValue, which chases the creature's currentFill and becomes a clip
 * of the front picture on each update. A refill takes that value over through isAnimatedFilling
 * until its own animation has landed. Presses run the other way: onClicked picks the reaction from
 * the revealed, bought and status values.
 */
#include "game/SuperCreatureComponent.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/Delay.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/RemainsPopup.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureParticles.h"
#include "game/SuperCreatureStoreHooks.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// Answers null, after logging the name, both without an atlas and without the picture. background_
// is therefore tested before it is measured.
engine::TexturePtr picture(const std::string& name) {
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr;
    if (!texture) core::Log::error("super-creature indicator: no picture \"" + name + "\" in the main atlas");
    return texture;
}

// An entry of another type reads as empty text, so the conversion below never throws on it.
std::string configText(const SuperCreature& creature, const char* key) {
    const platform::Json& value = ConfigValue::member(creature.config(), key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

engine::ImageSprite& addImage(engine::Entity& parent, const char* name, const std::string& pictureName) {
    auto& image =
        parent.addChild(engine::Entity::create(name)).emplace<engine::ImageSprite>(picture(pictureName));
    // No layer takes presses that are meant for the button itself.
    image.setPointerEnabled(false);
    return image;
}

// Calls the handler with the value now and then with every new one, for as long as the disposer lives.
template <typename Value, typename Handler>
void watch(engine::Disposer& disposer, Value& value, Handler handler) {
    // Called before connecting, so the picture is right even if the value never changes again.
    handler(value.get());
    disposer.connect(value.changed, [handler](const auto& now, const auto&) { handler(now); });
}

}  // namespace

SuperCreatureComponent::SuperCreatureComponent(SuperCreature& creature)
    : Button(nullptr), superCreature(&creature) {
    // Chosen here and not in onStart, because the natural size comes from this picture and onStart
    // places the layers by that size.
    background_ = picture(creature.isRevealed.get() ? "Spobbo_indicator_bg" : "Spobbo_indicator_bg_locked");
    animatedFillValue.setLifeOwner(this);
}

float SuperCreatureComponent::naturalWidth() const {
    return background_ ? static_cast<float>(background_->width()) : 0;
}

float SuperCreatureComponent::naturalHeight() const {
    return background_ ? static_cast<float>(background_->height()) : 0;
}

void SuperCreatureComponent::onStart() {
    Button::onStart();
    engine::Entity& self = *owner();
    disposer = &engine::Disposer::of(self);
    SuperCreature& creature = *superCreature;
    const float w = naturalWidth(), h = naturalHeight();

    // Bottom to top: level-star background with its stars, background, particles, back, front.
    levelBackImage = &addImage(self, "indicator_star_bg", "spobbo_indicator_star_bg");
    // The anchor is the bottom middle of the star background and lands on the indicator's centre,
    // so the picture rises from there.
    levelBackImage->setAnchor(levelBackImage->naturalWidth() / 2, levelBackImage->naturalHeight());
    levelBackImage->setXY(w / 2, h / 2);
    // The stars get an entity of their own, so orderStars can throw them all away without touching
    // another layer.
    starsEntity = &levelBackImage->owner()->addChild(engine::Entity::create("indicator_stars"));
    backgroundImage = &addImage(self, "indicator_bg", "Spobbo_indicator_bg");
    backgroundImage->setTexture(background_);
    auto& particlesEntity = self.addChild(engine::Entity::create("indicator_particles"));
    particles = &particlesEntity.emplace<SuperCreatureParticles>(configText(creature, "particles_image"));
    particles->setXY(w / 2, h / 2);
    backImage = &addImage(self, "indicator_back", creature.indicator_image() + "_off");
    frontImage = &addImage(self, "indicator_front", creature.indicator_image() + "_on");

    // Each watch runs its handler at once, so the pictures the handlers touch have to exist by
    // now. The first call for currentFill lets the shown fill climb from 0 to the creature's
    // charge.
    watch(*disposer, creature.isBought, [this](bool bought) { onBoughtChange(bought); });
    watch(*disposer, creature.status, [this](const std::string& status) { onStatusChange(status); });
    // The creature emits this before it refills, so isAnimatedFilling is already set when
    // currentFill jumps.
    disposer->connect(creature.filling, [this](bool) { onAnimationFilling(); });
    watch(*disposer, creature.currentFill, [this](double fill) { onCurrentFillChanged(fill); });
    watch(*disposer, creature.levelIndex, [this](int) { onLevelChanged(); });
    // A creature that is bought already needs no egg. For an unbought one the first call puts the
    // egg up at once if it was revealed earlier.
    if (!creature.isBought.get())
        watch(*disposer, creature.isRevealed, [this](bool revealed) { onRevealedChanged(revealed); });
    disposer->connect(clicked, [this](engine::Entity*) { onClicked(); });
}

void SuperCreatureComponent::onUpdate(float dt) {
    Button::onUpdate(dt);
    // Advanced before the clip is worked out, so the picture shows this frame's value.
    animatedFillValue.update(dt);
    if (!frontImage) return;
    const float fw = frontImage->naturalWidth(), fh = frontImage->naturalHeight();
    // The clip cuts from the top, so the front picture fills upward: with a height of 200 and a
    // fill of 0.25 it starts at 150 and leaves the lowest 50 visible.
    frontImage->setClip(engine::Rect{0, fh * (1 - animatedFillValue.get()), fw, fh});
}

void SuperCreatureComponent::moveToTop(engine::Sprite* sprite) {
    engine::Entity* entity = sprite ? sprite->owner() : nullptr;
    engine::Entity* self = owner();
    if (!entity || !self || entity->parent() != self) return;
    // Taken out and added again, the child becomes the last one, and later children are drawn
    // above earlier ones.
    self->addChild(self->removeChild(*entity));
}

void SuperCreatureComponent::disposeGlow() {
    // Disposes the whole entity and not only the sprite, because the runner of the pulse sits on
    // it too.
    if (engine::ImageSprite* glow = activeImage.get()) glow->owner()->dispose();
    activeImage.reset();
}

void SuperCreatureComponent::onStatusChange(const std::string& status) {
    if (status == SuperCreature::STATUS_ACTIVE) {
        // The front is lifted before the glow is added, which leaves the glow on top of it.
        moveToTop(frontImage);
        disposeGlow();
        auto& glow = addImage(*owner(), "indicator_active", "Spobbo_indicator_active");
        glow.centerAnchor();
        glow.setXY(naturalWidth() / 2, naturalHeight() / 2);
        glow.setAlpha(0);
        auto pulse = std::make_unique<engine::Sequence>();
        // One pulse has four steps of 0.25 seconds, one second in all: fade in, stay lit, fade
        // out, stay dark. It starts from the alpha of 0 set above.
        pulse
            ->add(std::make_unique<engine::AnimateTo>(glow.alpha, 1.0f, GLOW_STEP_SECONDS,
                                                      &engine::Easing::sineIn))
            .add(std::make_unique<engine::Delay>(GLOW_STEP_SECONDS))
            .add(std::make_unique<engine::AnimateTo>(glow.alpha, 0.0f, GLOW_STEP_SECONDS,
                                                     &engine::Easing::sineOut))
            .add(std::make_unique<engine::Delay>(GLOW_STEP_SECONDS));
        glow.owner()->emplace<engine::ActionRunner>().run(std::make_unique<engine::Repeat>(std::move(pulse)));
        activeImage = &glow;
        return;
    }
    // Reached for every status but active, so leaving the active phase ends the glow whatever
    // comes next.
    disposeGlow();
    if (status == SuperCreature::STATUS_COOKING) {
        moveToTop(backImage);
    } else if (status == SuperCreature::STATUS_READY) {
        moveToTop(frontImage);
    }
}

void SuperCreatureComponent::onBoughtChange(bool bought) {
    if (engine::ImageSprite* egg = eggImage.get()) egg->owner()->dispose();
    eggImage.reset();
    // These three pictures belong to a bought creature; the background stays visible in both
    // states.
    for (engine::Sprite* s :
         {static_cast<engine::Sprite*>(frontImage), static_cast<engine::Sprite*>(backImage),
          static_cast<engine::Sprite*>(levelBackImage)})
        if (s) s->setVisible(bought);
}

void SuperCreatureComponent::onRevealedChanged(bool revealed) {
    // The egg's handle is also the guard against a second egg.
    if (!revealed || eggImage.get()) return;
    auto& egg = addImage(*owner(), "indicator_egg", configText(*superCreature, "egg_image"));
    egg.centerAnchor();
    egg.setXY(naturalWidth() / 2, naturalHeight() / 2);
    eggImage = &egg;
    // Replaced together with the sprite's texture, because the natural size is read from
    // background_.
    background_ = picture("Spobbo_indicator_bg");
    if (backgroundImage) backgroundImage->setTexture(background_);
}

void SuperCreatureComponent::onLevelChanged() {
    const std::string stem = superCreature->indicator_image();
    if (frontImage) frontImage->setTexture(picture(stem + "_on"));
    if (backImage) backImage->setTexture(picture(stem + "_off"));
    orderStars();
}

void SuperCreatureComponent::orderStars() {
    if (!starsEntity || !levelBackImage) return;
    starsEntity->disposeChildren();
    // The arc's centre is the bottom middle of the star background, the point that onStart puts on
    // the indicator's centre.
    const float cx = levelBackImage->naturalWidth() / 2, cy = levelBackImage->naturalHeight();
    // The level index counts from 0 and the test below is k <= lit, so index 0 lights one star,
    // index 2 lights three, and 3 or more lights all four.
    const int lit = superCreature->levelIndex.get();
    for (int k = 0; k < 4; ++k) {
        // With y pointing down, negative angles lie above the centre: -117 degrees at radius 125
        // gives about -57 across and -111 down, the leftmost star, before px is applied.
        const double angle = STAR_ANGLES[k] * std::numbers::pi / 180;
        auto& star = addImage(*starsEntity, "indicator_star",
                              k <= lit ? "spobbo_indicator_star_on" : "spobbo_indicator_star_off");
        star.centerAnchor();
        star.setXY(cx + px(STAR_RADIUS_PX * std::cos(angle)), cy + px(STAR_RADIUS_PX * std::sin(angle)));
    }
}

void SuperCreatureComponent::onCurrentFillChanged(double fill) {
    // During a refill the value belongs to animatedFill; following the creature's jump here would
    // cut that animation short.
    if (isAnimatedFilling) return;
    animatedFillValue.animateTo(static_cast<float>(fill), FILL_SECONDS);
}

void SuperCreatureComponent::onAnimationFilling() {
    // Set before the popups are looked at, so a refill that has to wait also holds the shown fill
    // where it is.
    isAnimatedFilling = true;
    const auto open = PopupManager::current();
    if (open.empty() || !open.front()) {
        animatedFill();
        return;
    }
    // A later refill while the same popups stay open adds nothing: one animation shows them all.
    if (pendingFill_.connected()) return;
    // The connection is ended before the animation starts, otherwise the guard above could take it
    // for a wait still pending.
    pendingFill_ = disposer->connect(open.front()->closed, [this](Popup*) {
        pendingFill_.dispose();
        animatedFill();
    });
}

void SuperCreatureComponent::animatedFill() {
    // No animation will run to clear the flag in this case, and while it is set the indicator
    // ignores changes of the fill.
    if (!superCreature->isBought.get()) {
        isAnimatedFilling = false;
        return;
    }
    // The emptier the creature, the longer the run: a charge of 0.25 gives 2 * 0.75 = 1.5 seconds,
    // an empty one 2.
    const auto seconds = static_cast<float>(2 * (1 - superCreature->currentFill.get()));
    auto run = std::make_unique<engine::Sequence>();
    // The sequence asks this handle before it touches a member, so it may outlast the component.
    const core::Handle<engine::Component> self(this);
    run->add(std::make_unique<engine::AnimateTo>(animatedFillValue, 1.0f, seconds))
        .add(std::make_unique<engine::CallFunction>([self] {
            auto* indicator = static_cast<SuperCreatureComponent*>(self.get());
            if (!indicator) return;
            if (indicator->particles) indicator->particles->emit();
            indicator->isAnimatedFilling = false;
        }));
    // A new runner stops the refill still running from before.
    owner()->emplace<engine::ActionRunner>().run(std::move(run));
}

void SuperCreatureComponent::onClicked() {
    SuperCreature& creature = *superCreature;
    if (!creature.isRevealed.get()) return;
    if (!creature.isBought.get()) {
        SuperCreatureStoreHooks::installed.showSuperCreatureStore(creature.id);
        return;
    }
    const std::string& status = creature.status.get();
    if (status == SuperCreature::STATUS_COOKING) {
        showCookingPopup();
    } else if (status == SuperCreature::STATUS_ACTIVE) {
        showActivePopup();
    } else if (status == SuperCreature::STATUS_READY) {
        activate();
    }
}

void SuperCreatureComponent::activate() {
    // Without a current game context only the sound is left out; the activation goes through
    // either way.
    if (auto* ctx = GameContext::current()) ctx->playSound("activate_super_pobbo");
    superCreature->activate();
}

void SuperCreatureComponent::showCookingPopup() { RemainsPopup::newReadyIn(*superCreature); }

}  // namespace plimora
