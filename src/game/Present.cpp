/*
 * Runs the box on two clocks: onUpdate adds frame time to the hold while the box is pressed and to
 * its age while it is not, and reaching a limit ends in open() or in disposal. Press changes
 * arrive apart from the frames, through onPressChanged, which swaps the picture and the hold
 * effect. open() marks the present as opened, then receivePresentValue draws a reward, pays it and
 * removes the box. The hold and burst effects are children of the world's entity, so they are
 * placed in its space and need their own disposal.
 */
#include "game/Present.h"

#include <cmath>
#include <exception>

#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "core/Log.h"
#include "engine/ActionRunner.h"
#include "engine/AnimateTo.h"
#include "engine/CallFunction.h"
#include "engine/DisposalScope.h"
#include "engine/Disposer.h"
#include "engine/ImageSprite.h"
#include "engine/Parallel.h"
#include "engine/Sequence.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/StoreHooks.h"
#include "game/SuperCreature.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using engine::ActionPtr;
using engine::Easing;
using Json = platform::Json;

// Both the length of the fade and the divisor that turns the seconds left into an opacity.
constexpr float kFadeSeconds = 5;

void playSound(const std::string& name) {
    if (auto* ctx = GameContext::current()) ctx->playSound(name);
}

}  // namespace

Present::Present(World* world, bool /*shorterPresentTime*/)
    : WorldElement("present", world, 0, static_cast<float>(2800 * Consts::SIZE_MULTIPLIER),
                   static_cast<float>(0.08 * Consts::WIDTH), -1) {
    const PlayArea a = playArea();
    x = static_cast<float>(Helpers::getRandRangeFloat(a.left, a.right));
    y = static_cast<float>(Helpers::getRandRangeFloat(a.top, a.bottom));
    // In a fake world the depth is left as it is; without a world there is nothing to sort
    // against.
    if (world && !world->isFake) setDepthToBottom();
    _livingTime = 0;
}

Present::~Present() = default;

// ---- start and frames

void Present::onStart() {
    WorldElement::onStart();
    // A box in a fake world or without an entity is a mere picture: it gets no wings and does not
    // react to presses.
    if (isInFakeOrNoWorld() || !owner() || !disposer) return;
    centerAnchor();
    setDepthToBottom();
    try {
        auto wings = std::make_unique<PngSequenceImageSprite>("present_fx", -1, 8, GameContext::atlas);
        wings->centerAnchor();
        // The wings are a child of the box, so their place is in its local space: half its natural
        // size is its middle.
        wings->setXY(naturalWidth() / 2, naturalHeight() / 2);
        // The wings lie over the box, so they must not take the presses meant for it.
        wings->setPointerEnabled(false);
        auto entity = engine::Entity::create("present_wings");
        entity->add(std::move(wings));
        _wings = owner()->addChild(std::move(entity)).handle();
    } catch (const std::exception& e) {
        // A missing sequence costs the wings alone; the press handling below is still connected.
        core::Log::error(std::string("Present: wings not shown: ") + e.what());
    }
    pointerDownSec = 0;
    // The disposer holds the connection, so the captured this is not called after the present's
    // entity has gone.
    disposer->connect(isMouseDownOnMe.changed, [this](bool pressed, bool) { onPressChanged(pressed); });
}

void Present::onPressChanged(bool pressed) {
    if (pressed) {
        showTexture(texturePressedName);
        centerAnchor();
        if (auto* wings = _wings.get()) wings->sprite()->setVisible(false);
        showClickingEffect();
        return;
    }
    // A release after the opening must not bring back the unpressed picture or the wings.
    if (_isOpened) return;
    // Holds do not add up: letting go just before the limit starts the next press from zero.
    pointerDownSec = 0;
    showTexture(textureName);
    centerAnchor();
    if (auto* wings = _wings.get()) wings->sprite()->setVisible(true);
    hideClickingEffect();
    scaleY.animateTo(1, 0.1f, &Easing::backOut);
    // The sign is kept so a mirrored box shrinks back without flipping: from -1.6 it returns to
    // -1, not to 1.
    scaleX.animateTo(facing(), 0.1f, &Easing::backOut);
}

void Present::showTexture(const std::string& name) {
    if (auto t = GameContext::atlas ? GameContext::atlas->getTexture(name, false) : nullptr) {
        setTexture(std::move(t));
    } else {
        core::Log::error("Present: the main atlas lacks \"" + name + "\"; the present keeps its picture");
    }
}

void Present::showClickingEffect() {
    World* w = world();
    // A live effect is kept, so a repeated press does not stack a second one on it.
    if (!w || !w->owner() || _clickingMovie.get()) return;
    try {
        auto movie =
            std::make_unique<PngSequenceImageSprite>("present_clicking_fx", -1, 12, GameContext::atlas);
        movie->centerAnchor();
        movie->setPointerEnabled(false);
        movie->setXY(x, y);
        // Taken before the movie is moved into its entity; the catch clears it, as a failure
        // further on destroys the sprite it points to.
        clickingSprite_ = movie.get();
        auto entity = engine::Entity::create("present_clicking_fx");
        entity->add(std::move(movie));
        _clickingMovie = w->owner()->addChild(std::move(entity)).handle();
    } catch (const std::exception& e) {
        clickingSprite_ = nullptr;
        core::Log::error(std::string("Present: hold effect not shown: ") + e.what());
    }
}

void Present::hideClickingEffect() {
    // The pointer is read before the handle is reset, and both members are cleared before the
    // disposal, so nothing refers to the movie while it goes.
    engine::Entity* movie = _clickingMovie.get();
    _clickingMovie.reset();
    clickingSprite_ = nullptr;
    if (movie) movie->dispose();
}

void Present::onUpdate(float dt) {
    WorldElement::onUpdate(dt);
    if (!active || isInFakeOrNoWorld() || !owner()) return;
    setDepthToBottom();
    if (isMouseDownOnMe.get()) {
        if (firstTimePressed) {
            playSound("open_present_expanding");
            firstTimePressed = false;
            // Re-armed by the pointer's release, so the expanding sound plays once for a press and
            // not on every frame of it.
            disposer->add(
                pointerUp.connectOnce([this](const engine::PointerEvent&) { firstTimePressed = true; }));
        }
        pointerDownSec += dt;
        if (pointerDownSec >= Consts::PRESENT_CLICKING_TIME_SEC) {
            if (!_isOpened) {
                engine::DisposalScope keepAlive;  // opening disposes the present
                open();
                // The present may have left its world by now, so the rest of the frame must not
                // run.
                return;
            }
        } else {
            // Holding the box renews its life: after an early release it has the full living time
            // again.
            _livingTime = 0;
            alpha.animateTo(1, 0.1f);
            // Grows from 1 towards 2 over the hold: halfway through it is 1.5, and a mirrored box
            // gets a scaleX of -1.5.
            const auto grown = static_cast<float>(1 + pointerDownSec / Consts::PRESENT_CLICKING_TIME_SEC);
            scaleY.animateTo(grown, 0.1f, &Easing::sineOut);
            scaleX.animateTo(grown * facing(), 0.1f, &Easing::sineOut);
            // The hold effect is not a child of the box and does not inherit its scale, so it is
            // grown alongside.
            if (clickingSprite_ && _clickingMovie.get()) {
                clickingSprite_->scaleX.animateTo(grown, 0.1f, &Easing::sineOut);
                clickingSprite_->scaleY.animateTo(grown, 0.1f, &Easing::sineOut);
            }
        }
    } else {
        _livingTime += dt;
    }
    const double left = Consts::PRESENT_LIVING_TIME_SEC - _livingTime;
    if (_animate && left < kFadeSeconds) {
        // With 2 seconds left the target opacity is 0.4; past the end the clamp keeps it at 0
        // instead of going negative.
        alpha.animateTo(static_cast<float>(std::max(0.0, left) / kFadeSeconds), 0.1f);
        // Both the fade and this expiry depend on _animate; without it the age still rises but
        // does not remove the box.
        if (_livingTime > Consts::PRESENT_LIVING_TIME_SEC) {
            GameContext::services.report("present_disappeared");
            owner()->dispose();
        }
    }
}

void Present::onRemoved() {
    // The effect belongs to the world's entity and would stay on screen after the box has gone.
    hideClickingEffect();
    WorldElement::onRemoved();
}

// ---- opening and paying

void Present::open() {
    if (_isOpened) return;
    engine::DisposalScope keepAlive;
    // Set before the payment, so a second call made while the present is being paid and disposed
    // returns at once.
    _isOpened = true;
    removeAnimations();
    ++presentsOpenedSinceAdAvailable;
    Json& doc = GameContext::gameState;
    // A missing count is read as 0, so the first present opened stores 1.
    if (doc.is_object()) doc["presentsOpenedCount"] = ConfigValue::integer(doc, "presentsOpenedCount", 0) + 1;
    const SuperCreature* shorter = SuperCreature::get(Consts::SUPER_CREATURE_SHORTER_PRESENT_TIME);
    // The reward is doubled while this super creature is active at level index 3; at another level
    // it has no effect here.
    const bool doubled = shorter && shorter->active() && shorter->levelIndex.get() == 3;
    receivePresentValue(doubled ? 2 : 1);
}

// Draws a number within the sum of the weights and subtracts them in list order until it falls
// below zero. With weights 70, 20 and 10 and a draw of 75, the first leaves 5 and the second
// leaves -15, so the second entry pays.
void Present::receivePresentValue(int multiplier) {
    const Json& list = GameContext::gPresentProbabilityConfig();
    long long total = 0;
    auto weightOf = [](const Json& entry) {
        // A missing, unreadable or negative weight counts as 0, and such an entry cannot be drawn:
        // subtracting 0 does not take r below zero.
        return std::max(0, ConfigValue::toInt(ConfigValue::member(entry, "weight")).value_or(0));
    };
    if (list.is_array())
        for (const Json& entry : list) total += weightOf(entry);
    if (total > 0) {
        // The sum is 64-bit and the random range 32-bit, so a larger sum is capped before the cast
        // instead of wrapping.
        auto r = static_cast<long long>(
            Helpers::getRandRange(0, static_cast<std::int32_t>(std::min<long long>(total, INT32_MAX))));
        for (const Json& entry : list) {
            r -= weightOf(entry);
            if (r >= 0) continue;
            const Json& type = ConfigValue::member(entry, "type");
            const double value = ConfigValue::toNumber(ConfigValue::member(entry, "value")).value_or(0);
            std::string kind = type.is_string() ? type.get<std::string>() : std::string();
            for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The type is compared in lower case; a missing or unknown type pays coins, and a
            // missing value counts as 0.
            if (kind == "stars") {
                stars(Helpers::truncToInt32(value), multiplier);
            } else {
                coins(value, multiplier);
            }
            break;
        }
    } else {
        core::Log::error(
            "Present: the configuration's present_probability has no weight; the present pays nothing");
    }
    // Comes last because the payment's effects need the box's place and world; it also runs when
    // nothing was paid.
    removeAndSave();
}

void Present::removeAndSave() {
    // Fetched before the disposal, after which the present can no longer be relied on to lead to
    // its world.
    World* w = world();
    if (owner() && !owner()->disposed()) owner()->dispose();
    if (w && !w->isDisposed()) w->saveState();
}

void Present::stars(int count, int multiplier) {
    playSound("present_stars");
    playAnimation("present_Star_fx");
    addStarsAnimation(count * multiplier);
    // The value is reported before doubling: 5 stars with a multiplier of 2 fly as 10 but are
    // reported as 5 and 2.
    GameContext::services.report("present_opened",
                                 Json{{"type", "stars"},
                                      {"value", count},
                                      {"presents_opened_since_ad_available", presentsOpenedSinceAdAvailable},
                                      {"incentivized_multiply", multiplier}});
}

void Present::coins(double factor, int multiplier) {
    const int storeLevel = StoreHooks::installed.maxCreatureLevelInStore();
    const double gift =
        ConfigValue::toNumber(ConfigValue::member(Creature::configFor(storeLevel), "base_gift_coins"))
            .value_or(0);
    // Rounds halves up: a factor of 0.5 on a base gift of 25 gives 12.5, paid as 13. The
    // multipliers come after the rounding, and the report carries the amount without them.
    const double amount = std::floor(factor * gift + 0.5);
    playSound("present_coins");
    playAnimation("present_coin_fx");
    addCoinsAnimation(
        amount * multiplier * SuperCreature::getModifier(Consts::SUPER_CREATURE_MULTIPLY_COINS, 1), true,
        3.0f);
    GameContext::services.report("present_opened",
                                 Json{{"type", "coins"},
                                      {"value", amount},
                                      {"presents_opened_since_ad_available", presentsOpenedSinceAdAvailable},
                                      {"incentivized_multiply", multiplier}});
}

// ---- effects

void Present::playAnimation(const std::string& effectName) {
    World* w = world();
    if (!w || w->isFake || !w->owner()) return;
    // A subclass that renames textureName gets the special burst sound without overriding this
    // method.
    playSound(textureName == "present" ? "open_present_burst" : "special_present_burst");
    if (auto cloudTexture =
            GameContext::atlas ? GameContext::atlas->getTexture("Present_cloud", false) : nullptr) {
        auto entity = engine::Entity::create("present_cloud");
        auto& cloud = entity->emplace<engine::ImageSprite>(cloudTexture);
        cloud.setScale(0);
        cloud.centerAnchor();
        cloud.setPointerEnabled(false);
        cloud.setXY(centre().x, centre().y);
        engine::Entity& ref = w->owner()->addChild(std::move(entity));
        // The cloud can go with its world before the animation ends, so the last step looks it up
        // through a handle.
        const core::Handle<engine::Entity> self = ref.handle();
        std::vector<ActionPtr> grow;
        grow.push_back(std::make_unique<engine::AnimateTo>(cloud.scaleX, 3.0f, 0.7f));
        grow.push_back(std::make_unique<engine::AnimateTo>(cloud.scaleY, 3.0f, 0.7f));
        grow.push_back(std::make_unique<engine::AnimateTo>(cloud.alpha, 0.0f, 0.7f));
        std::vector<ActionPtr> steps;
        // The cloud swells to 3 and fades out in the same 0.7 seconds; the sequence disposes it
        // after all three have ended.
        steps.push_back(std::make_unique<engine::Parallel>(std::move(grow)));
        steps.push_back(std::make_unique<engine::CallFunction>([self] {
            if (auto* e = self.get()) e->dispose();
        }));
        ref.emplace<engine::ActionRunner>().run(std::make_unique<engine::Sequence>(std::move(steps)));
    }
    // Played even when the cloud texture is missing, as the sequences do not depend on it.
    addWorldEffect("present_open_fx", 1, 12);
    if (!effectName.empty()) addWorldEffect(effectName, 1, 12);
}

void Present::addWorldEffect(const std::string& name, int plays, int framesPerSec) {
    World* w = world();
    if (!w || !w->owner()) return;
    try {
        auto movie = std::make_unique<PngSequenceImageSprite>(name, plays, framesPerSec, GameContext::atlas);
        movie->centerAnchor();
        movie->setPointerEnabled(false);
        movie->setXY(centre().x, centre().y);
        // Kept for the connection below; the entity owns the sprite after the move, and the
        // address stays the same.
        PngSequenceImageSprite* sprite = movie.get();
        auto entity = engine::Entity::create(name);
        entity->add(std::move(movie));
        const core::Handle<engine::Entity> handle = w->owner()->addChild(std::move(entity)).handle();
        sprite->onPlaysFinish.connect([handle] {
            if (auto* e = handle.get()) e->dispose();
        });
    } catch (const std::exception& e) {
        core::Log::error("Present: effect \"" + name + "\" not shown: " + e.what());
    }
}

}  // namespace plimora
