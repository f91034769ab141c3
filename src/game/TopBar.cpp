/*
 * Builds the HUD's top strip with its row of buttons and the second strip with coins and stars,
 * and keeps both fitted to the screen. build runs its steps in a fixed order, because later ones
 * measure or resize what earlier ones made. A change of width refits the strips, lays the row out
 * again and shifts the second strip's contents. When a big popup opens, the bar, its neighbours in
 * the HUD and the world's upper images slide up; a count per sprite decides when they come back.
 * The static pointers to the bar are cleared when it is removed or destroyed.
 */
#include "game/TopBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Easing.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/TextSprite.h"
#include "game/AchievementsController.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/GuiHooks.h"
#include "game/Main.h"
#include "game/PreloaderScene.h"
#include "game/Resources.h"
#include "game/StoreHooks.h"
#include "game/SuperCreatureStoreHooks.h"
#include "game/Wiki.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

// Design pixels at each end of the strips' pictures that never stretch.
constexpr double TOP_BAR_CAPS_PX = 96;
constexpr double SECOND_BAR_CAPS_PX = 64;

// A missing atlas ends the construction with an exception, because the bar is laid out by the
// sizes of its pictures.
engine::TexturePtr mainTexture(const std::string& name) {
    if (!GameContext::atlas) throw std::runtime_error("TopBar: the main atlas is not loaded");
    return GameContext::atlas->getTexture(name);
}

// The ids of the popups that cover the play area and push the HUD up out of their way.
bool isBigPopup(const std::string& id) {
    return id == "achievements" || id == "store" || id == "wiki" || id == "superCreatureStore";
}

engine::TextSprite& addText(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font) {
    if (!font) throw std::runtime_error("TopBar: the fonts are not loaded");
    auto entity = engine::Entity::create(name);
    auto& text = entity->emplace<engine::TextSprite>(font);
    text.setPointerEnabled(false);
    // Moving the owning pointer does not move the component, so the returned reference stays valid
    // for as long as the parent keeps the entity.
    parent.addChild(std::move(entity));
    return text;
}

}  // namespace

TopBar::TopBar(engine::TexturePtr texture) : engine::ImageSprite(std::move(texture)) {}

TopBar::~TopBar() { forget(); }

// Runs on removal and again from the destructor, where it may find nothing left to clear. The
// comparison with this keeps an old bar from clearing a pointer that a newer bar has already
// taken.
void TopBar::forget() {
    // The statics that point at the bar must not outlive it.
    if (Resources::topBar == this) Resources::topBar = nullptr;
    if (GameScene::topBar == this) GameScene::topBar = nullptr;
}

TopBar& TopBar::build(engine::Entity& entity) {
    takeStartedMusicLoops();
    auto& bar = entity.emplace<TopBar>(mainTexture("Top_bar"));
    bar.setXY(0, 0);
    bar.setAnchor(0, 0);
    // The order of this list is the order on screen, left to right. A braced list is evaluated in
    // the order written, so the buttons' entities are created in that order too.
    const std::vector<Button*> row = {
        &bar.addWikiButton(),  &bar.addAchievementsButton(), &bar.addSuperCreatureStoreButton(),
        &bar.addStoreButton(), &bar.addScreenShotButton(),   &bar.addSettingsButton()};
    // Kept because followWidth has to lay out the same row again.
    bar.row_ = row;
    bar.layoutButtons(row);
    bar.addSecondBar();
    // Comes after addSecondBar, since only a second strip that exists gets its width here.
    bar.fitStripsToWidth();
    // The lambda refers to the bar, so this connection must not outlast it; onRemoved disposes it.
    bar.widthChanged_ = Main::widthChanged.connect([&bar](int oldWidth) { bar.followWidth(oldWidth); });
    bar.addSuperCreaturesEffectsLayer();
    bar.updateText();
    // Needs both strips. Rounded up, so the whole number never falls short of them: 150.2 + 80
    // gives 231.
    Consts::TOPBAR_HEIGHT = static_cast<int>(std::ceil(bar.naturalHeight() + bar.secondBar->naturalHeight()));
    Resources::topBar = &bar;
    return bar;
}

engine::Vec2 TopBar::starTarget() {
    const TopBar* bar = GameScene::topBar;
    // Without the bar, its top right corner.
    if (!bar || !bar->starImage || !bar->secondBar)
        return {static_cast<float>(Consts::WIDTH) * 0.85f, static_cast<float>(Consts::TOPBAR_HEIGHT) * 0.5f};
    // The middle of the star icon on the second bar.
    const Button& star = *bar->starImage;
    // x minus the anchor is the icon's left edge, and half its width further lies the middle; the
    // same goes for y. The second strip stands at x 0, so only its y has to be added.
    return engine::Vec2{
        star.x.get() - star.anchorX.get() + star.naturalWidth() / 2,
        bar->secondBar->y.get() + star.y.get() - star.anchorY.get() + star.naturalHeight() / 2};
}

// The popup and width handlers reach into the bar, so they are cut off as soon as it leaves its
// entity and not only at its destruction.
void TopBar::onRemoved() {
    forget();
    openingConnection_.dispose();
    closingConnections_.clear();
    widthChanged_.dispose();
    engine::ImageSprite::onRemoved();
}

void TopBar::reset() { musicTrack = "normal"; }

// ---- Buttons

Button& TopBar::addButton(const char* name, const char* picture) {
    auto entity = engine::Entity::create(name);
    auto& button = entity->emplace<Button>(mainTexture(picture));
    button.setSounds("button_click");
    owner()->addChild(std::move(entity));
    return button;
}

Button& TopBar::addWikiButton() {
    Button& button = addButton("wiki_button", "GUI_wiki");
    button.clicked.connect([](engine::Entity*) {
        // The wiki may be absent; the press is still reported then.
        if (Wiki* wiki = GameScene::wiki()) wiki->popup->show();
        GameContext::services.report("wiki_btn_clicked");
        if (GameContext::showAdOnWikiOpen) static_cast<void>(GameContext::showMidrollIfPossible());
    });
    return button;
}

Button& TopBar::addAchievementsButton() {
    Button& button = addButton("achievements_button", "GUI_achievements");
    button.clicked.connect([](engine::Entity*) {
        GameContext::services.report("achievement_icon_clicked");
        AchievementsController::showPopup();
    });
    return button;
}

Button& TopBar::addSuperCreatureStoreButton() {
    Button& button = addButton("super_creature_store_button", "GUI_spobbo");
    // The press itself opens it, not the release.
    button.pointerDown.connect([this](const engine::PointerEvent&) { createSCStore(); });
    return button;
}

void TopBar::createSCStore() { SuperCreatureStoreHooks::installed.showSuperCreatureStore({}); }

Button& TopBar::addStoreButton() {
    // Asking for the store builds it: it exists from the bar's construction on.
    static_cast<void>(GameScene::creaturesStore());
    Button& button = addButton("store_button", "GUI_store");
    creaturesStoreBtn = &button;
    button.clicked.connect([](engine::Entity*) {
        StoreHooks::installed.showCreaturesStore();
        GameContext::services.report("store_opened");
        static_cast<void>(GameContext::showMidrollIfPossible());
    });

    auto badgeEntity = engine::Entity::create("store_badge");
    auto& badge = badgeEntity->emplace<engine::ImageSprite>(mainTexture("Shop_badge"));
    // The badge lies over the button and must not take its presses.
    badge.setPointerEnabled(false);
    badge.setXY(0.55f * button.naturalWidth(), 0.08f * button.naturalHeight());
    // Hidden until the hook below reports a new item.
    badge.setVisible(false);
    badge_ = button.owner()->addChild(std::move(badgeEntity)).handle();
    // The store may outlive this bar's entity; the handle answers nothing once the badge is gone.
    StoreHooks::installed.watchStoreNewItem([badgeHandle = badge_](bool hasNewItem) {
        if (auto* e = badgeHandle.get())
            if (auto* sprite = e->sprite()) sprite->setVisible(hasNewItem);
    });
    return button;
}

Button& TopBar::addSettingsButton() {
    Button& button = addButton("settings_button", "GUI_settings");
    button.clicked.connect([this](engine::Entity*) { showSoundMenu(); });
    return button;
}

void TopBar::layoutButtons(const std::vector<Button*>& row) {
    // The margin grows with the screen, and six buttons leave five gaps, hence the 5 below; a row
    // of another length needs another divisor. With a default width of 1000 and a width of 2000
    // the margin is 450 and the step (2000 - 900) / 5 = 220, so the centres stand at 450, 670 and
    // so on up to 1550.
    const double margin = 225.0 * Consts::WIDTH / Consts::DEFAULT_WIDTH;
    const double step = (Consts::WIDTH - 2 * margin) / 5;
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i]->centerAnchor();
        row[i]->setXY(static_cast<float>(margin + static_cast<double>(i) * step), naturalHeight() / 2);
    }
}

void TopBar::fitStripsToWidth() {
    // The caps hold the rounded corners (and the bar's outer bubbles); only the plain middle stretches.
    const auto width = static_cast<float>(Consts::WIDTH);
    setSlicedWidth(width, px(TOP_BAR_CAPS_PX));
    if (secondBar) secondBar->setSlicedWidth(width, px(SECOND_BAR_CAPS_PX));
}

void TopBar::followWidth(int oldWidth) {
    fitStripsToWidth();
    layoutButtons(row_);
    // The second strip's parts are placed from the middle of the screen, so they move by as much
    // as the middle does: from an old width of 1000 to a new centre of 600 is a shift of 100. The
    // strip itself is not among these children and stays at x 0.
    const auto dx = static_cast<float>(Consts::WIDTH_CENTER - oldWidth * 0.5);
    if (secondBar && secondBar->owner())
        for (engine::Entity* part : secondBar->owner()->children())
            if (engine::Sprite* sprite = part->sprite()) sprite->x = sprite->x.get() + dx;
}

// ---- Second strip

void TopBar::addSecondBar() {
    // The shown amounts start from the game-state document, with 0 as the default, so the first
    // updateText already has numbers to format.
    coinsDisplay = ConfigValue::number(GameContext::gameState, "coins", 0);
    starsDisplay = ConfigValue::number(GameContext::gameState, "stars", 0);

    auto stripEntity = engine::Entity::create("mid_bar");
    auto& strip = stripEntity->emplace<engine::ImageSprite>(mainTexture("mid_bar"));
    // Directly below the first strip; starTarget reads this y back.
    strip.setXY(0, naturalHeight());
    secondBar = &strip;
    engine::Entity& stripOwner = owner()->addChild(std::move(stripEntity));
    const float h = strip.naturalHeight();
    const auto c = static_cast<float>(Consts::WIDTH_CENTER);

    auto coinEntity = engine::Entity::create("coin_icon");
    auto& coin = coinEntity->emplace<Button>(mainTexture("coin"));
    coin.setSounds("button_click");
    // Anchored at the middle of its right edge, the coin ends 40 design pixels left of the centre.
    // The star mirrors this with an anchor on its left edge.
    coin.setAnchor(coin.naturalWidth(), coin.naturalHeight() / 2);
    coin.setXY(c - px(40), h / 2);
    coin.clicked.connect([](engine::Entity*) { StoreHooks::installed.showCreaturesStore(); });
    stripOwner.addChild(std::move(coinEntity));

    // Because of that anchor, x minus the width is the coin's left edge; both coin texts end 40
    // design pixels before it.
    const float textsRight = coin.x - coin.naturalWidth() - px(40);
    coinsText_ = &addText(stripOwner, "coins_text", GameContext::fontRobotoBlackItalicGui);
    coinsText_->setAlign(engine::TextAlign::Right);
    coinsText_->setXY(textsRight, px(5));
    coinsPerSecText_ = &addText(stripOwner, "coins_per_sec_text", GameContext::fontRobotoBlackItalicSmall);
    coinsPerSecText_->setAlign(engine::TextAlign::Right);
    coinsPerSecText_->setXY(textsRight, px(65));

    auto starEntity = engine::Entity::create("star_icon");
    auto& star = starEntity->emplace<Button>(mainTexture("star"));
    star.setSounds("button_click");
    star.setAnchor(0, star.naturalHeight() / 2);
    star.setXY(c + px(40), h / 2);
    // The star opens the store on the press itself.
    star.pointerDown.connect([](const engine::PointerEvent&) { StoreHooks::installed.showCreaturesStore(); });
    starImage = &star;
    stripOwner.addChild(std::move(starEntity));

    starsText_ = &addText(stripOwner, "stars_text", GameContext::fontRobotoBlackItalicGui);
    starsText_->setXY(star.x + star.naturalWidth() + px(40), h / 2);
    // Half a line height as the anchor centres the text on the strip. The font can be used without
    // a test here, as addText has already thrown if it was null.
    starsText_->anchorY = static_cast<float>(GameContext::fontRobotoBlackItalicGui->lineHeight()) / 2;

    auto dividerEntity = engine::Entity::create("mid_bar_divider");
    auto& divider =
        dividerEntity->emplace<engine::FillSprite>(engine::Color{0xCF, 0xA3, 0xC2, 0xFF}, px(5), px(85));
    divider.centerAnchor();
    divider.setXY(c, h / 2);
    divider.setPointerEnabled(false);
    stripOwner.addChild(std::move(dividerEntity));

    // A slide is as long as the first strip is high, so the second strip ends up at the top edge
    // and the coins and stars stay in view.
    slideDistance_ = naturalHeight();
    openingConnection_ = PopupManager::opening.connect([this](Popup* popup) { onPopupOpening(popup); });
}

void TopBar::addSuperCreaturesEffectsLayer() {
    if (!GameScene::effectLayer) return;
    engine::Entity& layer =
        GameScene::effectLayer->addChild(engine::Entity::create("super_creatures_effects"));
    GuiHooks::installed.makeSuperCreaturesEffects(layer);
}

void TopBar::updateText() {
    // Nothing is written until addSecondBar has made all three texts.
    if (!coinsText_ || !coinsPerSecText_ || !starsText_) return;
    starsText_->setText(Helpers::formatNumber(starsDisplay));
    coinsText_->setText(Helpers::formatNumber(coinsDisplay));
    coinsPerSecText_->setText(Helpers::formatNumber(Resources::coinsPerSec.get()) + "/sec");
    // Right-aligned at their x: the anchor follows the width of the new text.
    coinsText_->anchorX = coinsText_->naturalWidth();
    coinsPerSecText_->anchorX = coinsPerSecText_->naturalWidth();
}

// ---- Slide under the big popups

std::vector<engine::Sprite*> TopBar::hudSprites() const {
    // The cast is needed because the list hands out sprites to be moved, while collecting them
    // changes nothing in the bar.
    std::vector<engine::Sprite*> sprites{const_cast<TopBar*>(this)};
    if (GameScene::guiLayer) {
        // Looked up by name on each call, so a bar that does not exist at the moment is left out.
        for (const char* name : {"eggs_bar", "level_bar"}) {
            if (auto* entity = GameScene::guiLayer->findChild(name))
                if (auto* sprite = entity->sprite()) sprites.push_back(sprite);
        }
    }
    return sprites;
}

void TopBar::raise(engine::Sprite* sprite, int step) {
    if (!sprite) return;
    // Entries of sprites that are gone are dropped first, so the list does not collect dead
    // handles.
    std::erase_if(raised_, [](const Raised& r) { return !r.sprite; });
    auto it = std::find_if(raised_.begin(), raised_.end(),
                           [&](const Raised& r) { return r.sprite.get() == sprite; });
    if (it == raised_.end()) {
        // A sprite that was not there at the opening has no entry. Lowering it would note a place
        // it was never raised from, so it is left alone.
        if (step < 0) return;
        // The first raise notes the present y as the place to return to; the depth is counted up
        // below.
        raised_.push_back({core::Handle<engine::Sprite>(sprite), sprite->y.get(), 0});
        it = std::prev(raised_.end());
    } else if (it->depth == 0 && step > 0 && !sprite->y.isAnimating()) {
        // Settled at its place: that place may have been moved by its owner meanwhile.
        it->restY = sprite->y.get();
    }
    // The depth counts the big popups that hold the sprite up. With a rest place of 0 and a slide
    // of 150, two openings give depth 2 and a target of -150; the first close leaves depth 1 and
    // the same target, the second brings it back to 0. The lower bound keeps a surplus close from
    // counting against the next opening.
    it->depth = std::max(0, it->depth + step);
    const float target = it->depth > 0 ? it->restY - slideDistance_ : it->restY;
    // Aimed at the place itself, so a close during a slide still lands where the sprite started.
    sprite->y.animateTo(target, SLIDE_SECONDS, &engine::Easing::sineInOut);
}

void TopBar::onPopupOpening(Popup* popup) {
    if (!popup || !isBigPopup(popup->id)) return;
    World* world = GameScene::currentWorld();
    // Handles and not pointers, because the world and its images may be gone when the popup
    // closes.
    std::vector<core::Handle<engine::Sprite>> worldImages;
    if (world) {
        for (engine::ImageSprite* image : {world->topLeftImage, world->topMiddleImage, world->topRightImage})
            if (image) worldImages.emplace_back(image);
    }
    // Each raise of the HUD here is paired with a lowering in the closing handler; without it the
    // depth would never return to 0.
    for (auto* sprite : hudSprites()) raise(sprite, +1);
    for (auto& image : worldImages) raise(image.get(), +1);

    // Remembers the world of the opening, so that the closing can tell whether it is still the
    // current one.
    core::Handle<World> noted(world);
    auto connection = popup->closing.connect([this, noted, worldImages](Popup*) {
        for (auto* sprite : hudSprites()) raise(sprite, -1);
        // The images of a world left meanwhile stay where they are.
        if (noted && noted.get() == GameScene::currentWorld())
            for (const auto& image : worldImages) raise(image.get(), -1);
    });
    // One closing undoes one opening; a popup that opens again gets a new connection.
    connection.once();
    // Connections that have ended are swept at each opening, so the list does not grow with every
    // popup.
    std::erase_if(closingConnections_, [](const core::ScopedConnection& c) { return !c.get().connected(); });
    closingConnections_.emplace_back(connection);
}

}  // namespace plimora
