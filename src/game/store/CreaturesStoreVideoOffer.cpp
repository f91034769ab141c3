// The creature store's rewarded-video item (a free creature for a watched video, a few times a day) and
// the first-buy tutorial's pointing hand.
#include "game/store/CreaturesStoreVideoOffer.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "additions/Helpers.h"
#include "additions/PngSequenceImageSprite.h"
#include "common/Button.h"
#include "common/Popup.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/Creature.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/IncentivizedAd.h"
#include "game/PopUpComposer.h"
#include "game/StoreHooks.h"
#include "game/TopBar.h"
#include "game/store/CreaturesStore.h"
#include "game/store/CreaturesStoreItem.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

// The same place name goes to the ad's creation, the availability test and the refusal report, so
// all three speak of one placement.
const std::string kPlace = "store";

// Wall-clock time, because the moment of the last reward is kept in the game state and compared
// again in later runs.
double wallNow() { return engine::Engine::current().wallClock().seconds(); }

// A stored count or time; 0 when missing.
double stored(const char* key) {
    return ConfigValue::storedNumber(GameContext::gameState, key, "CreaturesStore").value_or(0);
}

bool storedFlag(const char* key) {
    return ConfigValue::isTrue(ConfigValue::member(GameContext::gameState, key));
}

// The first-buy tutorial's hand and its listeners; the tutorial runs at most once per process.
struct Tutorial {
    // A handle and not a pointer: the hand is a child of whichever entity it was last moved to and
    // can vanish along with it.
    core::Handle<engine::Entity> hand;
    core::ScopedConnection storeButtonPress;
    core::ScopedConnection coinPress;
    core::ScopedConnection starPress;
    core::ScopedConnection storeClosed;
    core::ScopedConnection worldChanged;
};
Tutorial tutorial;

engine::Sprite* handSprite() {
    engine::Entity* hand = tutorial.hand.get();
    return hand ? hand->sprite() : nullptr;
}

// Moves the hand onto another entity at (x, y) of it; the hand keeps playing.
void moveHand(engine::Entity& onto, float x, float y) {
    engine::Entity* hand = tutorial.hand.get();
    if (!hand) return;
    // removeChild hands the ownership back, and the entity is then moved into its new parent. A
    // hand without a parent yields nothing to move and stays as it is.
    engine::EntityPtr taken = hand->parent() ? hand->parent()->removeChild(*hand) : nullptr;
    if (!taken) return;
    engine::Entity& placed = onto.addChild(std::move(taken));
    placed.sprite()->setXY(x, y);
}

// Can run more than once, from the popup's closing and from a world change: a missing hand is
// skipped and the flag is simply set to true again.
void endTutorial() {
    if (engine::Entity* hand = tutorial.hand.get()) hand->dispose();
    if (GameContext::gameState.is_object()) GameContext::gameState["isFirstBuyTutorialDone"] = true;
}

}  // namespace

void CreaturesStoreVideoOffer::reset() {
    // Assigning an empty Tutorial replaces the hand's handle and the five connections in one step.
    tutorial = {};
    CreaturesStore::_isShowingTutorial = false;
}

void CreaturesStoreVideoOffer::installInto(StoreHooks& storeBoundary) {
    // Both hooks look the store up when they are called, so they can be installed before it
    // exists; until then the first answers false and the second does nothing.
    storeBoundary.isShowStoreTutorial = [] {
        const CreaturesStore* store = GameScene::creaturesStore();
        return store && store->isShowTutorial();
    };
    storeBoundary.showStoreTutorial = [] {
        if (CreaturesStore* store = GameScene::creaturesStore()) store->showTutorial();
    };
}

// ---- the offer

void CreaturesStore::makeIncentivizedAd() {
    // The ad's three callbacks hold this handle instead of the store itself, and each one checks
    // it, since an ad may report back after the store has gone.
    const core::Handle<CreaturesStore> self(this);
    incentivizedAd = IncentivizedAd::create(
        kPlace, "claim",
        [self](bool success, const Json& extraData) {
            if (CreaturesStore* store = self.get()) store->onAdDone(success, extraData);
        },
        [self] {
            if (CreaturesStore* store = self.get()) {
                store->isAdAvailable = false;
                store->setAdItem();
            }
        },
        Json::object(), Json::object(),
        [self] {
            // Rebuilds the claim picture from the level kept in the ad's extra data, not from
            // adItem, so it works when no row carries the offer. A missing level is drawn as level
            // 0.
            CreaturesStore* store = self.get();
            if (!store || !store->incentivizedAd) return;
            const std::optional<int> level = ConfigValue::toInt(
                ConfigValue::member(store->incentivizedAd->extraData, "currentAdItemLevel"));
            store->makeIncentivizedBG(level.value_or(0));
        });
}

void CreaturesStore::onAdDone(bool success, const Json& extraData) {
    if (!success) {
        // Not watched to the end: offered again at once when a video is still there.
        setAdItem(true, true);
        return;
    }
    Json& doc = GameContext::gameState;
    // This flag also ends the tooltip for good: addTooltip shows it only while the member is
    // missing.
    doc["isRewardedAdItemWasEverGiven"] = true;
    // Count and time are written before the creature is delivered, so a claim that names no level
    // still uses up one of the day's videos.
    doc["rewardedAdItemsGivenToday"] = static_cast<int>(stored("rewardedAdItemsGivenToday")) + 1;
    doc["lastRewardedAdItemGivenAt"] = wallNow();
    isAdAvailable = false;
    setAdItem();
    std::optional<int> level = ConfigValue::toInt(ConfigValue::member(extraData, "currentAdItemLevel"));
    if (!level) {
        core::Log::error("CreaturesStore: the rewarded video's claim names no level (" +
                         ConfigValue::describe(extraData) + "); no creature is added");
        return;
    }
    // The claim may come from an earlier run whose store listed other levels: the creature is added by
    // its level, listed or not. A level outside the configured creatures is damage; the nearest one comes.
    const Json& creatures = GameContext::gCreaturesConfig();
    // With 30 configured creatures the valid levels are 0 to 29: a claim for 34 becomes 29 and one
    // for -2 becomes 0. When the configuration is not an array, levels is 0 and the level passes
    // unchanged, as clamp needs an upper bound that is not below the lower one.
    const int levels = creatures.is_array() ? static_cast<int>(creatures.size()) : 0;
    if (levels > 0 && (*level < 0 || *level >= levels)) {
        const int nearest = std::clamp(*level, 0, levels - 1);
        core::Log::error("CreaturesStore: the rewarded video's claim names the level " +
                         std::to_string(*level) + ", which no creature has; a creature of level " +
                         std::to_string(nearest) + " is added");
        level = nearest;
    }
    // Free: no room test, no charge, no purchase count. Saved at once: the claim is gone from the document.
    if (!CreaturesStoreItem::addCreatureToGame(*level)) {
        core::Log::error("CreaturesStore: the claimed creature of level " + std::to_string(*level) +
                         " could not be added");
        return;
    }
    if (!GameContext::save())
        core::Log::warning("CreaturesStore: the claimed creature is added but not saved yet");
}

// Works in two stages. With reset, the conditions for a video are tested anew and the answer is
// kept in isAdAvailable; after that, the rows are brought into line with it. An offer that already
// stands keeps its row, and is presented again only with force.
void CreaturesStore::setAdItem(bool reset, bool force) {
    if (reset) {
        isAdAvailable = false;
        try {
            Json& doc = GameContext::gameState;
            const std::string today = Helpers::getCurrentDateString();
            const Json& date = ConfigValue::member(doc, "rewardedAdItemsDate");
            // The first test on a new date, or with no stored date, clears the count and the time
            // together, so neither yesterday's quota nor its waiting time holds back today's first
            // video.
            if (!date.is_string() || date.get<std::string>() != today) {
                doc["rewardedAdItemsDate"] = today;
                doc["rewardedAdItemsGivenToday"] = 0;
                doc["lastRewardedAdItemGivenAt"] = 0;
            }
            // The first condition that fails gives the reported reason, and the ad service is
            // asked only when none does. The daily limit is the number of videos allowed: with a
            // limit of 3, counts 0 to 2 pass and 3 is refused.
            const char* refusal = nullptr;
            if (stored("maxCreatureLevelReached") < 3) {
                refusal = "maxCreatureLevelReached is less than 3";
            } else if (stored("rewardedAdItemsGivenToday") >= Consts::MAX_REWARDED_VIDEOS_PER_DAY) {
                refusal = "max rewarded videos per day reached";
            } else if (wallNow() - stored("lastRewardedAdItemGivenAt") <
                       Consts::MIN_SEC_BETWEEN_REWARDED_VIDEOS) {
                refusal = "less than minimum time between rewarded videos";
            } else if (!storedFlag("isFirstBuyTutorialDone")) {
                refusal = "store tutorial isn't done yet";
            }
            if (refusal) {
                IncentivizedAd::reportIncentivizedVideoAdNotAvailable(kPlace, refusal);
            } else {
                isAdAvailable = IncentivizedAd::isAvailable(kPlace);
            }
        } catch (const std::exception& e) {
            core::Log::error(std::string("CreaturesStore: testing the rewarded video failed: ") + e.what());
            // A failed test counts as no video, so the second stage withdraws an offer that is
            // still on a row instead of leaving it there untested.
            isAdAvailable = false;
        }
    }

    if (isAdAvailable && incentivizedAd && (!adItem || force)) {
        if (!adItem) {
            if (items.empty()) return;
            // The offer goes to the last listed row, or to the one before it if the store reaches
            // level 8, has more than one row and the chance test passes. With nine rows that is
            // index 8 or 7.
            const bool secondToLast =
                maxCreatureLevelInStore >= 8 && items.size() > 1 && Helpers::chanceTest(50);
            adItem = items[items.size() - (secondToLast ? 2 : 1)];
            // The level travels with the ad, because the claim is paid out from this data and not
            // from the row. It is written only when a row is chosen, so a forced repeat keeps the
            // level already promised.
            incentivizedAd->extraData = Json{{"currentAdItemLevel", adItem->level}};
            incentivizedAd->extraEventsParams = Json{{"type_amount", adItem->level}, {"type", "creature"}};
        }
        incentivizedAd->reportIncentivizedVideoAdSet();
        makeIncentivizedBG(adItem->level);
        // The button is shown again on a forced repeat too, and the click is connected anew below:
        // a connection made with connectOnce is spent by the click that started the video, which
        // is why onAdDone forces the offer after an unfinished one.
        adItem->toggleAdButton(true);
        // One connection at a time: a button offered again must not start two videos per click.
        adClick_.dispose();
        if (Button* button = adItem->viewAdClickable)
            adClick_ = button->clicked.connectOnce([this](engine::Entity* entity) { adsItemClick(entity); });
    } else if (!isAdAvailable && adItem) {
        // The tooltip is a child of the row, not of the ad button, so hiding the button would
        // leave it standing.
        removeTooltip();
        adItem->toggleAdButton(false);
        adClick_.dispose();
        if (incentivizedAd) {
            incentivizedAd->extraData = Json::object();
            incentivizedAd->extraEventsParams = Json::object();
        }
        // Cleared last, after the row's button is hidden; an empty adItem is what lets the next
        // offer choose a row afresh.
        adItem = nullptr;
    }
}

void CreaturesStore::makeIncentivizedBG(int level) {
    if (!incentivizedAd) return;
    auto content = engine::Entity::create("store_claim_texts");
    // The ad takes ownership of the texts entity on the next line, so the picture callback keeps
    // only a handle to it.
    const core::Handle<engine::Entity> texts = content->handle();
    incentivizedAd->additionalClaimContent = std::move(content);
    const Json& image = ConfigValue::member(Creature::configFor(level), "image");
    // From the pack of the creature's own world.
    engine::TexturePtr creature;
    // Integer division picks the pack: if a world held 10 levels, level 23 would give pack 2. A
    // negative quotient turns into a huge unsigned number and fails the size test below instead of
    // indexing the list.
    const auto pack = static_cast<std::size_t>(level / Creature::kLevelsPerWorld);
    if (image.is_string() && pack < GameContext::worlds.size() && GameContext::worlds[pack])
        creature = GameContext::worlds[pack]->getTexture(image.get<std::string>(), false);
    if (!creature)
        core::Log::error("CreaturesStore: no picture for the claimed creature of level " +
                         std::to_string(level));
    // The picture is composed when the callback is called, not here. Level and texture are
    // captured by value and the store not at all; once the texts entity is gone the answer is
    // null.
    incentivizedAd->alternateBGTexture = [level, creature, texts]() -> engine::TexturePtr {
        engine::Entity* target = texts.get();
        if (!target) return nullptr;
        return PopUpComposer::getClaimPobboTexture(level, creature, *target);
    };
}

void CreaturesStore::adsItemClick(engine::Entity* /*entity*/) {
    if (incentivizedAd) incentivizedAd->show();
}

// ---- the tooltip

void CreaturesStore::addTooltip() {
    // Removing an earlier tooltip first keeps it to one at a time, and also clears it when the
    // conditions below no longer hold.
    removeTooltip();
    if (!adItem || !adItem->viewAdClickable || !adItem->viewAdClickable->visible()) return;
    if (!ConfigValue::member(GameContext::gameState, "isRewardedAdItemWasEverGiven").is_null()) return;
    auto texture = GameContext::atlas ? GameContext::atlas->getTexture("ad_tooltip", false) : nullptr;
    if (!texture) {
        core::Log::error("CreaturesStore: no picture \"ad_tooltip\"");
        return;
    }
    // With the button at x 600 and 200 wide and a tip 150 wide, the tip starts at 600 + 20 - 150 =
    // 470 and its right edge falls at 620.
    const Button& viewAd = *adItem->viewAdClickable;
    auto entity = engine::Entity::create("ad_tooltip");
    auto& tip = entity->emplace<engine::ImageSprite>(texture);
    // Beside the button, its point over the button's left tenth: above it stand the row's prices.
    tip.setXY(viewAd.x + 0.1f * viewAd.naturalWidth() - tip.naturalWidth(),
              viewAd.y + viewAd.naturalHeight() / 2 - tip.naturalHeight() / 2);
    const core::Handle<CreaturesStore> self(this);
    tip.pointerUp.connectOnce([self](const engine::PointerEvent&) {
        if (CreaturesStore* store = self.get()) store->removeTooltip();
    });
    adTooltip = &tip;
    // The handle is taken before the entity is moved into the row, because the local pointer is
    // empty afterwards.
    adTooltipEntity_ = entity->handle();
    if (engine::Entity* row = adItem->owner()) row->addChild(std::move(entity));
}

void CreaturesStore::removeTooltip() {
    // Can be called at any time: the handle gives null when there is no tooltip or when it has
    // already gone with its row.
    if (engine::Entity* tip = adTooltipEntity_.get()) tip->dispose();
    adTooltipEntity_ = {};
    adTooltip = nullptr;
}

// ---- the first-buy tutorial

bool CreaturesStore::isShowTutorial() const {
    if (_isShowingTutorial || storedFlag("isFirstBuyTutorialDone")) return false;
    const TopBar* bar = GameScene::topBar;
    if (!bar || items.empty() || !items.front()) return false;
    // Strictly more than the price, and measured by the amount the top bar displays.
    return bar->coinsDisplay > items.front()->getPriceCoins();
}

void CreaturesStore::showTutorial() {
    // Set before anything can fail, so isShowTutorial answers false from here on even if no hand
    // could be made.
    _isShowingTutorial = true;
    TopBar* bar = GameScene::topBar;
    Button* storeButton = bar ? bar->creaturesStoreBtn : nullptr;
    if (!storeButton || !bar->owner()) return;
    // The hand comes before the listeners: if its pictures can't be loaded, the function returns
    // with nothing connected.
    try {
        auto entity = engine::Entity::create("tutorial_hand");
        auto& hand = entity->emplace<PngSequenceImageSprite>("tutorial_click", -1, 4, GameContext::atlas);
        hand.setPointerEnabled(false);
        hand.setXY(storeButton->x - hand.naturalWidth() / 4, storeButton->y - hand.naturalHeight() / 3);
        tutorial.hand = entity->handle();
        bar->owner()->addChild(std::move(entity));
    } catch (const std::exception& e) {
        core::Log::error(std::string("CreaturesStore: no tutorial hand: ") + e.what());
        return;
    }

    const core::Handle<CreaturesStore> self(this);
    // The tutorial is a chain in which each press connects the next step: the store button moves
    // the hand to the first row's coin button, a press on either buy button moves it to the close
    // button, and closing the popup ends it. Rows and buttons are looked up at the press, not now,
    // so the handler sees the store as it then stands.
    tutorial.storeButtonPress = storeButton->pointerDown.connectOnce([self](const engine::PointerEvent&) {
        CreaturesStore* store = self.get();
        engine::Sprite* hand = handSprite();
        if (!store || !hand || store->items.empty() || !store->items.front()) return;
        CreaturesStoreItem& first = *store->items.front();
        Button* coins = first.buyWithCoinsClickable;
        if (!coins || !coins->owner()) return;
        moveHand(*coins->owner(), 0.2f * coins->naturalWidth() - hand->naturalWidth() / 4,
                 coins->naturalHeight() / 2 - hand->naturalHeight() / 2);
        // Shared by the coin and the star button, as either one counts as the first buy. It reacts
        // to the press itself and doesn't check whether a purchase followed.
        auto toClose = [self](const engine::PointerEvent&) {
            CreaturesStore* s = self.get();
            engine::Sprite* h = handSprite();
            if (!s || !h) return;
            if (s->closeBtn && s->closeBtn->owner())
                moveHand(*s->closeBtn->owner(), s->closeBtn->naturalWidth() / 2 - h->naturalWidth() / 4,
                         s->closeBtn->naturalHeight() / 2 - h->naturalHeight() / 2);
            if (s->popup) tutorial.storeClosed = s->popup->closed.connectOnce([](Popup*) { endTutorial(); });
        };
        tutorial.coinPress = coins->pointerDown.connectOnce(toClose);
        if (Button* stars = first.buyWithStarsClickable)
            tutorial.starPress = stars->pointerDown.connectOnce(toClose);
    });
    tutorial.worldChanged = GameScene::worldChanged.connectOnce([](int, int) {
        // Dropped before the tutorial ends, so that a later press on the store button can't start
        // the remaining steps.
        tutorial.storeButtonPress.dispose();
        endTutorial();
    });
}

}  // namespace plimora
