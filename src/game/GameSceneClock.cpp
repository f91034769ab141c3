// The play scene's clock: income, eggs, presents, automatic merges, the local notifications and the
// interstitial counters, one step per frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Button.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupManager.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/ConstsValues.h"
#include "game/CreatureEgg.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/LocalNotification.h"
#include "game/PopUpComposer.h"
#include "game/PresentSpecial.h"
#include "game/RateMe.h"
#include "game/Resources.h"
#include "game/StoreHooks.h"
#include "game/SuperCreature.h"
#include "game/TopBar.h"
#include "game/World.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

double wallNow() { return engine::Engine::current().wallClock().seconds(); }

double randomUnit() { return engine::Engine::current().random().nextDouble(); }

// A usable interval (above 0 and finite), or nothing; a bad one is logged once per value and source, so
// a faulty configuration does not flood the log every frame.
std::optional<double> usableInterval(double value, const char* source) {
    // NaN fails the first test and infinity the second. An interval of 0 would have an egg due on
    // nearly every frame and would let the catch-up's loop lay eggs until the world is full, while
    // an infinite one would never lay any.
    if (value > 0 && std::isfinite(value)) return value;
    static std::string lastLogged;
    const std::string key = std::string(source) + "=" + std::to_string(value);
    if (key != lastLogged) {
        lastLogged = key;
        core::Log::error(std::string("GameScene: egg interval ") + source + " is " + std::to_string(value) +
                         ", not a positive time; another is used");
    }
    return std::nullopt;
}

// Answers a reference into the game state itself, so whatever a caller appends or changes goes
// straight into the saved document. A value that is not an array is replaced by an empty one,
// which lets callers take its size and index it without a check.
Json& worldRecords() {
    Json& worlds = GameContext::gameState["worlds"];
    if (!worlds.is_array()) worlds = Json::array();
    return worlds;
}

bool superActive(const std::string& id) { return SuperCreature::isActive(id); }

// Once achievementsPacksClaimed is recorded, it names the one world that gets eggs: with 2, world
// 2 does and worlds 0, 1 and 3 do not. Until then the world's configuration flag decides, so
// several worlds may qualify. No world gets eggs while one is closing.
bool receivesEggs(const Json& doc, int index) {
    if (GameScene::isClosingWorld) return false;
    const Json& claimed = ConfigValue::member(doc, "achievementsPacksClaimed");
    if (claimed.is_null()) {
        return ConfigValue::isTrue(
            ConfigValue::member(ConfigValue::at(GameContext::gWorldsConfig(), index), "is_receiving_eggs"));
    }
    return ConfigValue::toInt(claimed).value_or(0) == index;
}

// The worlds whose egg timers run: every recorded world, and a configured world that receives eggs
// but has no record yet (its first egg makes the record).
int eggTimerCount(const Json& doc, int records) {
    // The answer is a length, not a number of receivers. With 1 record, a maximum of 4 worlds and
    // only world 2 receiving, it is 3: world 1 gets a timer slot as well, and the step passes over
    // it.
    int count = records;
    for (int i = records; i < GameContext::get_maxWorld(); ++i)
        if (receivesEggs(doc, i)) count = i + 1;
    return count;
}

}  // namespace

// The world index is ignored: the half-time flag is read from world 0 and applies to every world.
// The configured time is used if it is usable, else the built-in default. The super creature then
// shortens that result, and a modifier that is not usable leaves it as it was.
double GameScene::getEggTimeSec(int) {
    static const ConstsValues defaults;
    const bool halfTime = ConfigValue::isTrue(ConfigValue::member(
        ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), 0), "halfEggTime"));
    double interval =
        halfTime ? usableInterval(Consts::HALF_TIME_EGGS_TIME, "half_time_eggs_time")
                       .value_or(static_cast<double>(defaults.HALF_TIME_EGGS_TIME))
                 : usableInterval(Consts::EGG_TIME_SEC, "egg_time_sec").value_or(defaults.EGG_TIME_SEC);
    if (superActive(Consts::SUPER_CREATURE_SHORTER_EGG_TIME)) {
        const double modifier = SuperCreature::getModifier(Consts::SUPER_CREATURE_SHORTER_EGG_TIME, interval);
        interval = usableInterval(modifier, "of the super creature shorter_eggs_time").value_or(interval);
    }
    return interval;
}

// The world on screen takes the egg itself; for another world the egg is written into its saved
// record. False means no egg was laid, and the callers depend on that: the step then keeps the
// timer as it is, and the catch-up stops its loop.
bool GameScene::generateNewEgg(int worldIndex, bool animated) {
    if (World* shown = currentWorld(); shown && shown->index == worldIndex && !shown->isDisposed())
        return shown->addEggRandomly(animated) != nullptr;
    if (isWorldFull(worldIndex)) return false;
    // Must come before the casts to size_t below, where a negative index would turn into a huge
    // one.
    if (worldIndex < 0) return false;
    // Gaps are filled with empty records so that the index exists: for world 3 with 1 record,
    // three are appended. A record that is no object is replaced in the same way.
    Json& worlds = worldRecords();
    while (static_cast<int>(worlds.size()) <= worldIndex) worlds.push_back(World::emptyRecord());
    Json& record = worlds[static_cast<std::size_t>(worldIndex)];
    if (!record.is_object()) record = World::emptyRecord();
    Json& eggs = record["eggs"];
    if (!eggs.is_array()) eggs = Json::array();
    // The egg object is needed only for its state, which is what the record keeps.
    auto egg = CreatureEgg::newInRandomX(nullptr);
    egg->setRandomPos();
    eggs.push_back(egg->getState());
    return true;
}

// Adds up the three lists and the presents, which are stored as a plain number. With 2 super eggs,
// 3 eggs, 4 creatures and 1 present the sum is 10, which is full for a maximum of 10 or less. A
// world without a record is not full.
bool GameScene::isWorldFull(int worldIndex) {
    const Json& record = ConfigValue::at(ConfigValue::member(GameContext::gameState, "worlds"), worldIndex);
    if (!record.is_object()) return false;
    std::size_t count = 0;
    for (const char* key : {"superEggs", "eggs", "creatures"}) {
        const Json& list = ConfigValue::member(record, key);
        if (list.is_array()) count += list.size();
    }
    // Negative numbers are raised to 0 first, since the cast to an unsigned type would make them
    // enormous.
    count += static_cast<std::size_t>(std::max(0, ConfigValue::integer(record, "presents", 0)));
    return count >= static_cast<std::size_t>(std::max(0, Consts::MAX_WORLD_ELEMENTS));
}

namespace {

// A composed picture with its texts, opened and closed as a television, and one button that closes it.
void showComposedPopup(const std::string& id, engine::TexturePtr (*compose)(engine::Entity&),
                       const std::string& button, float buttonX, float buttonY) {
    auto* manager = PopupManager::instance();
    if (!manager || !GameContext::atlas) {
        core::Log::info("GameScene: the popup \"" + id + "\" waits for the popup stack and the main atlas");
        return;
    }
    auto entity = engine::Entity::create(id);
    engine::TexturePtr picture = compose(*entity);
    auto buttonTexture = GameContext::atlas->getTexture(button, false);
    if (!picture || !buttonTexture) {
        core::Log::error("GameScene: the popup \"" + id + "\" lacks its picture or its button \"" + button +
                         "\"");
        return;
    }
    auto& sprite = PopUpComposer::putPanel(*entity, picture);
    auto& popup = entity->emplace<Popup>(id, &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    auto buttonEntity = engine::Entity::create(id + "_close");
    auto& close = buttonEntity->emplace<Button>(buttonTexture,
                                                GameContext::atlas->getTexture(button + "_pressed", false));
    close.setSounds("button_click");
    // The horizontal fraction places the button's centre, the vertical one its top edge. On a
    // picture 1000 wide, 0.82 with a button 100 wide gives x = 820 - 50 = 770.
    close.setXY(buttonX * sprite.naturalWidth() - close.naturalWidth() / 2, buttonY * sprite.naturalHeight());
    // The click handler keeps a handle, not a pointer, so a click after the popup is gone finds
    // nothing and does nothing.
    core::Handle<Popup> handle = popup.handle();
    close.clicked.connect([handle](engine::Entity*) {
        if (auto* p = handle.get()) p->close();
    });
    entity->addChild(std::move(buttonEntity));
    manager->show(std::move(entity));
}

// Gives the congratulations picture the one-argument form that showComposedPopup takes.
engine::TexturePtr composeCongrats(engine::Entity& content) {
    return PopUpComposer::getCongratsTexture(content);
}

}  // namespace

void GameScene::showNextWorldIsFull() {
    showComposedPopup("world_full", &PopUpComposer::getWorldIsFullTexture, "close_button", 0.82f, 0.04f);
}

void GameScene::showNoMoreCreatures() {
    showComposedPopup("no_more_creatures", &composeCongrats, "Game_end_ok", 0.49f, 0.7f);
}

void GameScene::addPresentToWorld(World& world) {
    Json& doc = GameContext::gameState;
    // Restarts the present timer that the step compares with its interval; without it another
    // present would be due on the next frame.
    doc["presentGotDT"] = 0;
    // The availability is asked for every present of a real world, so a video is fetched when none is ready.
    const bool videoCanBack =
        !world.isFake && !isClosingWorld && IncentivizedAd::isAvailable(PresentSpecial::kAdPlace);
    const double ratio = superActive(Consts::SUPER_CREATURE_SHORTER_PRESENT_TIME)
                             ? Consts::PRESENT_SPECIAL_RATIO_SUPER_POBBO
                             : Consts::PRESENT_SPECIAL_RATIO;
    // A limit of -1 means no daily limit.
    const bool dailyRoom = Consts::MAX_SPECIAL_PRESENTS_PER_DAY == -1 ||
                           PresentSpecial::givenToday() < Consts::MAX_SPECIAL_PRESENTS_PER_DAY;
    // A special present needs all four: room in the day's limit, a lucky draw, at least 3 presents
    // opened so far, and a video to offer. With a ratio of 0.25, a draw of 0.2 passes and 0.25
    // does not.
    const bool special = dailyRoom && randomUnit() < ratio &&
                         ConfigValue::number(doc, "presentsOpenedCount", 0) > 2 && videoCanBack;
    GameContext::services.report("present_added", Json{{"type", special ? "special" : "regular"}});
    world.addPresent(special);
}

// Makes at most one merge per call. The world on screen is tried first, then the others from the
// highest index down, skipping those that have no record yet.
bool GameScene::autoMergeCreature() {
    World* shown = currentWorld();
    if (shown && shown->autoMergeCreature()) return true;
    const int records = static_cast<int>(worldRecords().size());
    for (int i = GameContext::get_maxWorld() - 1; i >= 0; --i) {
        if ((shown && shown->index == i) || i >= records) continue;
        // A world that is not on screen is built for the attempt only. Its state is saved just
        // when something merged, and before the disposal, because otherwise the merge would be
        // lost with it.
        auto fake = World::create(i, true);
        World* world = World::of(*fake);
        const bool merged = world && world->autoMergeCreature();
        if (merged) world->saveState();
        fake->dispose();
        if (merged) return true;
    }
    return false;
}

void GameScene::setLocalNotifications() {
    const Json& entries = GameContext::gLocalNotifications();
    // A missing entry is logged and skipped, so the other notification is still set. A text field
    // that is missing or not a string becomes an empty text.
    auto schedule = [&](const std::string& key, double delay, const char* entryName) {
        const Json& entry = ConfigValue::member(entries, entryName);
        auto text = [&](const char* field) {
            const Json& v = ConfigValue::member(entry, field);
            return v.is_string() ? v.get<std::string>() : std::string();
        };
        if (!entry.is_object()) {
            core::Log::error(std::string("GameScene: configuration has no local notification \"") +
                             entryName + "\"");
            return;
        }
        LocalNotification::set(key, delay, std::nullopt, text("title"), text("content"), text("big_title"),
                               text("big_content"));
    };
    // The first delay follows the longest offline time that is paid, 43200 seconds or 12 hours
    // unless the state says otherwise; the second is a fixed 24 hours.
    schedule("maxOfflineCounts",
             ConfigValue::number(GameContext::gameState, "maxOfflineCountsSeconds", 43200),
             "max_offline_counts");
    schedule("24hOffline", 86400, "offline_24_h");
}

void GameScene::onUpdate(float dt) {
    // An older scene still fading out must not run a second clock.
    if (instance != this) return;
    step(dt);
    sessionDT += dt;
    Json& doc = GameContext::gameState;
    // Counted here and not in the step, so seconds replayed through the step do not add to the
    // time played.
    doc["currentTimePlayed"] = ConfigValue::number(doc, "currentTimePlayed", 0) + dt;
    if (StoreHooks::installed.isShowStoreTutorial()) StoreHooks::installed.showStoreTutorial();
    if (RateMe::isShowPopup()) RateMe::showPopup();
}

void GameScene::step(double dt) {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    const double now = wallNow();
    World* shown = currentWorld();

    // More than 3 seconds since the last payment means that the clock stood still, as with a last
    // payment at 100 and now at 104. The catch-up then takes the whole frame and moves the time
    // stamp to now, so the next frame runs normally. Without a stamp there is no catch-up; the
    // first paid second writes it.
    const Json& lastAt = ConfigValue::member(doc, "lastCoinsAddedAt");
    // A replayed second belongs to the catch-up that runs it and never starts another one.
    if (auto last = ConfigValue::toNumber(lastAt); !isSimulate && last && now - *last > 3) {
        // Presents need more than 2 seconds of visible time, so none appears right after a return.
        if (shown) shown->visibleTimeSec = 0;
        // Puts the counter past its limit, so the next normal frame sets the notifications again
        // at once.
        if (now - *last > 30) setLocalNotificationsDT = setLocalNotificationsDealy + 1;
        getOfflineElements();
        return;
    }

    // A step pays at most one second, and the counter then restarts from 0.
    const double coinsDT = ConfigValue::number(doc, "lastCoinsAddedDT", 0) + dt;
    if (coinsDT >= 1) {
        // The second is paid at the rate in force at its start, so a boost of N seconds pays N of them;
        // the rate is then taken again for what the top bar shows and what the catch-up pays next.
        Resources::recalculateCoinsPerSec();
        Resources::credit(Resources::Currency::Coins, Resources::coinsPerSec.get());
        for (const auto& creature : SuperCreature::creatures()) creature->update(1);
        Resources::recalculateCoinsPerSec();
        doc["lastCoinsAddedDT"] = 0;
        // The gap test at the top of the step measures from this stamp.
        doc["lastCoinsAddedAt"] = now;
        if (shown && !shown->isDisposed()) shown->saveState();
        if (topBar) topBar->updateText();
    } else {
        doc["lastCoinsAddedDT"] = coinsDT;
    }

    // Counted anew on each step, since the first egg of a world adds a record. The timer list is
    // lengthened to match before it is indexed.
    const int timers = eggTimerCount(doc, static_cast<int>(worldRecords().size()));
    Json& eggTimes = doc["eggGotDT"];
    if (!eggTimes.is_array()) eggTimes = Json::array();
    while (static_cast<int>(eggTimes.size()) < timers) eggTimes.push_back(0);
    for (int i = 0; i < timers; ++i) {
        if (!receivesEggs(doc, i)) continue;
        Json& entry = eggTimes[static_cast<std::size_t>(i)];
        const double elapsed = ConfigValue::toNumber(entry).value_or(0) + dt;
        entry = elapsed;
        // The timer goes back to 0 only if an egg was laid. In a full world it stays above the
        // interval and tries again on every step, so an egg comes as soon as there is room.
        if (elapsed > getEggTimeSec(i) && generateNewEgg(i)) {
            entry = 0;
            // Its fourth level lays two eggs at a time.
            const SuperCreature* shorter = SuperCreature::get(Consts::SUPER_CREATURE_SHORTER_EGG_TIME);
            // Levels count from 0, so 3 is the fourth. The second egg's result is ignored: if the
            // first one filled the world, there is just one.
            if (shorter && shorter->active() && shorter->levelIndex.get() == 3)
                static_cast<void>(generateNewEgg(i));
        }
    }

    const double presentInterval =
        superActive(Consts::SUPER_CREATURE_SHORTER_PRESENT_TIME)
            ? SuperCreature::getModifier(Consts::SUPER_CREATURE_SHORTER_PRESENT_TIME,
                                         Consts::PRESENT_TIME_SEC)
            : Consts::PRESENT_TIME_SEC;
    shown = currentWorld();
    if (shown) {
        const double presentDT = ConfigValue::number(doc, "presentGotDT", 0) + dt;
        doc["presentGotDT"] = presentDT;
        // The timer runs on while the world is closed or only just visible, so an overdue present
        // arrives once both conditions allow it. addPresentToWorld sets the timer back.
        if (presentDT > presentInterval && shown->visibleTimeSec > 2 && !shown->isClosed) {
            addPresentToWorld(*shown);
            GameContext::services.report("present_added");
        }
    }

    if (superActive(Consts::SUPER_CREATURE_AUTO_MERGE)) {
        const double mergeDT = ConfigValue::number(doc, "lastAutoMergeCreatureDT", 0) + dt;
        const double every = SuperCreature::getModifier(Consts::SUPER_CREATURE_AUTO_MERGE,
                                                        Consts::SECONDS_BETWEEN_AUTO_MERGES);
        if (mergeDT > every) {
            // Set back whether or not anything merges, unlike the egg timer: a failed search
            // builds a temporary world for each recorded one off screen, and this keeps it to once
            // per interval.
            doc["lastAutoMergeCreatureDT"] = 0;
            autoMergeCreature();
        } else {
            doc["lastAutoMergeCreatureDT"] = mergeDT;
        }
    }

    // Replayed seconds end here, because the counters below measure real frames: they must not set
    // notifications or show an interstitial.
    if (isSimulate) return;
    setLocalNotificationsDT += dt;
    if (setLocalNotificationsDT > setLocalNotificationsDealy) {
        setLocalNotificationsDT = 0;
        setLocalNotifications();
    }
    worldChangedDT += dt;
    delataTimeFromLastTouch += dt;
    sendNoActionEventDT += dt;
    midrollDT += dt;
    // Both must pass the limit, so during a long idle stretch this comes round about every 5
    // seconds with the starting value, not on every frame.
    if (delataTimeFromLastTouch > sendNoActionEventEvery && sendNoActionEventDT > sendNoActionEventEvery) {
        sendNoActionEventDT = 0;
        // The first flag allows an interstitial on each round. The second allows only the first
        // round of an idle stretch: at about 5 seconds it is under 9, at about 10 it no longer is.
        if (GameContext::showAdEveryNoAction5Sec ||
            (GameContext::showAdOnNoAction5Sec && delataTimeFromLastTouch < 9))
            static_cast<void>(GameContext::showMidrollIfPossible());
    }
    if (GameContext::showAdOnWorldChangeAndNoAction3Sec && shouldShowAdForThisWorldChanged &&
        worldChangedDT > 3) {
        // Cleared before the request, so each world change gives one try, even if no interstitial
        // can be shown.
        shouldShowAdForThisWorldChanged = false;
        static_cast<void>(GameContext::showMidrollIfPossible());
    }
}

}  // namespace plimora
