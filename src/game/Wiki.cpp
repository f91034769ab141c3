/*
 * Builds the creature encyclopedia as one popup that is kept between openings, and swaps the pages
 * inside it. make() puts panel and Popup on one entity, build() adds the fixed controls, and the
 * popup stack takes the entity over. Tabs, arrows, swipes and the popup's opening signal all end
 * in showCreature or showSuperCreature, which choose the tab, clamp the index and hand a newly
 * made page to showPage. Both tabs share one page holder but remember their own index. A page
 * reads the game state once, when it is made, so a change shows only on the next page built.
 */
#include "game/Wiki.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "additions/FontPlus.h"
#include "additions/Helpers.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/SuperCreature.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// For pictures the panel cannot do without: no atlas is an exception here. Creature pictures are
// fetched with a second argument of false instead, and a null result is accepted.
engine::TexturePtr mainPicture(const std::string& name) {
    if (!GameContext::atlas) throw std::runtime_error("Wiki: the main atlas is not loaded");
    return GameContext::atlas->getTexture(name);
}

// Hands back the same reference, so the check can stand inside the expression that uses the font.
const std::shared_ptr<FontPlus>& requireFont(const std::shared_ptr<FontPlus>& font) {
    if (!font) throw std::runtime_error("Wiki: the fonts are not loaded");
    return font;
}

void playSound(const char* name) {
    if (auto* ctx = GameContext::current()) ctx->playSound(name);
}

// An absent key or a value of another type becomes an empty text, so a faulty record still gives a
// page.
std::string textOf(const Json& record, const char* key) {
    const Json& v = ConfigValue::member(record, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

engine::ImageSprite& addImage(engine::Entity& parent, const char* name, const engine::TexturePtr& texture,
                              float x, float y) {
    auto entity = engine::Entity::create(name);
    auto& image = entity->emplace<engine::ImageSprite>(texture);
    image.setXY(x, y);
    parent.addChild(std::move(entity));
    return image;
}

engine::TextSprite& addText(engine::Entity& parent, const char* name, const std::shared_ptr<FontPlus>& font,
                            const std::string& text) {
    auto entity = engine::Entity::create(name);
    auto& label = entity->emplace<engine::TextSprite>(requireFont(font), text);
    // Labels take no presses, so they do not get in the way of controls they overlap.
    label.setPointerEnabled(false);
    parent.addChild(std::move(entity));
    return label;
}

engine::Sprite& addTapArea(engine::Entity& parent, const char* name, float x, float y, float w, float h) {
    auto entity = engine::Entity::create(name);
    auto& area = entity->emplace<engine::FillSprite>(engine::Color{255, 255, 255, 255}, w, h);
    // Invisible, yet it still takes presses.
    area.setAlpha(0);
    // Here (x, y) is the corner, as no centred anchor is set.
    area.setXY(x, y);
    parent.addChild(std::move(entity));
    return area;
}

// The fact, wrapped with centred lines, its block centred on the point.
void addFact(engine::Entity& page, const std::shared_ptr<FontPlus>& font, const std::string& fact, float wrap,
             float cx, float cy) {
    auto& label = addText(page, "wiki_fact", font, std::string());
    label.setWrapWidth(wrap);
    label.setAlign(engine::TextAlign::Center);
    label.setText(fact);
    // The anchor is taken from the label's size, so it must follow the wrap width and the text;
    // centring the empty label first would leave the block off the point.
    label.centerAnchor();
    label.setXY(cx, cy);
}

// A configuration that is not an array counts as empty, and lastIndex() then answers 0.
int creatureCount() {
    const Json& list = GameContext::gCreaturesConfig();
    return list.is_array() ? static_cast<int>(list.size()) : 0;
}

}  // namespace

// Hours and minutes, with the seconds cut off: 5400 gives 5400 / 3600 = 1 and 5400 / 60 % 60 = 30,
// so "1:30 h", while 59 gives "0:00 h". Zero, negative and non-finite values also give "0:00 h";
// they are sorted out before the cast, which is undefined for NaN or infinity.
std::string Wiki::chargeTimeText(double seconds) {
    const auto whole =
        static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0);
    return std::to_string(whole / 3600) + ":" +
           Helpers::addZeros(static_cast<std::int32_t>(whole / 60 % 60), 2) + " h";
}

// Minutes and seconds, the minutes not wrapped into hours: 90.9 gives "1:30 m" and 3600 gives
// "60:00 m". Odd values become 0, as in chargeTimeText.
std::string Wiki::activeTimeText(double seconds) {
    const auto whole =
        static_cast<long long>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0);
    return std::to_string(whole / 60) + ":" + Helpers::addZeros(static_cast<std::int32_t>(whole % 60), 2) +
           " m";
}

Wiki::Wiki(engine::TexturePtr texture) : ImageSpriteExtension(std::move(texture)) {}

// Null without a popup stack, but an exception without the main atlas or the fonts.
std::shared_ptr<Wiki> Wiki::make() {
    auto* manager = PopupManager::instance();
    if (!manager) {
        core::Log::error("Wiki: no popup stack; the encyclopedia is not built");
        return nullptr;
    }
    auto entity = engine::Entity::create("wiki");
    auto& wiki = entity->emplace<Wiki>(mainPicture("pobbopedia_bg"));
    wiki.centerAnchor();
    auto& popup = entity->emplace<Popup>("wiki", &PopupAnimation::fadeIn);
    // Closing must not dispose the entity, because the same panel is opened again; onOpening()
    // renews its page.
    popup.isDisposeWhenClose = false;
    popup.widthCenter = static_cast<float>(Consts::WIDTH_CENTER);
    popup.heightCenter = static_cast<float>(Consts::HEIGHT_CENTER);
    // Set before build(), which connects to popup->opening.
    wiki.popup = &popup;
    wiki.build();
    const core::Handle<engine::Entity> handle = manager->adopt(std::move(entity)).handle();
    // The popup stack owns the entity; the shared answer only takes it down when released first.
    const std::shared_ptr<void> keeper(nullptr, [handle](void*) {
        if (auto* e = handle.get()) e->dispose();
    });
    // This shared_ptr points at the wiki but counts references on the keeper: releasing the last
    // copy disposes the entity if it still exists. Holding a copy does not keep the wiki alive
    // once the popup stack has disposed of it.
    return {keeper, &wiki};
}

void Wiki::build() {
    engine::Entity& self = *owner();
    auto& disposer = engine::Disposer::of(self);
    const float w = naturalWidth();
    const float h = naturalHeight();

    pediaTabs = &addImage(self, "pedia_tabs", mainPicture("pedia_tab_vedoro"), px(64), px(266));
    pediaLines = &addImage(self, "pedia_lines", mainPicture("pedia_lines_vedoro"), px(73), px(972));
    pediaLines->setPointerEnabled(false);

    const float tabY = 0.159f * h;
    auto& vedoroTab = addTapArea(self, "wiki_tab_vedoro", 0.0642f * w, tabY, px(358), px(141));
    // Starts one unit inside the first tab's right edge, so no dead gap is left between the two
    // areas.
    auto& superTab = addTapArea(self, "wiki_tab_super", 0.0642f * w + px(358) - 1, tabY, px(539), px(141));
    disposer.connect(vedoroTab.pointerDown, [this](const engine::PointerEvent&) {
        playSound("button_click");
        showCreature(_currentCreatureIndex);
    });
    disposer.connect(superTab.pointerDown, [this](const engine::PointerEvent&) {
        playSound("button_click");
        showSuperCreature(_currentSuperCreatureIndex);
    });

    auto holder = engine::Entity::create("wiki_pages");
    _dataSprite = &holder->emplace<engine::Sprite>();
    // The clip sits on the holder, which stays still while pages slide inside it. A page waiting
    // one panel width to the side is therefore hidden, and shows only as it crosses the frame.
    _dataSprite->setClip(engine::Rect{0.08f * w, 0.083f * h, 0.82f * w, 0.835f * h});
    self.addChild(std::move(holder));

    // The arrows come before the first showCreature() below, since updateArrows() and
    // pictureMiddleY() both use them.
    _backBtn = &addImage(self, "wiki_back", mainPicture("pedia_arrow_left"), 0.12f * w, 0.37f * h);
    _nextBtn = &addImage(self, "wiki_next", mainPicture("pedia_arrow_right"), 0, 0.37f * h);
    // Placed in a second step because its own width is needed: the right edge lands at 0.88 of the
    // panel, mirroring the left arrow's left edge at 0.12.
    _nextBtn->setXY(0.88f * w - _nextBtn->naturalWidth(), 0.37f * h);
    _backBtn->setVisible(false);
    _nextBtn->setVisible(false);
    // The arrow is hidden at first; updateArrows(), run by showPage, brings it back if there is a
    // page further that way.
    auto back = [this] {
        _backBtn->setVisible(false);
        playSound("next_button");
        if (_isVedoroTab) {
            showCreature(_currentCreatureIndex - 1);
        } else {
            showSuperCreature(_currentSuperCreatureIndex - 1);
        }
    };
    auto next = [this] {
        _nextBtn->setVisible(false);
        playSound("next_button");
        if (_isVedoroTab) {
            showCreature(_currentCreatureIndex + 1);
        } else {
            showSuperCreature(_currentSuperCreatureIndex + 1);
        }
    };
    disposer.connect(_backBtn->pointerDown, [back](const engine::PointerEvent&) { back(); });
    disposer.connect(_nextBtn->pointerDown, [next](const engine::PointerEvent&) { next(); });
    // The distance comes in stage pixels and is compared with the picture's width as it stands.
    disposer.connect(pointerSlideRight, [this, back](float distance) {
        // The visible arrow doubles as the limit: at the first page it is hidden, so a swipe
        // cannot ask for index -1. With a panel 1000 wide, a swipe must be longer than 50.
        if (distance > 0.05f * naturalWidth() && _backBtn->visible()) back();
    });
    disposer.connect(pointerSlideLeft, [this, next](float distance) {
        if (distance > 0.05f * naturalWidth() && _nextBtn->visible()) next();
    });

    auto& close = addImage(self, "wiki_close", mainPicture("close_button"), 0.83f * w, 0.025f * h);
    disposer.connect(close.pointerDown, [this](const engine::PointerEvent&) {
        playSound("button_click");
        if (popup) popup->close();
    });

    auto more = GameContext::getLinkBtn("wiki");
    if (more && more->sprite()) {
        more->setName("wiki_more_games");
        more->sprite()->setXY(0.48f * w, 0.87f * h);
        self.addChild(std::move(more));
    }

    disposer.connect(popup->opening, [this](Popup*) { onOpening(); });

    // The first page is the highest creature reached, or 0 without an entry. Later openings keep
    // the page last looked at.
    _currentCreatureIndex = ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
    showCreature(_currentCreatureIndex);
}

// The first child of the holder, or null when it has none. During a slide the holder has two pages
// or more.
engine::Entity* Wiki::currentPage() const {
    engine::Entity* holder = _dataSprite ? _dataSprite->owner() : nullptr;
    return holder && holder->childCount() > 0 ? holder->childAt(0) : nullptr;
}

// Depends on the tab now set, so switchTab() must run before it. An empty list gives 0 rather than
// -1, which keeps the range passed to std::clamp valid.
int Wiki::lastIndex() const {
    const int count = _isVedoroTab ? creatureCount() : static_cast<int>(SuperCreature::creatures().size());
    return std::max(0, count - 1);
}

// The arrows' middle, so that pictures of any height line up with them.
float Wiki::pictureMiddleY() const { return _backBtn->y.get() + _backBtn->naturalHeight() / 2; }

void Wiki::disposePages() {
    if (engine::Entity* holder = _dataSprite ? _dataSprite->owner() : nullptr) holder->disposeChildren();
}

// On the tab already shown nothing is touched, so the old page stays and can slide out. On a real
// change the pages go at once, and showPage finds no previous one to move.
void Wiki::switchTab(bool vedoro) {
    if (_isVedoroTab == vedoro) return;
    _isVedoroTab = vedoro;
    pediaTabs->setTexture(mainPicture(vedoro ? "pedia_tab_vedoro" : "pedia_tab_super"));
    pediaLines->setTexture(mainPicture(vedoro ? "pedia_lines_vedoro" : "pedia_lines_super"));
    if (vedoro) {
        pediaLines->setXY(px(73), px(972));
    } else {
        pediaLines->setXY(px(75), px(933));
    }
    disposePages();
}

void Wiki::showCreature(int level) {
    switchTab(true);
    const int last = lastIndex();
    if (level < 0 || level > last) {
        core::Log::error("Wiki: no creature level " + std::to_string(level) + "; the nearest page shows");
        // With 40 creatures the last index is 39, so a level of 45 shows page 39 and -1 shows page
        // 0.
        level = std::clamp(level, 0, last);
    }
    // The old index is kept aside before it is overwritten: showPage compares the two to find the
    // direction.
    const int current = _currentCreatureIndex;
    _currentCreatureIndex = level;
    showPage(makeCreaturePage(level), level, current);
}

void Wiki::showSuperCreature(int index) {
    switchTab(false);
    const int last = lastIndex();
    // With no super creatures last is 0, so index 0 passes this check; makeSuperCreaturePage then
    // draws an unknown page.
    if (index < 0 || index > last) {
        core::Log::error("Wiki: no super creature at " + std::to_string(index) + "; the nearest page shows");
        index = std::clamp(index, 0, last);
    }
    const int current = _currentSuperCreatureIndex;
    _currentSuperCreatureIndex = index;
    showPage(makeSuperCreaturePage(index), index, current);
}

// Takes the new page over and needs a sprite on it, since the sprite is what slides.
void Wiki::showPage(engine::EntityPtr page, int newIndex, int currentIndex) {
    engine::Entity& holder = *_dataSprite->owner();
    const float w = naturalWidth();
    // Going from 3 to 4 on a panel 1000 wide, the new page starts at 1000 and moves by -1000 to 0
    // while the old one moves to -1000. Going back mirrors this. For equal indexes the offset is 0
    // and the page simply appears in place.
    const float offset = newIndex > currentIndex ? w : newIndex < currentIndex ? -w : 0.0f;
    // Looked up before the new page joins the holder, as currentPage() goes by the position among
    // the children.
    engine::Entity* previous = currentPage();
    engine::Sprite& sprite = *page->sprite();
    sprite.setXY(offset, 0);
    holder.addChild(std::move(page), false);
    sprite.x.animateBy(-offset, SLIDE_SECONDS, &engine::Easing::backInOut);
    if (previous) {
        previous->sprite()->x.animateTo(-offset, SLIDE_SECONDS, &engine::Easing::backInOut);
        const core::Handle<engine::Entity> handle = previous->handle();
        // Bound to the page: one disposed meanwhile (a tab switch, an opening) is left alone.
        engine::Engine::current().timers().delayedCall(core::Milliseconds(300), handle, [handle] {
            if (auto* e = handle.get()) e->dispose();
        });
    }
    updateArrows();
    // Pages made while the panel is not visible are not reported.
    if (visible())
        GameContext::services.report("wiki_page_show",
                                     Json{{"tab", _isVedoroTab ? "vedoro" : "superpobbos"}});
}

// Reads the tab and index just set, so it must run after both. With a single page both arrows stay
// hidden.
void Wiki::updateArrows() {
    const int index = _isVedoroTab ? _currentCreatureIndex : _currentSuperCreatureIndex;
    _backBtn->setVisible(index > 0);
    _nextBtn->setVisible(index < lastIndex());
}

// The old page goes first, so the new one is built from the present game state and has nothing to
// push aside. The index is unchanged, so it appears without a slide.
void Wiki::onOpening() {
    disposePages();
    if (_isVedoroTab) {
        showCreature(_currentCreatureIndex);
    } else {
        showSuperCreature(_currentSuperCreatureIndex);
    }
}

engine::EntityPtr Wiki::makeCreaturePage(int level) const {
    const float w = naturalWidth();
    const float h = naturalHeight();
    const Json& entry = ConfigValue::at(GameContext::gCreaturesConfig(), level);
    // With 7 as the highest level reached, page 7 is shown in full and page 8 with question marks.
    const bool reached = level <= ConfigValue::integer(GameContext::gameState, "maxCreatureLevelReached", 0);
    auto page = engine::Entity::create("wiki_page_vedoro_" + std::to_string(level));
    // An empty sprite that gives showPage something to move; the contents follow it as children.
    page->emplace<engine::Sprite>();

    engine::TexturePtr picture;
    if (reached) {
        // Six levels to a world: level 13 gives 13 / 6 = 2, the third pack. A pack that is not
        // loaded is only noted, while a loaded pack without the picture is an error; either way
        // the page is still made.
        const auto world = static_cast<std::size_t>(level / 6);
        const auto& atlases = GameContext::worlds;
        if (world < atlases.size() && atlases[world]) {
            picture = atlases[world]->getTexture(textOf(entry, "image"), false);
            if (!picture)
                core::Log::error("Wiki: world pack " + std::to_string(world) + " has no picture \"" +
                                 textOf(entry, "image") + "\"");
        } else {
            core::Log::info("Wiki: the pack of world " + std::to_string(world) +
                            " is not loaded; the page goes without its picture");
        }
    } else {
        picture = mainPicture("Pobbopedia_unknown");
    }
    if (picture) {
        auto& image = addImage(*page, "wiki_picture", picture, 0.5f * w, pictureMiddleY());
        image.centerAnchor();
    }

    auto& name = addText(*page, "wiki_name", GameContext::newFontRobotoBoldPediaTitle,
                         reached ? textOf(entry, "display_name") : "???");
    // Set after the text, whose width it halves: the name is centred sideways but hangs from its
    // top edge.
    name.setAnchor(name.naturalWidth() / 2, 0);
    name.setXY(0.5f * w, 0.58f * h);

    const std::string income =
        reached ? Helpers::formatNumber(ConfigValue::number(entry, "base_income_passive", 0)) : "???";
    const auto n = static_cast<float>(income.size());
    const auto lineHeight = static_cast<float>(requireFont(GameContext::fontRobotoBold)->lineHeight());
    auto& incomeText =
        addText(*page, "wiki_income", GameContext::newFontRobotoBoldPediaInfo, income + " / sec");
    incomeText.setAnchor(incomeText.naturalWidth() / 2, 0);
    incomeText.setXY(0.49f * w + n * lineHeight / 14, 0.63f * h);
    // On the income's line, just before it: between the panel's divider lines, clear of the name.
    auto& coin = addImage(*page, "wiki_coin", mainPicture("coin"), 0, 0);
    coin.setScale(0.8f);
    // Works back from the label's left edge, which is x minus half its width because of the anchor
    // above. For a label 200 wide at 500 and a coin 100 wide, that is 400 - 80 = 320, less the
    // gap.
    coin.setXY(incomeText.x.get() - incomeText.naturalWidth() / 2 - 0.8f * coin.naturalWidth() - px(12),
               incomeText.y.get() + incomeText.naturalHeight() / 2 - 0.8f * coin.naturalHeight() / 2);

    addFact(*page, GameContext::newFontRobotoBoldPediaInfo,
            reached ? textOf(entry, "wiki_fact") : UNKNOWN_FACT, 0.7f * w, 0.5f * w, 0.74f * h);
    return page;
}

engine::EntityPtr Wiki::makeSuperCreaturePage(int index) const {
    const float w = naturalWidth();
    const float h = naturalHeight();
    auto page = engine::Entity::create("wiki_page_super_" + std::to_string(index));
    page->emplace<engine::Sprite>();
    const auto& all = SuperCreature::creatures();
    // The index is checked here again because an empty list still lets 0 through.
    const SuperCreature* creature = index >= 0 && static_cast<std::size_t>(index) < all.size()
                                        ? all[static_cast<std::size_t>(index)].get()
                                        : nullptr;
    // True only with a creature at hand, so the revealed branches below use the pointer without
    // testing it again.
    const bool revealed = creature && creature->isRevealed.get();

    const engine::TexturePtr picture = revealed ? GameContext::atlas->getTexture(creature->image(), false)
                                                : mainPicture("Pobbopedia_unknown_super");
    if (picture) {
        auto& image = addImage(*page, "wiki_picture", picture, 0.5f * w, pictureMiddleY());
        image.centerAnchor();
        image.setPointerEnabled(false);
    }
    const engine::TexturePtr icon =
        revealed ? GameContext::atlas->getTexture(creature->indicator_image() + "_on", false)
                 : mainPicture("Spobbo_indicator_icon_unknown");
    if (icon) {
        auto& image = addImage(*page, "wiki_indicator", icon, 0.8f * w, 0.598f * h);
        image.centerAnchor();
        image.setScale(0.7f);
    }
    struct Line {
        const char* name;
        std::string text;
        float x, y;
    };
    // Positions are shares of the panel's width and height. The level is shown counting from one:
    // levelIndex 0 reads "Level: 1".
    const Line lines[] = {
        {"wiki_super_name", "Name: " + (revealed ? creature->name() : "???"), 0.122f, 0.558f},
        {"wiki_super_level", "Level: " + (revealed ? std::to_string(creature->levelIndex.get() + 1) : "???"),
         0.122f, 0.596f},
        {"wiki_super_charge", "Charge: " + (revealed ? chargeTimeText(creature->cooldown()) : "????"), 0.122f,
         0.65f},
        {"wiki_super_active", "Active: " + (revealed ? activeTimeText(creature->duration()) : "????"), 0.522f,
         0.65f},
    };
    for (const auto& line : lines) {
        auto& label = addText(*page, line.name, GameContext::fontRobotoBold, line.text);
        label.setXY(line.x * w, line.y * h);
    }
    addFact(*page, GameContext::fontRobotoBold, revealed ? creature->wikiFact() : UNKNOWN_FACT, 0.7f * w,
            0.5f * w, 0.74f * h);
    return page;
}

}  // namespace plimora
