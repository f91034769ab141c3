// The super-creature store on the booted play scene, opened from the top bar and driven by taps and
// drags: its cards in every state, buying and upgrading with the stored stars, the not-enough-stars
// popup, a second press while a purchase's section still slides, and the scrolled list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/TextSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"
#include "game/superCreatureStore/StarsBar.h"
#include "game/superCreatureStore/SuperCreatureStore.h"
#include "game/superCreatureStore/SuperCreatureStoreItem.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

using Json = platform::Json;

// Tests bring the super creatures into the wanted state through the model and open the store
// afterwards, because a card is laid out from the state it finds when built. Card i belongs to
// creature(i).
class SuperCreatureStoreTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        // Keeps only names that begin with the prefix, as rfind with position 0 matches nowhere
        // else. Events of the rest of the scene cannot disturb the counts.
        GameContext::services.reportEvent = [this](const std::string& name, const Json& params) {
            if (name.rfind("super_pobbo_", 0) == 0) events.push_back(name + ":" + params.dump());
        };
        // Both values have to be in the document before the scene starts. With the last coins
        // dated at the game's own clock, no time lies between them and the start.
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        boot_->startPlayScene();
        game().frames(2);
        game().setDesignMapping(1);
        // The tests index cards 0 to 4 directly, so another number of super creatures stops them
        // here.
        ASSERT_EQ(SuperCreature::creatures().size(), 5u);
    }
    static SuperCreature& creature(std::size_t i) { return *SuperCreature::creatures().at(i); }
    static void setStars(double stars) { Resources::stars.set(stars); }

    // Events count from here: what the test set up beforehand is not the store's doing.
    SuperCreatureStore& openStore() {
        events.clear();
        tapSprite(*game().require("super_creature_store_button").sprite());
        pass(0.5);
        // The returned reference belongs to the open popup and must not be used once the popup
        // stack has been cleared.
        auto* store = dynamic_cast<SuperCreatureStore*>(game().require("superCreatureStore").sprite());
        EXPECT_NE(store, nullptr);
        return *store;
    }
    void tapSprite(const engine::Sprite& sprite) {
        // The middle is taken in the sprite's own coordinates and then mapped to the view, so the
        // tap follows a sprite that has been moved or scrolled.
        game().tap(sprite.localToView({sprite.naturalWidth() / 2, sprite.naturalHeight() / 2}));
    }
    // Long frames: the slides and fades end without drawing every sixtieth of a second.
    void pass(float seconds) { game().frames(static_cast<int>(std::ceil(seconds / 0.1f)), 0.1f); }
    // One button serves both purposes: it buys a revealed creature and upgrades a bought one.
    void press(SuperCreatureStoreItem& card) { tapSprite(*card.upgradeButton); }

    // Ids run from the lowest popup to the topmost.
    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    [[nodiscard]] double storedStars() const {
        // A missing field reads as -1, which cannot be mistaken for a balance of 0.
        return ConfigValue::number(boot_->storedDocument(), "stars", -1);
    }
    // Gives a null value when no record has the id, so a comparison with it fails plainly. The
    // document is held in a local because the loop walks through it.
    [[nodiscard]] Json storedRecord(const std::string& id) const {
        const Json stored = boot_->storedDocument();
        for (const Json& r : ConfigValue::member(stored, "superCreatures"))
            if (ConfigValue::member(r, "id") == id) return r;
        return Json();
    }
    // Level indexes start at 0: entry 0 holds the price of buying, entry n the price of the
    // upgrade that leads to index n.
    static int levelPrice(const SuperCreature& c, int level) {
        return ConfigValue::integer(ConfigValue::at(ConfigValue::member(c.config(), "levels"), level),
                                    "price", -1);
    }
    static int levelCount(const SuperCreature& c) {
        return static_cast<int>(ConfigValue::member(c.config(), "levels").size());
    }
    static float px(double design) { return static_cast<float>(design * Consts::SIZE_MULTIPLIER); }
    static void shot(const char* file, support::HeadlessGame& g) {
        // Pictures are written only when the environment names a directory; an ordinary run leaves
        // no files behind.
        if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
            g.screenshot(std::filesystem::path(dir) / file);
    }

    // Entries have the form name:params in the order reported, and openStore empties the list.
    std::vector<std::string> events;
};

TEST_F(SuperCreatureStoreTest, EachCardShowsItsSuperCreatureAsItStands) {
    // Card 0 stays unrevealed, the others are put into one state each. Setting levelIndex directly
    // costs no stars and reports no purchase.
    creature(1).reveal();
    creature(2).reveal();
    creature(2).buy();
    creature(2).levelIndex.set(1);
    creature(3).reveal();
    creature(3).buy();
    creature(3).levelIndex.set(levelCount(creature(3)) - 1);
    creature(4).reveal();
    creature(4).buy();
    creature(4).levelIndex.set(2);

    SuperCreatureStore& store = openStore();
    ASSERT_EQ(store.items.size(), 5u);
    EXPECT_EQ(openIds(), std::vector<std::string>{"superCreatureStore"});

    struct Case {
        const char* what;
        std::string price;
        std::string title;
        bool buttonUsable;
        bool starsShown;
        int lit;
        bool sectionOpen;
    };
    const SuperCreature& c0 = creature(0);
    // A bought card shows the price of the next level: at index 1 that is entry 2. It lights one
    // star more than its index, so index 1 gives 2 and index 2 gives 3, while the last level shows
    // a dash.
    const Case cases[] = {
        {"not revealed", "?", ConfigValue::member(c0.config(), "unlock_title").get<std::string>(), false,
         false, 0, false},
        {"revealed, not bought", std::to_string(levelPrice(creature(1), 0)), creature(1).name(), true, true,
         0, false},
        {"bought at level 1", std::to_string(levelPrice(creature(2), 2)), creature(2).name(), true, true, 2,
         true},
        {"bought at the last level: all four lit", "-", creature(3).name(), false, true, 4, false},
        {"bought at level 2", std::to_string(levelPrice(creature(4), 3)), creature(4).name(), true, true, 3,
         true},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const SuperCreatureStoreItem& card = *store.items[i];
        // Compares addresses: the card must refer to the shared creature itself, since a copy
        // would miss later changes.
        EXPECT_EQ(&card.superCreature, &creature(i));
        EXPECT_EQ(card.priceStarsText->text(), c.price);
        EXPECT_EQ(card.title->text(), c.title);
        EXPECT_EQ(card.upgradeButton->pointerEnabled(), c.buttonUsable);
        // An unusable button stays in place, fully transparent and deaf to taps, so it can still
        // be examined.
        EXPECT_FLOAT_EQ(card.upgradeButton->alpha.get(), c.buttonUsable ? 1.f : 0.f);
        EXPECT_EQ(card.levelBar->visible(), c.starsShown);
        EXPECT_EQ(card.levelBar->litCount(), c.lit);
        EXPECT_EQ(card.upgradeSection != nullptr, c.sectionOpen);
        if (c.sectionOpen) {
            // anchorY measures how far the section is pushed in: 0 is fully open, the section's
            // whole height is closed.
            EXPECT_FLOAT_EQ(card.upgradeSection->anchorY.get(), 0) << "open at once, without a slide";
            EXPECT_EQ(card.nextdescription->text(),
                      ConfigValue::member(creature(i).nextLevel(), "upgrade_description").get<std::string>());
            EXPECT_EQ(card.upgradeButton->owner()->parent(), card.upgradeSection->owner())
                << "the button rides in the section";
        }
    }
    EXPECT_EQ(store.items[0]->description->text(),
              ConfigValue::member(c0.config(), "unlock_description").get<std::string>());

    // Open sections at build are part of the layout, not an expansion: nothing slides, the gaps hold.
    EXPECT_FLOAT_EQ(store.items[0]->y.get(), SuperCreatureStore::TOP_PADDING);
    // Each card starts where the one above ends, plus the fixed spacing. The height above already
    // includes an open section.
    for (std::size_t i = 1; i < 5; ++i) {
        const SuperCreatureStoreItem& above = *store.items[i - 1];
        EXPECT_FALSE(store.items[i]->y.isAnimating());
        EXPECT_FLOAT_EQ(store.items[i]->y.get(),
                        above.y.get() + above.naturalHeight() + SuperCreatureStore::ITEM_SPACING);
    }
    const SuperCreatureStoreItem& last = *store.items.back();
    // The greatest scroll is the whole length of the list, bottom padding included, less the part
    // the window shows at once.
    EXPECT_FLOAT_EQ(store.scrollMaxY, SuperCreatureStore::BOTTOM_PADDING + last.y.get() +
                                          last.naturalHeight() - store.windowHeight());
    shot("super_creature_store.png", game());
}

TEST_F(SuperCreatureStoreTest, BuyingWithExactlyThePriceThenUpgradingToTheLastLevel) {
    SuperCreature& omegasus = creature(0);
    omegasus.reveal();
    const int buyPrice = levelPrice(omegasus, 0);
    // Exactly the price, so the purchase has to accept an equal balance and leave 0.
    setStars(buyPrice);
    SuperCreatureStore& store = openStore();
    SuperCreatureStoreItem& card = *store.items[0];
    // The positions are noted before the press, because buying moves the cards below and lengthens
    // the list. They serve again at the end, when everything must be back in place.
    const float nextCardY = store.items[1]->y.get();
    const float maxBefore = store.scrollMaxY;
    const float barY = card.levelBar->y.get();

    press(card);
    EXPECT_TRUE(omegasus.isBought.get());
    // Buying leaves the index at 0; only an upgrade raises it.
    EXPECT_EQ(omegasus.levelIndex.get(), 0);
    EXPECT_DOUBLE_EQ(Resources::stars.get(), 0);
    // The charge and the creature are on disk together, before anything else happens.
    EXPECT_DOUBLE_EQ(storedStars(), 0);
    EXPECT_EQ(ConfigValue::member(storedRecord(omegasus.id), "is_bought"), Json(true));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("super_pobbo_bought:", 0), 0u) << events[0];

    ASSERT_NE(card.upgradeSection, nullptr);
    const float section = card.upgradeSection->naturalHeight();
    // The bar jumps down at once, before any time has passed; only the section and the cards below
    // slide.
    EXPECT_FLOAT_EQ(card.levelBar->y.get(), barY + px(50));
    EXPECT_EQ(card.levelBar->litCount(), 1);
    EXPECT_EQ(card.priceStarsText->text(), std::to_string(levelPrice(omegasus, 1)));
    EXPECT_EQ(card.nextdescription->text(),
              ConfigValue::member(omegasus.nextLevel(), "upgrade_description").get<std::string>());
    pass(0.7);
    EXPECT_FLOAT_EQ(card.upgradeSection->anchorY.get(), 0);
    // The cards below move by the section's height rounded down to a whole number: a height of
    // 100.5 would move them by 100. The list grows by the same amount, so its end stays reachable.
    EXPECT_FLOAT_EQ(store.items[1]->y.get(), nextCardY + std::floor(section));
    EXPECT_FLOAT_EQ(store.scrollMaxY, maxBefore + std::floor(section));
    shot("super_creature_store_bought.png", game());

    // Every upgrade costs the next level's price until the last level closes the section again.
    const int last = levelCount(omegasus) - 1;
    for (int level = 1; level <= last; ++level) {
        SCOPED_TRACE(level);
        const int price = levelPrice(omegasus, level);
        // Three stars above the price, so the rest is 3 at every level whatever that level costs.
        setStars(price + 3);
        press(card);
        EXPECT_EQ(omegasus.levelIndex.get(), level);
        EXPECT_DOUBLE_EQ(storedStars(), 3);
        EXPECT_EQ(ConfigValue::integer(storedRecord(omegasus.id), "level", -1), level);
        // One star more than the index, held at maxStars for creatures with more levels than the
        // bar has stars.
        EXPECT_EQ(card.levelBar->litCount(), std::min(level + 1, StarsBar::maxStars));
        EXPECT_EQ(card.title->text(), omegasus.name());
        pass(0.7);
    }
    EXPECT_EQ(card.priceStarsText->text(), "-");
    EXPECT_FLOAT_EQ(card.upgradeButton->alpha.get(), 0);
    EXPECT_FALSE(card.upgradeButton->pointerEnabled());
    // The section is not taken away at the last level. It stays on the card, pushed in by its full
    // height, which here is the height before rounding.
    EXPECT_FLOAT_EQ(card.upgradeSection->anchorY.get(), section);
    EXPECT_FLOAT_EQ(store.items[1]->y.get(), nextCardY);
    EXPECT_FLOAT_EQ(store.scrollMaxY, maxBefore);
    // One event for the purchase and one for each upgrade: a last index of 4 would make five.
    EXPECT_EQ(events.size(), static_cast<std::size_t>(1 + last));
    EXPECT_EQ(events.back().rfind("super_pobbo_level_up:", 0), 0u) << events.back();
}

TEST_F(SuperCreatureStoreTest, WithoutEnoughStoredStarsTheNotEnoughStarsPopupOpensAndNothingChanges) {
    creature(0).reveal();
    creature(1).reveal();
    creature(1).buy();
    // Puts the prepared creatures on disk first. The cast drops the result of save() on purpose.
    static_cast<void>(GameContext::save());
    struct Case {
        const char* what;
        std::size_t card;
        int price;
    };
    // Creature 0 is still to be bought, so its price is entry 0; creature 1 is bought at index 0,
    // so its next price is entry 1.
    const Case cases[] = {
        {"buying", 0, levelPrice(creature(0), 0)},
        {"upgrading", 1, levelPrice(creature(1), 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One star short is the nearest refusal, the counterpart of paying with exactly the price.
        setStars(c.price - 1);
        // Saved before the snapshot, so the document on disk already holds this balance and any
        // later difference comes from the press.
        static_cast<void>(GameContext::save());
        const Json before = boot_->storedDocument();
        SuperCreatureStore& store = openStore();
        SuperCreature& sc = *SuperCreature::creatures().at(c.card);
        const bool wasBought = sc.isBought.get();
        press(*store.items[c.card]);
        pass(0.5);
        EXPECT_EQ(openIds(), (std::vector<std::string>{"superCreatureStore", "no-money"}));
        EXPECT_DOUBLE_EQ(Resources::stars.get(), c.price - 1);
        EXPECT_EQ(sc.isBought.get(), wasBought);
        EXPECT_EQ(sc.levelIndex.get(), 0);
        // Comparing the whole document also catches a change in a field the test does not name.
        EXPECT_EQ(boot_->storedDocument(), before);
        EXPECT_TRUE(events.empty());
        // Both popups have to go, or they would cover the button that opens the store in the next
        // round.
        PopupManager::instance()->clear(true);
        game().frames(2);
    }
}

TEST_F(SuperCreatureStoreTest, ASecondPressWhileTheSectionSlidesOpenBuysNothingMore) {
    SuperCreature& sc = creature(0);
    sc.reveal();
    // Enough for the purchase and the first upgrade, so an unwanted second sale would show in the
    // balance and not be stopped by lack of stars.
    setStars(1000);
    SuperCreatureStore& store = openStore();
    SuperCreatureStoreItem& card = *store.items[0];
    press(card);
    press(card);
    // Two presses have come without any time between them; the third falls 0.3 s into the slide.
    // After another 0.4 s the section stands, and the same press now upgrades.
    pass(0.3);
    press(card);
    EXPECT_EQ(sc.levelIndex.get(), 0);
    EXPECT_DOUBLE_EQ(storedStars(), 1000 - levelPrice(sc, 0));

    pass(0.4);
    press(card);
    EXPECT_EQ(sc.levelIndex.get(), 1) << "once the section stands, the button upgrades";
    EXPECT_DOUBLE_EQ(storedStars(), 1000 - levelPrice(sc, 0) - levelPrice(sc, 1));
}

TEST_F(SuperCreatureStoreTest, APressTheCardCannotSellTakesNoStars) {
    // The button is hidden on these cards; the purchase must still refuse by itself.
    creature(1).reveal();
    creature(1).buy();
    creature(1).levelIndex.set(levelCount(creature(1)) - 1);
    setStars(10000);
    static_cast<void>(GameContext::save());
    SuperCreatureStore& store = openStore();
    for (std::size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        // The handler is called directly, as a tap cannot reach a disabled button. With 10000
        // stars in hand a refusal cannot come from the balance, so no money popup may open either.
        store.items[i]->upgradePressed(store.items[i]->upgradeButton->owner());
    }
    EXPECT_FALSE(creature(0).isBought.get());
    EXPECT_EQ(creature(1).levelIndex.get(), levelCount(creature(1)) - 1);
    EXPECT_DOUBLE_EQ(storedStars(), 10000);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(openIds(), std::vector<std::string>{"superCreatureStore"});
}

TEST_F(SuperCreatureStoreTest, TheListScrollsToACardAndStopsAtBothEndsOfADrag) {
    for (std::size_t i = 0; i < 5; ++i) creature(i).reveal();
    // An opener scrolls from the opening signal, as the super-creature bar does.
    auto entity = SuperCreatureStore::makePopup();
    // The raw pointers are taken before the entity is moved into the manager. From then on they
    // are good only as long as the popup is open.
    auto* store = dynamic_cast<SuperCreatureStore*>(entity->sprite());
    Popup* popup = entity->get<Popup>();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(popup, nullptr);
    const std::string lastId = creature(4).id;
    // Connected before show(), or the opening signal could pass unheard. The id is captured as a
    // copy because the handler runs later.
    popup->opening.connect([store, lastId](Popup*) { store->scrollToItem(lastId); });
    PopupManager::instance()->show(std::move(entity));
    pass(0.5);
    ASSERT_GT(store->scrollMaxY, 0);
    // The last card may lie further down than the list can scroll, in which case the list stops at
    // its end.
    EXPECT_FLOAT_EQ(store->scrollPosition(), std::min(store->items[4]->y.get(), store->scrollMaxY));

    struct Case {
        const char* id;
        float expected;
    };
    // A card is brought to 125 design units below the window's top, held between 0 and the
    // greatest scroll. The unknown id expects the position of the case before it, so the order of
    // the cases matters.
    const Case cases[] = {
        {creature(0).id.c_str(), 0},
        {creature(2).id.c_str(), std::clamp(store->items[2]->y.get() - px(125), 0.f, store->scrollMaxY)},
        {"no_such_creature", std::clamp(store->items[2]->y.get() - px(125), 0.f, store->scrollMaxY)},
    };
    for (const Case& c : cases) {
        store->scrollToItem(c.id);
        EXPECT_FLOAT_EQ(store->scrollPosition(), c.expected) << c.id;
    }

    const engine::Sprite& window = *store->displaySprite;
    const engine::Vec2 middle = window.localToView({px(480), store->windowHeight() / 2});
    // Forty window heights, so that the drag runs far past the end in either direction and the
    // limit has to stop it.
    const float far = store->windowHeight() * 40;
    // Pulling the content down leads to the start of the list, and the scroll mark stands level
    // with the window's top. Pulling up leads to the end, where the mark's lower edge meets the
    // window's.
    game().drag(middle, {middle.x, middle.y + far});
    EXPECT_FLOAT_EQ(store->scrollPosition(), 0);
    EXPECT_FLOAT_EQ(store->scrollImage->y.get(), window.y.get());
    game().drag(middle, {middle.x, middle.y - far});
    EXPECT_FLOAT_EQ(store->scrollPosition(), store->scrollMaxY);
    EXPECT_FLOAT_EQ(store->scrollImage->y.get(),
                    window.y.get() + store->windowHeight() - store->scrollImage->naturalHeight());
    // A move after the release scrolls nothing.
    game().moveTo({middle.x, middle.y + far});
    EXPECT_FLOAT_EQ(store->scrollPosition(), store->scrollMaxY);

    // Cards far above the window are not drawn; the one at the bottom is.
    game().frames(1);
    EXPECT_FALSE(store->items[0]->visible());
    EXPECT_TRUE(store->items[4]->visible());
}

}  // namespace
}  // namespace plimora
