/*
 * Lays out a stretched bottom bar with its creature indicators and decides at start whether it
 * stands in place or hides. While no creature is revealed, it watches all of them; the first
 * reveal ends the watching and ties the slide to the popup manager's closed signal. The bottom
 * overlays of the current world move along to the same height. The constructor also sets a shared
 * layout constant, so the bar must exist before code that needs that height reads it.
 */
#include "game/gui/SuperCreaturesBar.h"

#include <algorithm>
#include <cmath>

#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/Entity.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Main.h"
#include "game/SuperCreature.h"
#include "game/SuperCreatureComponent.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

engine::TexturePtr barPicture() {
    auto texture =
        GameContext::atlas ? GameContext::atlas->getTexture("spobbo_indicators_bar", false) : nullptr;
    if (!texture)
        core::Log::error("super-creature bar: no picture \"spobbo_indicators_bar\" in the main atlas");
    return texture;
}

// Calls f for the overlays that exist; a null world or a missing overlay is skipped.
template <typename F>
void forEachBottomOverlay(World* world, F f) {
    if (!world) return;
    for (engine::ImageSprite* overlay :
         {world->bottomLeftImage, world->bottomRightImage, world->bottomMiddleImage})
        if (overlay) f(*overlay);
}

}  // namespace

SuperCreaturesBar& SuperCreaturesBar::build(engine::Entity& entity) {
    return entity.emplace<SuperCreaturesBar>();
}

SuperCreaturesBar::SuperCreaturesBar() : engine::ImageSprite(barPicture()) {
    // Rounded up because the constant is an int: a picture 180.2 high gives 181.
    Consts::BOTTOMBAR_HEIGHT = static_cast<int>(std::ceil(naturalHeight()));
}

SuperCreaturesBar::~SuperCreaturesBar() { forget(); }

void SuperCreaturesBar::forget() {
    // Clears the shared pointer only if it still names this bar, so an old bar destroyed late
    // can't wipe out its successor. That also makes the second call, from the destructor after
    // onRemoved, harmless.
    if (GameScene::superCreatureBar == this) GameScene::superCreatureBar = nullptr;
}

float SuperCreaturesBar::shownY() const { return static_cast<float>(Consts::HEIGHT) - naturalHeight(); }

void SuperCreaturesBar::onStart() {
    buildIndicators();
    setAnchor(0, 0);
    const auto& creatures = SuperCreature::creatures();
    const bool anyRevealed =
        std::any_of(creatures.begin(), creatures.end(), [](const auto& c) { return c->isRevealed.get(); });
    // With a creature already revealed, the bar takes its place without a slide and needs no
    // watches.
    if (anyRevealed) {
        setXY(0, shownY());
        return;
    }
    engine::Disposer& disposer = engine::Disposer::of(*owner());
    for (const auto& creature : creatures) {
        SuperCreature* revealed = creature.get();
        // The first reveal drops the watches of all creatures, so a second one can't start another
        // slide.
        revealWatches_.push_back(disposer.connect(creature->isRevealed.changed, [this, revealed](bool, bool) {
            for (auto& watch : revealWatches_) watch.dispose();
            revealWatches_.clear();
            firstCreatureRevealed(*revealed);
        }));
    }
    setXY(0, static_cast<float>(Consts::HEIGHT) + px(HIDDEN_BELOW_PX));
    // The overlays wait at the screen's bottom edge, as there is no bar yet for them to stand on.
    forEachBottomOverlay(GameScene::currentWorld(), [](engine::ImageSprite& overlay) {
        overlay.y = static_cast<float>(Consts::HEIGHT);
    });
}

void SuperCreaturesBar::buildIndicators() {
    engine::Entity& self = *owner();
    for (const auto& creature : SuperCreature::creatures()) {
        auto& indicator = self.addChild(engine::Entity::create("super_creature_indicator_" + creature->id))
                              .emplace<SuperCreatureComponent>(*creature);
        indicator.centerAnchor();
        components.push_back(&indicator);
    }
    // Placed after all are built, then again on each width change, since positions depend on the
    // width alone.
    placeIndicators();
    engine::Disposer::of(self).connect(Main::widthChanged, [this](int) { placeIndicators(); });
}

void SuperCreaturesBar::placeIndicators() {
    setSlicedWidth(static_cast<float>(Consts::WIDTH), px(CAPS_DESIGN_PX));
    const double margin = MARGIN_DESIGN_PX * Consts::WIDTH / Consts::DEFAULT_WIDTH;
    // Four gaps put five indicators from margin to margin. If both widths were 1080, the margin
    // would be 280 and the step 130, giving 280, 410, 540, 670 and 800; a sixth would pass the
    // right margin.
    const double step = (Consts::WIDTH - 2 * margin) / 4;
    for (std::size_t i = 0; i < components.size(); ++i)
        components[i]->setXY(static_cast<float>(margin + static_cast<double>(i) * step), 0);
}

void SuperCreaturesBar::firstCreatureRevealed(SuperCreature& creature) {
    core::Log::info("super-creature bar: \"" + creature.id +
                    "\" revealed; the bar comes in once popups close");
    // Nothing moves at the reveal itself. Target and world are read when the signal fires, so the
    // overlays that slide belong to the world current then.
    engine::Disposer::of(*owner())
        .connect(PopupManager::closed,
                 [this](Popup*) {
                     const float to = shownY();
                     y.animateTo(to, SLIDE_SECONDS, &engine::Easing::sineInOut);
                     forEachBottomOverlay(GameScene::currentWorld(), [to](engine::ImageSprite& overlay) {
                         overlay.y.animateTo(to, OVERLAYS_SLIDE_SECONDS, &engine::Easing::sineInOut);
                     });
                 })
        .once();
}

void SuperCreaturesBar::onRemoved() {
    forget();
    revealWatches_.clear();
    // These are bare pointers to indicators owned by child entities, so they are dropped when the
    // bar is removed.
    components.clear();
    engine::ImageSprite::onRemoved();
}

}  // namespace plimora
