/*
 * Builds four star sprites up front and paints them whenever the observable level changes. The
 * constructor makes the entities and keeps them in pending_, while starsArray holds plain pointers
 * to their sprites. onStart hands the entities to the bar's own entity, subscribes to the level
 * and paints once by hand.
 */
#include "game/superCreatureStore/StarsBar.h"

#include <string>
#include <utility>

#include "game/GameContext.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

void StarsBar::resetStatics() {
    ITEM_SPACING = 10;
    starOnTexture = nullptr;
    starOffTexture = nullptr;
}

StarsBar::StarsBar(int value) {
    // Fetched again for every bar: a replaced atlas must not leave stale pictures behind.
    starOnTexture = GameContext::atlas->getTexture("spobbo_store_item_star");
    starOffTexture = GameContext::atlas->getTexture("spobbo_store_item_star_empty");
    createStarsArray();
    positionStars();
    // Nothing listens yet, so this paints nothing; onStart shows the value.
    stars.set(value);
}

void StarsBar::createStarsArray() {
    for (int i = 0; i < maxStars; ++i) {
        auto entity = engine::Entity::create("star_" + std::to_string(i));
        auto& star = entity->emplace<engine::ImageSprite>(starOffTexture);
        star.setPointerEnabled(false);
        star.centerAnchor();
        starsArray.at(i) = &star;
        pending_.at(i) = std::move(entity);
    }
}

void StarsBar::positionStars() {
    const float step = static_cast<float>(starOffTexture->width()) + ITEM_SPACING;
    // With stars 50 wide the step is 60, which gives x = -120, -60, 0 and 60.
    for (int i = 0; i < maxStars; ++i) starsArray.at(i)->setXY(static_cast<float>(i - 2) * step, 0);
}

void StarsBar::onStart() {
    engine::Sprite::onStart();
    for (auto& entity : pending_)
        if (entity) owner()->addChild(std::move(entity));
    starsConnection_ = stars.changed.connect([this](int value, int old) { onStarsChanged(value, old); });
    onStarsChanged(stars.get(), stars.get());
}

void StarsBar::onStarsChanged(int value, int /*old*/) {
    // A value of 2 lights stars 0 and 1; zero or less lights none.
    for (int i = 0; i < maxStars; ++i)
        starsArray.at(i)->setTexture(i < value ? starOnTexture : starOffTexture);
}

int StarsBar::litCount() const {
    int lit = 0;
    for (const auto* star : starsArray)
        if (star->texture() == starOnTexture) ++lit;
    return lit;
}

}  // namespace plimora
