/*
 * Keeps the registry of super creatures and runs each one's cycle: ready, active while its fill
 * falls from 1 to 0, cooking while it rises back to 1, then ready again. init matches the
 * configuration to creature objects, and load sets each from its record in the game state. After
 * that, listeners on the observable fields write changes back through updateState, so changing a
 * field is enough to store it. update moves time on for bought creatures, and texts, times and
 * modifiers are read from the configuration of the current level.
 */
#include "game/SuperCreature.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/CurrencyDisplay.h"
#include "game/GameContext.h"
#include "game/Resources.h"

namespace plimora {

namespace {

using Json = platform::Json;

// A time worked out from a stored fraction lands a hair off the whole second it stands for
// (60 x 0.8833... is 52.99999999); the phase and the texts must see 53.
double snapToWholeSecond(double seconds) {
    // The tolerance is relative, with a floor of 1e-9: near 53 it is about 5.3e-8, so 52.99999999
    // becomes 53, while 52.5 is returned unchanged.
    const double whole = std::round(seconds);
    return std::abs(seconds - whole) <= 1e-9 * std::max(1.0, std::abs(seconds)) ? whole : seconds;
}

std::string text(const Json& object, const char* key) {
    const Json& value = ConfigValue::member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A missing, non-numeric, zero or negative time reads as 0, which makes that phase end at once.
double seconds(const Json& level, const char* key) {
    const auto value = ConfigValue::toNumber(ConfigValue::member(level, key));
    return value && *value > 0 ? *value : 0;
}

long long levelCount(const Json& config) {
    const Json& levels = ConfigValue::member(config, "levels");
    return levels.is_array() ? static_cast<long long>(levels.size()) : 0;
}

bool isKnownStatus(const Json& value) {
    if (!value.is_string()) return false;
    const auto& s = value.get_ref<const std::string&>();
    return s == SuperCreature::STATUS_READY || s == SuperCreature::STATUS_ACTIVE ||
           s == SuperCreature::STATUS_COOKING;
}

void report(const std::string& name, const Json& params) { GameContext::services.report(name, params); }

}  // namespace

// ---- Registry ----

void SuperCreature::init() {
    isInitiated_ = true;
    std::vector<Json> entries;
    for (const Json& entry : GameContext::gSuperCreaturesConfig()) {
        const Json& entryId = ConfigValue::member(entry, "id");
        if (!entryId.is_string()) {
            core::Log::error("super creatures: configuration entry " + ConfigValue::describe(entry) +
                             " has no id; skipped");
            continue;
        }
        const bool duplicate = std::any_of(entries.begin(), entries.end(), [&](const Json& e) {
            // Only entries with a string id get into the list, so this lookup and the later ones
            // on "id" need no check.
            return e["id"].get_ref<const std::string&>() == entryId.get_ref<const std::string&>();
        });
        if (duplicate) {
            core::Log::error("super creatures: configuration names \"" + entryId.get<std::string>() +
                             "\" twice; the first entry counts");
            continue;
        }
        entries.push_back(entry);
    }
    auto order = [](const Json& entry) {
        const auto value = ConfigValue::toInt(ConfigValue::member(entry, "index"));
        if (!value) {
            core::Log::error("super creatures: \"" + entry["id"].get<std::string>() +
                             "\" has no numeric index; listed last");
        }
        return value.value_or(INT_MAX);
    };
    std::vector<std::pair<int, Json>> keyed;
    keyed.reserve(entries.size());
    // The key is worked out once per entry, so a missing index is logged once and not at each
    // comparison. std::move is only a cast here: the entry is moved when the pair is built, after
    // order has read it.
    for (auto& entry : entries) keyed.emplace_back(order(entry), std::move(entry));
    // Stable, so entries with equal indexes, or with none, keep the order of the configuration.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<std::unique_ptr<SuperCreature>> next;
    std::vector<Json> configs;
    for (auto& [key, entry] : keyed) {
        const std::string entryId = entry["id"].get<std::string>();
        auto kept = std::find_if(creatures_.begin(), creatures_.end(),
                                 [&](const auto& sc) { return sc && sc->id == entryId; });
        // A creature that is still configured keeps its object, so pointers from get and listeners
        // on its signals survive a second init. Moving it out leaves a null in creatures_, which
        // is why the search above and the loop below test for null.
        std::unique_ptr<SuperCreature> creature =
            kept != creatures_.end() ? std::move(*kept)
                                     : std::unique_ptr<SuperCreature>(new SuperCreature(entryId, Json()));
        // The position in the sorted list, not the configured number: indexes 10, 20 and none
        // become 0, 1 and 2.
        creature->index = static_cast<int>(next.size());
        creature->load(entry);
        configs.push_back(std::move(entry));
        next.push_back(std::move(creature));
    }
    for (const auto& gone : creatures_) {
        if (gone)
            core::Log::warning("super creatures: \"" + gone->id + "\" is no longer configured; dropped");
    }
    creatures_ = std::move(next);
    configs_ = std::move(configs);
}

void SuperCreature::fillAll(bool playSound) {
    if (playSound) {
        if (auto* ctx = GameContext::current()) ctx->playSound("super_pobbo_recharged");
    }
    for (const auto& creature : creatures_) creature->fill(playSound);
}

// Gives null for an unknown id. The pointer holds until reset, or until an init whose
// configuration no longer names the creature.
SuperCreature* SuperCreature::get(const std::string& key) {
    for (const auto& creature : creatures_) {
        if (creature->id == key) return creature.get();
    }
    return nullptr;
}

// The default stands for an unknown creature, one that is not active, and a level without a
// numeric modifier.
double SuperCreature::getModifier(const std::string& key, double def) {
    const SuperCreature* creature = get(key);
    if (!creature || !creature->active()) return def;
    return creature->levelModifier().value_or(def);
}

bool SuperCreature::isActive(const std::string& key) {
    const SuperCreature* creature = get(key);
    return creature && creature->active();
}

void SuperCreature::reset() {
    creatures_.clear();
    configs_.clear();
    isInitiated_ = false;
}

// ---- One super creature ----

SuperCreature::SuperCreature(std::string key, Json config) : id(std::move(key)), config_(std::move(config)) {}

// Finds this creature's entry in the game state or appends a default one, and gives null only when
// the state is no object. The pointer leads into the list, which may move when an entry is added,
// so ask again each time instead of keeping it.
Json* SuperCreature::record() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return nullptr;
    // Indexing adds a null when the key is missing, so a state without the list also takes the
    // branch below and gets a new one.
    Json& list = doc["superCreatures"];
    if (!list.is_array()) {
        core::Log::error("super creatures: game state \"superCreatures\" is " + ConfigValue::describe(list) +
                         ", not a list; a new one is started");
        list = Json::array();
    }
    for (auto& entry : list) {
        const Json& entryId = ConfigValue::member(entry, "id");
        if (entryId.is_string() && entryId.get_ref<const std::string&>() == id) return &entry;
    }
    core::Log::info("super creatures: no record for \"" + id + "\"; a new one is added");
    list.push_back(GameContext::createDefaultSuperCreatureState(id));
    return &list.back();
}

void SuperCreature::load(Json config) {
    config_ = std::move(config);
    // Must come before the fields are set. Otherwise half-loaded values would be written over the
    // record, and setting the level would refill the creature.
    listeners_.clear();
    const std::string where = "super creatures: record of \"" + id + "\"";
    const long long levels = levelCount(config_);
    if (levels == 0) core::Log::error("super creatures: \"" + id + "\" has no configured levels");

    Json stored = Json::object();
    if (Json* r = record()) stored = *r;
    bool normalised = false;

    const Json& storedLevel = ConfigValue::member(stored, "level");
    const long long lastLevel = std::max(0LL, levels - 1);
    long long level = 0;
    if (const auto value = ConfigValue::toNumber(storedLevel)) {
        const double whole = std::trunc(*value);
        // With three levels, a stored 7 becomes 2 and is logged and written back. A stored 1.6 is
        // cut to 1 without a message, since only the whole part is compared.
        level = static_cast<long long>(std::clamp(whole, 0.0, static_cast<double>(lastLevel)));
        if (whole != static_cast<double>(level)) {
            core::Log::error(where + " has level " + ConfigValue::describe(storedLevel) + " outside 0 to " +
                             std::to_string(lastLevel) + "; clamped");
            normalised = true;
        }
    } else {
        core::Log::error(where + " has level " + ConfigValue::describe(storedLevel) + "; read as 0");
        normalised = true;
    }

    const Json& storedStatus = ConfigValue::member(stored, "status");
    // Stands when the status is unknown: the creature comes back ready and full, and a stored fill
    // is not looked at.
    std::string phase = STATUS_READY;
    double fraction = 1;
    if (isKnownStatus(storedStatus)) {
        phase = storedStatus.get<std::string>();
        const Json& storedFill = ConfigValue::member(stored, "current_fill");
        if (const auto value = ConfigValue::toNumber(storedFill)) {
            fraction = std::clamp(*value, 0.0, 1.0);
            if (fraction != *value) {
                core::Log::error(where + " has fill " + ConfigValue::describe(storedFill) +
                                 " outside 0 to 1; clamped");
                normalised = true;
            }
        } else {
            core::Log::error(where + " has fill " + ConfigValue::describe(storedFill) + "; read as full");
            normalised = true;
        }
    } else {
        core::Log::error(where + " has status " + ConfigValue::describe(storedStatus) + "; ready and full");
        normalised = true;
    }

    // A flag written loosely (1, "yes") still counts: nothing the player bought is lost.
    auto flag = [&](const char* key) {
        const Json& value = ConfigValue::member(stored, key);
        if (!value.is_boolean()) normalised = true;
        return ConfigValue::isTrue(value);
    };
    levelIndex.set(static_cast<int>(level));
    status.set(phase);
    isRevealed.set(flag("is_revealed"));
    isBought.set(flag("is_bought"));
    currentFill.set(fraction);
    // The level and status are set above because the remaining time depends on both. An active
    // creature at 0.25 with a duration of 60 seconds runs on for 15; a cooking one at 0.25 with a
    // cooldown of 120 needs another 90.
    if (active()) {
        currentFill.animateTo(0, activeSecondsLeft());
    } else if (cooking()) {
        currentFill.animateTo(1, cookingSecondsLeft());
    }
    connectListeners();
    // The listeners were not yet connected, so repaired values reach the record only through this
    // call.
    if (normalised) updateState();
}

// Capturing this is sound because the creature owns these connections and lives on the heap, so
// its address stays the same while the registry's list is rebuilt.
void SuperCreature::connectListeners() {
    auto write = [this](const auto&, const auto&) { updateState(); };
    listeners_.emplace_back(currentFill.changed.connect(write));
    listeners_.emplace_back(status.changed.connect(write));
    listeners_.emplace_back(isRevealed.changed.connect(write));
    listeners_.emplace_back(isBought.changed.connect(write));
    // A new level ends an active or cooking phase and leaves the creature full. The write is still
    // needed: if it was ready and full already, fill changes no value and the level would not be
    // stored.
    listeners_.emplace_back(levelIndex.changed.connect([this](const int&, const int&) {
        fill(true);
        updateState();
    }));
}

void SuperCreature::updateState() {
    Json* r = record();
    if (!r) return;
    (*r)["current_fill"] = currentFill.get();
    (*r)["level"] = levelIndex.get();
    (*r)["status"] = status.get();
    (*r)["is_revealed"] = isRevealed.get();
    (*r)["is_bought"] = isBought.get();
}

// With a duration of 60 seconds and a cooldown of 120, a creature is ready again 180 seconds after
// its start. Time left over when the active phase ends is not carried into cooking, which begins
// at 0. Time stands still for a creature that is not bought.
void SuperCreature::update(double dt) {
    if (!isBought.get()) return;
    currentFill.update(dt);
    if (active() && currentFill.get() <= 0) {
        status.set(STATUS_COOKING);
        currentFill.set(0);
        currentFill.animateTo(1, cooldown());
    }
    // Not "else": a cooldown of no time fills at once, and the phase ends in the same second.
    if (cooking() && currentFill.get() >= 1) status.set(STATUS_READY);
}

void SuperCreature::reveal() { isRevealed.set(true); }

void SuperCreature::levelUp() {
    if (isMaxLevel()) {
        core::Log::warning("super creatures: \"" + id + "\" is at its last level; no upgrade");
        return;
    }
    levelIndex.set(levelIndex.get() + 1);
    // Sent after the change, so the event carries the level just reached; the refill has been done
    // by the level's listener.
    report("super_pobbo_level_up", eventParams());
}

void SuperCreature::fill(bool animated) {
    // Emitted before the values change, so a listener can still read the phase and fill the
    // creature is leaving.
    filling.emit(animated);
    status.set(STATUS_READY);
    currentFill.set(1);
}

// Only marks the creature as bought and reports it; price() is not charged here.
void SuperCreature::buy() {
    isBought.set(true);
    report("super_pobbo_bought", eventParams());
}

// Starts only from bought and ready; otherwise it logs and changes nothing. The status and the
// falling fill are set before the signal goes out, so listeners see a creature that is already
// active.
void SuperCreature::activate() {
    if (!isBought.get() || status.get() != STATUS_READY) {
        core::Log::warning("super creatures: \"" + id + "\" cannot start while " +
                           (isBought.get() ? status.get() : std::string("not bought")));
        return;
    }
    status.set(STATUS_ACTIVE);
    currentFill.animateTo(0, duration());
    activated.emit(this);
    report("super_pobbo_activated", eventParams());
    Json& doc = GameContext::gameState;
    if (doc.is_object()) {
        const int count = ConfigValue::integer(doc, "superPobboActivationCount", 0);
        // Stops at INT_MAX, since adding one more would overflow the int.
        doc["superPobboActivationCount"] = count < INT_MAX ? count + 1 : count;
        if (id == Consts::SUPER_CREATURE_AUTO_MERGE) {
            // One more than the interval between merges, so the stored time is already past it
            // when the creature starts.
            doc["lastAutoMergeCreatureDT"] = Consts::SECONDS_BETWEEN_AUTO_MERGES + 1;
        }
    }
    if (id == Consts::SUPER_CREATURE_MULTIPLY_COINS && Resources::topBar) Resources::topBar->updateText();
}

// ---- The current level ----

const Json& SuperCreature::level() const {
    return ConfigValue::at(ConfigValue::member(config_, "levels"), levelIndex.get());
}

// Stops at the last level: with three levels, index 1 gives level 2, and index 2 gives level 2
// again.
const Json& SuperCreature::nextLevel() const {
    const long long last = std::max(0LL, levelCount(config_) - 1);
    return ConfigValue::at(ConfigValue::member(config_, "levels"),
                           std::min<long long>(levelIndex.get() + 1LL, last));
}

std::string SuperCreature::wikiFact() const { return text(level(), "wiki_fact"); }
int SuperCreature::price() const { return ConfigValue::integer(level(), "price", 0); }
std::string SuperCreature::name() const { return text(level(), "name"); }
// Falls back to 0 and ignores the phase, unlike getModifier, which gives the caller's default
// unless the creature is active.
double SuperCreature::modifier() const { return levelModifier().value_or(0); }
std::string SuperCreature::indicator_image() const { return text(level(), "indicator_image"); }
std::string SuperCreature::image() const { return text(level(), "image"); }
double SuperCreature::duration() const { return seconds(level(), "duration"); }
double SuperCreature::cooldown() const { return seconds(level(), "cooldown"); }
std::string SuperCreature::description() const { return text(level(), "description"); }

// Also true without configured levels, as 0 >= -1, so levelUp then refuses.
bool SuperCreature::isMaxLevel() const { return levelIndex.get() >= levelCount(config_) - 1; }

double SuperCreature::cookingSecondsLeft() const {
    if (!cooking()) return 0;
    // A running animation knows its own remaining time. Without one, as in load, the time follows
    // from the fill: a cooldown of 60 at 0.25 leaves 45 seconds.
    if (currentFill.isAnimating()) return currentFill.secondsLeft();
    return snapToWholeSecond(cooldown() * (1 - currentFill.get()));
}

double SuperCreature::activeSecondsLeft() const {
    if (!active()) return 0;
    if (currentFill.isAnimating()) return currentFill.secondsLeft();
    return snapToWholeSecond(duration() * currentFill.get());
}

std::optional<double> SuperCreature::levelModifier() const {
    return ConfigValue::toNumber(ConfigValue::member(level(), "modifier"));
}

// The level is sent as the zero-based index, so the first level is reported as 0.
Json SuperCreature::eventParams() const {
    return Json{{"super_pobbo_index", index}, {"type", id}, {"level", levelIndex.get()}};
}

}  // namespace plimora
