/*
 * Builds the picture story as one "comic" entity and runs it through static state, so one story
 * exists at a time. displayComic lays out the page area, title, arrows, skip button and dots,
 * shows page 0 and starts the page timer. The timer, the arrows and the slides all end in
 * showPage, which swaps the page and brings dots, arrows and button in line with current_. leave
 * ends it in two timed steps and calls onLeft_ last. Entities are reached through handles that are
 * tested before use, since the scene owns them and they can be gone when a timer fires.
 */
#include "game/StoryScene.h"

#include <string>
#include <utility>

#include "additions/ImageSpriteExtension.h"
#include "core/Log.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "engine/Sprite.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// Gives null, with an error logged, both when the atlas is not loaded and when it lacks the name;
// callers pass the result on as it is.
engine::TexturePtr storyTexture(const std::string& name) {
    auto texture = GameContext::comicAtlas ? GameContext::comicAtlas->getTexture(name, false) : nullptr;
    if (!texture) core::Log::error("story: the story atlas lacks \"" + name + "\"");
    return texture;
}

// The cast is unchecked, so pass only handles of entities built here with an image sprite, such as
// the dots and the skip button. A dead handle or an entity without a sprite gives null.
engine::ImageSprite* imageOf(const core::Handle<engine::Entity>& entity) {
    auto* e = entity.get();
    return e ? static_cast<engine::ImageSprite*>(e->sprite()) : nullptr;
}

void fadeChildren(engine::Entity* parent, float to) {
    if (!parent) return;
    for (auto* child : parent->children()) {
        if (auto* sprite = child->sprite()) sprite->alpha.animateTo(to, StoryScene::FADE_SECONDS);
    }
}

engine::Timers& timers() { return engine::Engine::current().timers(); }

}  // namespace

void StoryScene::displayComic(engine::Entity& scene, engine::Entity& splashEntity,
                              std::function<void()> onLeft) {
    if (shown_) return;  // once per run
    shown_ = true;
    onLeft_ = std::move(onLeft);
    splash_ = splashEntity.handle();
    fadeChildren(&splashEntity, 0);

    const float w = static_cast<float>(Consts::WIDTH);
    const float h = static_cast<float>(Consts::HEIGHT);
    auto comic = engine::Entity::create("comic");
    comic->emplace<engine::Sprite>();
    comic_ = comic->handle();

    auto pixel =
        GameContext::bootstrapPack ? GameContext::bootstrapPack->texture("empty_pixel", false) : nullptr;
    auto area = engine::Entity::create("story_pages");
    auto& areaSprite = area->emplace<ImageSpriteExtension>(pixel);
    pageArea_ = area->handle();
    // A slide counts only beyond a twentieth of the width: at a width of 1000, 50 is ignored and
    // 51 turns the page. The arrow's visibility doubles as the permission, so a slide can do no
    // more than the arrow it stands for.
    const float slide = w * 0.05f;
    areaSprite.pointerSlideRight.connect([slide](float distance) {
        auto* back = backArrow_.get();
        if (distance > slide && back && back->sprite()->visible()) turnByHand(current_ - 1);
    });
    areaSprite.pointerSlideLeft.connect([slide](float distance) {
        auto* next = nextArrow_.get();
        if (distance > slide && next && next->sprite()->visible()) turnByHand(current_ + 1);
    });
    comic->addChild(std::move(area));

    auto title = engine::Entity::create("story_title");
    title->emplace<engine::ImageSprite>(storyTexture("story_title")).centerAnchor().setXY(w / 2, h * 0.08f);
    comic->addChild(std::move(title));

    auto back = engine::Entity::create("story_arrow_prev");
    auto& backSprite = back->emplace<engine::ImageSprite>(storyTexture("story_arrow_prev"));
    backSprite.setXY(w * 0.04f, h * 0.5f - backSprite.naturalHeight() / 2);
    backSprite.pointerDown.connect([](const engine::PointerEvent&) { turnByHand(current_ - 1); });
    backArrow_ = back->handle();
    const float arrowY = backSprite.y;
    comic->addChild(std::move(back));

    auto next = engine::Entity::create("story_arrow_next");
    auto& nextSprite = next->emplace<engine::ImageSprite>(storyTexture("story_arrow_next"));
    nextSprite.setXY(w * 0.96f - nextSprite.naturalWidth(), arrowY);
    nextSprite.pointerDown.connect([](const engine::PointerEvent&) { turnByHand(current_ + 1); });
    nextArrow_ = next->handle();
    comic->addChild(std::move(next));

    auto skip = engine::Entity::create("skip");
    auto& skipSprite = skip->emplace<ImageSpriteExtension>(storyTexture("skip"));
    skipSprite.setXY(w - h * 0.02f - skipSprite.naturalWidth(), h * 0.98f - skipSprite.naturalHeight());
    skipSprite.pointerDown.connectOnce([](const engine::PointerEvent&) { leave(); });
    skipButton_ = skip->handle();
    const float dotsY = skipSprite.y + skipSprite.naturalHeight() / 2;
    comic->addChild(std::move(skip));

    auto dotOff = storyTexture("dot_off");
    for (int k = 0; k < PAGES; ++k) {
        auto dot = engine::Entity::create("dot_" + std::to_string(k));
        auto& sprite = dot->emplace<engine::ImageSprite>(dotOff);
        sprite.centerAnchor();
        const float dw = sprite.naturalWidth();
        // Centres the row on the screen: 2.5 is half of the five gaps between six dots, and a gap
        // is 1.25 dot widths. Dot 0 lies 3.125 dot widths left of the middle and dot 5 as far
        // right, so the 2.5 must change together with PAGES.
        sprite.setXY(w / 2 - 2.5f * 1.25f * dw + 1.25f * dw * static_cast<float>(k), dotsY);
        dots_[k] = dot->handle();
        comic->addChild(std::move(dot));
    }

    engine::Entity& placed = scene.addChild(std::move(comic));
    current_ = 0;
    showPage(0);

    // Untouched, the story turns at 4, 8, 12, 16 and 20 seconds, and the sixth tick, at 24
    // seconds, leaves it.
    pageTimer_ = timers().repeating(PAGE_TIME, comic_, [] {
        if (current_ < PAGES - 1) {
            showPage(current_ + 1);
        } else {
            pageTimer_.cancel();
            leave();
        }
    });
    // Every child of the comic is given a sprite above, so none is tested here. They start
    // transparent and fade in after 100 ms, while the splash's children are fading out.
    for (auto* child : placed.children()) child->sprite()->setAlpha(0);
    timers().delayedCall(core::Milliseconds(100), comic_, [] { fadeChildren(comic_.get(), 1); });
}

// Cancelling the timer is final: once the player has turned a page, the last page also stays until
// the button is pressed.
void StoryScene::turnByHand(int n) {
    if (leaving_ || n < 0 || n >= PAGES) return;
    pageTimer_.cancel();
    showPage(n);
}

void StoryScene::showPage(int n) {
    auto* area = pageArea_.get();
    if (!area || n < 0 || n >= PAGES) return;
    engine::Entity* previous = area->childCount() > 0 ? area->childAt(0) : nullptr;
    const bool first = previous == nullptr;

    auto holder = engine::Entity::create("story_page_" + std::to_string(n));
    auto& holderSprite = holder->emplace<engine::Sprite>();
    auto page = engine::Entity::create("story_frame0" + std::to_string(n + 1));
    page->emplace<engine::ImageSprite>(storyTexture("story_frame0" + std::to_string(n + 1)))
        .centerAnchor()
        .setXY(static_cast<float>(Consts::WIDTH) / 2, static_cast<float>(Consts::HEIGHT) / 2);
    holder->addChild(std::move(page));

    // Works from the old current_, which must therefore not change before the slide is set up.
    // Going from page 2 to 3 at a width of 1000 gives d = 1250: the new page starts at 1250 and
    // moves to 0 while the old one moves to -1250. Going back mirrors this, and the first page
    // appears in place.
    const float sign = n > current_ ? 1.f : (n < current_ ? -1.f : 0.f);
    const float d = first ? 0 : sign * static_cast<float>(Consts::WIDTH) * 1.25f;
    holderSprite.x = d;
    if (d != 0) holderSprite.x.animateBy(-d, FADE_SECONDS, &engine::Easing::backInOut);
    area->addChild(std::move(holder), false);

    if (previous) {
        if (auto* sprite = previous->sprite())
            sprite->x.animateTo(-d, FADE_SECONDS, &engine::Easing::backInOut);
        // The delay of 300 ms equals FADE_SECONDS, so the old page is disposed of when its slide
        // is over. The handle guards against the page having gone earlier.
        const core::Handle<engine::Entity> gone = previous->handle();
        timers().delayedCall(core::Milliseconds(300), gone, [gone] {
            if (auto* e = gone.get()) e->dispose();
        });
    }

    // Off before on: for the first page both lines address dot 0, and the reverse order would
    // leave it unlit.
    if (auto* dot = imageOf(dots_[current_])) dot->setTexture(storyTexture("dot_off"));
    if (auto* dot = imageOf(dots_[n])) dot->setTexture(storyTexture("dot_on"));
    current_ = n;
    if (auto* back = backArrow_.get()) back->sprite()->setVisible(current_ > 0);
    if (auto* next = nextArrow_.get()) next->sprite()->setVisible(current_ < PAGES - 1);
    // Once the last page has been seen the button stays "play", even if the player turns back.
    // While leaving, the texture is not touched, so the pressed look remains.
    if (current_ == PAGES - 1 && !showsPlay_) {
        showsPlay_ = true;
        if (auto* skip = imageOf(skipButton_); skip && !leaving_) skip->setTexture(storyTexture("play"));
    }
}

void StoryScene::leave() {
    if (leaving_ || !comic_.get()) return;
    leaving_ = true;
    pageTimer_.cancel();
    // Nothing of the story takes a press from here on.
    comic_.get()->sprite()->setPointerEnabled(false);
    // Taken by value now, so the delayed step restores the same look that was shown as pressed.
    const std::string normal = showsPlay_ ? "play" : "skip";
    if (auto* skip = imageOf(skipButton_)) skip->setTexture(storyTexture(normal + "_pressed"));
    // The pressed look lasts 150 ms, then the story fades out and the splash in. After another 150
    // ms the comic is disposed of, and only then are the pack and atlas its pictures came from
    // released.
    timers().delayedCall(core::Milliseconds(150), comic_, [normal] {
        if (auto* skip = imageOf(skipButton_)) skip->setTexture(storyTexture(normal));
        fadeChildren(comic_.get(), 0);
        fadeChildren(splash_.get(), 1);
        timers().delayedCall(core::Milliseconds(150), comic_, [] {
            if (auto* comic = comic_.get()) comic->dispose();
            GameContext::comicPack.reset();
            GameContext::comicAtlas.reset();
            // Emptied before the call, so the callback runs at most once and may itself call reset
            // or displayComic.
            if (auto go = std::exchange(onLeft_, nullptr)) go();
        });
    });
}

// Forgets the entities without disposing of them; they stay with the scene that owns them.
// Clearing shown_ lets displayComic run again.
void StoryScene::reset() {
    pageTimer_.cancel();
    comic_ = {};
    splash_ = {};
    pageArea_ = {};
    backArrow_ = {};
    nextArrow_ = {};
    skipButton_ = {};
    for (auto& dot : dots_) dot = {};
    onLeft_ = nullptr;
    current_ = 0;
    shown_ = false;
    leaving_ = false;
    showsPlay_ = false;
}

}  // namespace plimora
