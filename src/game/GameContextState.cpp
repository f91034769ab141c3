// The game-state document: default, load, version rule, migrations, fill-in, one-off gift and save.
#include <cmath>
#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/Engine.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/World.h"
#include "liveops/RaveloStorage.h"

namespace plimora {

namespace {

using Json = platform::Json;

// Stored documents are found under this key; with another one, existing players would read as
// absent and start anew.
constexpr const char* kStateKey = "gameState";
// Handed to the storage as a prefix; the full name of the copy comes back in `keptAs`.
constexpr const char* kAsidePrefix = "gameState-unreadable-";

// The index order of super creatures in documents older than 1.2.0.
const char* const kLegacyIndexOrder[] = {"higher_creatures_in_eggs", "shorter_eggs_time", "auto_merge",
                                         "shorter_present_time", "multiply_coins"};
// The order of the records in a new player's document.
const char* const kDefaultOrder[] = {"higher_creatures_in_eggs", "auto_merge", "multiply_coins",
                                     "shorter_present_time", "shorter_eggs_time"};

// The run's wall clock and random generator: the engine's, also when fuzzing.
double wallNow() { return engine::Engine::current().wallClock().seconds(); }

// Used for the positions of the creatures that createCreatureDunamic() makes.
double randomUnit() { return engine::Engine::current().random().nextDouble(); }

bool isOn(const Json& doc, const char* key) { return ConfigValue::isTrue(ConfigValue::member(doc, key)); }

double docNumber(const Json& value, double def) { return ConfigValue::toNumber(value).value_or(def); }

enum class Kind { Number, Boolean, Text, List, Object };

// Integers and fractions are one kind, so coins of 1.5 fit a default of 0. Whatever is not listed
// counts as Object, null included, which is why sameKind() rules out null first.
Kind kindOf(const Json& value) {
    if (value.is_number()) return Kind::Number;
    if (value.is_boolean()) return Kind::Boolean;
    if (value.is_string()) return Kind::Text;
    if (value.is_array()) return Kind::List;
    return Kind::Object;
}

// A number that is not finite cannot be stored again, so it counts as the wrong kind.
bool sameKind(const Json& value, const Json& model) {
    if (value.is_null() || kindOf(value) != kindOf(model)) return false;
    return !value.is_number_float() || std::isfinite(value.get<double>());
}

// Fills or repairs one member from its default; a decimal text where a number belongs is converted.
void fillMember(Json& object, const std::string& key, const Json& def, const std::string& where) {
    // Three outcomes: a missing or null member takes the default silently, a member of the right
    // kind is left alone, and another kind is converted or else replaced with a log line. Members
    // that the default document does not name are not visited, so extra data survives.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        object[key] = def;
        return;
    }
    if (sameKind(*it, def)) return;
    if (def.is_number()) {
        if (const auto d = ConfigValue::toNumber(*it)) {
            *it = *d;
            return;
        }
    }
    core::Log::error("game state: " + where + "\"" + key + "\" holds " + ConfigValue::describe(*it) +
                     "; replaced by " + ConfigValue::describe(def));
    *it = def;
}

// Numbers that are not finite cannot be stored: every save would fail. They become 0, wherever they are.
void scrubNonFinite(Json& doc) {
    // A list of pending nodes takes the place of recursion, so deep nesting does not use up the
    // call stack. The pointers stay valid because values are overwritten in place and no container
    // changes its size.
    std::vector<Json*> pending{&doc};
    int replaced = 0;
    while (!pending.empty()) {
        Json* value = pending.back();
        pending.pop_back();
        if (value->is_number_float() && !std::isfinite(value->get<double>())) {
            *value = 0;
            ++replaced;
        } else if (value->is_structured()) {
            for (auto& child : *value) pending.push_back(&child);
        }
    }
    if (replaced > 0)
        core::Log::error("game state: " + std::to_string(replaced) + " numbers that are not finite set to 0");
}

// No play ever takes a currency below 0: a negative amount is damage, and it would make every price
// unreachable for good.
void clampCurrency(Json& doc, const char* key) {
    // Indexing would create a missing member as null, so this runs after the fill-in, which
    // guarantees a number here.
    Json& amount = doc[key];
    if (!(amount.is_number() && amount.get<double>() < 0)) return;
    core::Log::error(std::string("game state: \"") + key + "\" is " + ConfigValue::describe(amount) +
                     ", below 0; set to 0");
    amount = 0;
}

// `index` is for the log alone. A null record becomes an empty one silently; other non-objects are
// logged first.
void normaliseWorld(Json& world, std::size_t index) {
    const std::string where = "world " + std::to_string(index) + " ";
    if (!world.is_object()) {
        if (!world.is_null())
            core::Log::error("game state: " + where + "record " + ConfigValue::describe(world) +
                             " replaced by an empty one");
        world = World::emptyRecord();
        return;
    }
    const Json model = World::emptyRecord();
    for (const auto& [key, def] : model.items()) fillMember(world, key, def, where);
    for (const char* list : {"creatures", "eggs", "specialPresents"}) {
        Json& entries = world[list];
        // Counted before the loop so that the difference gives the number dropped: 7 entries of
        // which 5 are objects log 2. The surviving entries keep their order.
        const auto before = entries.size();
        Json kept = Json::array();
        for (auto& entry : entries) {
            if (entry.is_object()) kept.push_back(std::move(entry));
        }
        if (kept.size() != before) {
            core::Log::error("game state: " + where + "\"" + list + "\" held " +
                             std::to_string(before - kept.size()) + " entries that are not records; dropped");
        }
        entries = std::move(kept);
    }
}

// Reads the configuration in force. If that yields no usable id, the five built-in ones stand in,
// so a broken configuration does not leave a player without records.
std::vector<std::string> configuredSuperCreatureIds() {
    std::vector<std::string> ids;
    for (const auto& entry : GameContext::gSuperCreaturesConfig()) {
        const Json& id = ConfigValue::member(entry, "id");
        if (id.is_string()) ids.push_back(id.get<std::string>());
    }
    if (ids.empty()) ids.assign(std::begin(kDefaultOrder), std::end(kDefaultOrder));
    return ids;
}

// Returns a pointer into `list`, valid until the list grows or is replaced. With duplicate ids the
// first one is found.
Json* findRecord(Json& list, const std::string& id) {
    for (auto& record : list) {
        const Json& rid = ConfigValue::member(record, "id");
        if (rid.is_string() && rid.get_ref<const std::string&>() == id) return &record;
    }
    return nullptr;
}

// Expects "superCreatures" to be a list already, which the fill-in sees to. Usable stored records
// come first in their old order, then defaults for configured ids that have none. A record whose
// id is no longer configured is kept and repaired like the others, so its progress is not lost.
void normaliseSuperCreatures(Json& doc) {
    Json& list = doc["superCreatures"];
    Json kept = Json::array();
    for (auto& record : list) {
        if (record.is_object() && ConfigValue::member(record, "id").is_string()) {
            kept.push_back(std::move(record));
        } else {
            core::Log::error("game state: super-creature record " + ConfigValue::describe(record) +
                             " has no id; dropped");
        }
    }
    for (const auto& id : configuredSuperCreatureIds()) {
        if (!findRecord(kept, id)) kept.push_back(GameContext::createDefaultSuperCreatureState(id));
    }
    for (auto& record : kept) {
        const std::string id = record["id"].get<std::string>();
        // The model carries the record's own id, so filling from it cannot change which super
        // creature the record stands for.
        const Json model = GameContext::createDefaultSuperCreatureState(id);
        for (const auto& [key, def] : model.items()) {
            fillMember(record, key, def, "super creature \"" + id + "\" ");
        }
    }
    list = std::move(kept);
}

}  // namespace

// Serves both as a new record and as the model that stored records are repaired from: a member
// added here reaches old records at the next load, and its kind here is the kind enforced.
Json GameContext::createDefaultSuperCreatureState(const std::string& id) {
    return Json{{"id", id},          {"level", 0},           {"current_fill", 1},
                {"status", "ready"}, {"is_revealed", false}, {"is_bought", false}};
}

// Also the template of normaliseGameState(): a member added here is filled into older documents,
// and the kind of its default decides which stored values are accepted. Optional members such as
// "playerId" are left out and therefore not checked there.
Json GameContext::createDefaultGameState() {
    Json superCreatures = Json::array();
    for (const char* id : kDefaultOrder) superCreatures.push_back(createDefaultSuperCreatureState(id));
    return Json{{"version", Consts::GAME_VERSION},
                {"coins", 0},
                {"stars", 10},
                {"coinsPerSec", 0},
                {"experience", 0},
                {"level", 0},
                {"maxCreatureLevelReached", 0},
                {"achievementsPacksClaimed", 0},
                {"worlds", Json::array()},
                {"superCreatures", std::move(superCreatures)},
                {"superCreatureCookingDT", Json::array()},
                {"isMusicOn", true},
                {"isSfxOn", true},
                {"isFirstEggTutorialDone", false},
                {"isFirstPresentTutorialDone", false},
                {"isFirstMergeTutorialDone", false},
                {"isFirstBuyTutorialDone", false},
                {"creaturesBoughtCoins", Json::array()},
                {"creaturesBoughtStars", Json::array()}};
}

// Ends with a usable object in `gameState` whatever the storage holds. An absent document means a
// new player; one that is unreadable or no object is first copied aside, then the default takes
// its place.
void GameContext::loadGameState() {
    // Cleared at each load, so a block set by an earlier load does not outlast it.
    statics_.saveBlocked = false;
    Json doc = createDefaultGameState();
    if (!RaveloStorage::isInitialized()) {
        core::Log::error("game state: storage is not initialised; starting from the new-player default");
    } else {
        Json stored;
        std::string rawText;
        const auto result = RaveloStorage::storageTryGet(kStateKey, stored, rawText);
        if (result == RaveloStorage::ReadResult::Read && stored.is_object()) {
            doc = std::move(stored);
        } else if (result != RaveloStorage::ReadResult::Absent) {
            const bool unreadable = result == RaveloStorage::ReadResult::Unreadable;
            // Unreadable data is kept as its raw text, since there is no parsed value to keep.
            const Json aside = unreadable ? Json(rawText) : stored;
            std::string keptAs;
            const bool kept = RaveloStorage::storageKeepAside(kAsidePrefix, aside, keptAs);
            const std::string what = unreadable ? "cannot be read back" : "is not an object";
            if (kept) {
                core::Log::error("game state: stored document " + what + "; kept as \"" + keptAs +
                                 "\", starting from the new-player default");
            } else {
                // Without a copy aside, the stored document is the last one there is, and the save
                // in checkMigration() further down would overwrite it. The flag makes save()
                // refuse.
                statics_.saveBlocked = true;
                core::Log::error("game state: stored document " + what +
                                 " and could not be kept aside; it stays stored and this run saves nothing");
            }
            RaveloStorage::reportErrorEvent(Json{{"key", kStateKey},
                                                 {"reason", unreadable ? "unreadable" : "not_an_object"},
                                                 {"kept_as", kept ? keptAs : ""}});
        }
    }
    gameState = std::move(doc);
    const Json& playerId = ConfigValue::member(gameState, "playerId");
    if (!playerId.is_null()) services.setEventParam("player_id", playerId);
    checkMigration();
    // Sent after the migration, so the value comes from the repaired document.
    services.setEventParam("current_max_creature",
                           ConfigValue::integer(gameState, "maxCreatureLevelReached", 0));
}

// Saves at every load, also when no migration ran, because the fill-in may have repaired
// something. The result is ignored: the game goes on with the state in memory.
void GameContext::checkMigration() {
    migrate(gameState);
    save();
}

// Works on any document passed in and does not save. The return value tells whether a version step
// ran, not whether the fill-in changed something.
bool GameContext::migrate(Json& doc) {
    if (!doc.is_object()) {
        core::Log::error("game state: document " + ConfigValue::describe(doc) +
                         " is not an object; using the new-player default");
        doc = createDefaultGameState();
    }
    const bool versionless = ConfigValue::member(doc, "version").is_null();
    // A document without a version counts as older than every step. The flag is remembered because
    // such a document may already hold new records, which validateSuperCreatures_10200() must then
    // keep.
    if (versionless) doc["version"] = "0.0.0";
    const Json& versionValue = doc["version"];
    std::optional<double> number;
    if (versionValue.is_string()) number = getVersionNumber(versionValue.get_ref<const std::string&>());
    if (!number)
        core::Log::warning("game state: version " + ConfigValue::describe(versionValue) +
                           " is not a version; no migration");
    bool migrated = false;
    // Both tests use the number read at the start, so one document goes through at most one step:
    // 1.1.0 takes the first, 1.2.1 the second, 1.2.0 neither.
    if (number && *number < *getVersionNumber("1.2.0")) {
        migrateTo10200(doc, versionless);
        migrated = true;
    }
    if (number && *number == *getVersionNumber("1.2.1")) {
        migrateTo10201(doc);
        migrated = true;
    }
    // Runs for every document, even one whose version could not be read, so the code after it can
    // rely on the members and their kinds.
    normaliseGameState(doc);
    doc["isMigrated"] = migrated;
    // Stamped last, after the version tests; it keeps a later load from taking the document for an
    // old one.
    doc["version"] = Consts::GAME_VERSION;
    return migrated;
}

// Makes a number that compares in version order: "1.2.0" gives 100200000, "1.2.1" gives 100200100.
// The order holds while the second and third parts stay below 1000. A suffix after an underscore
// is cut off, so "1.2.1_a" equals "1.2.1", while "1.2" has too few parts and gives nothing.
std::optional<double> GameContext::getVersionNumber(std::string_view version) {
    const auto underscore = version.find('_');
    if (underscore != std::string_view::npos) version = version.substr(0, underscore);
    double parts[3] = {0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // `pos` still marks the start of the previous part, so anything between its digits and
            // the dot is skipped.
            const auto dot = version.find('.', pos);
            if (dot == std::string_view::npos) return std::nullopt;
            pos = dot + 1;
        }
        std::size_t digits = pos;
        double value = 0;
        while (digits < version.size() && version[digits] >= '0' && version[digits] <= '9' &&
               digits - pos < 9) {
            value = value * 10 + (version[digits] - '0');
            ++digits;
        }
        if (digits == pos) return std::nullopt;
        parts[i] = value;
    }
    return parts[0] * 100000000.0 + parts[1] * 100000.0 + parts[2] * 100.0;
}

void GameContext::migrateTo10200(Json& doc, bool versionless) {
    if (!ConfigValue::isPresent(doc, "level")) doc["level"] = 0;
    if (!ConfigValue::isPresent(doc, "experience")) doc["experience"] = 0;
    validateSuperCreatures_10200(doc, versionless);
    validateLevel_10200(doc);
}

// Raises revealed super creatures below level 2 to level 2 and marks them bought. One at level 3
// is left untouched, and a level that is no number counts as 0.
void GameContext::migrateTo10201(Json& doc) {
    Json& list = doc["superCreatures"];
    if (!list.is_array()) return;  // the fill-in builds the records
    for (auto& record : list) {
        if (!record.is_object() || !isOn(record, "is_revealed")) continue;
        if (docNumber(ConfigValue::member(record, "level"), 0) < 2) {
            record["level"] = 2;
            record["is_bought"] = true;
        }
    }
}

// Derives the level from the experience and overwrites the stored one. With thresholds 100, 300
// and 600, an experience of 350 passes two and gives level 2; exactly 100 gives 0, as a threshold
// must be exceeded. The count stops at the first entry without a usable threshold.
void GameContext::validateLevel_10200(Json& doc) {
    const double experience = docNumber(ConfigValue::member(doc, "experience"), 0);
    const Json& levels = ConfigValue::member(gConfig(), "levels");
    int level = 0;
    if (levels.is_array()) {
        for (const auto& entry : levels) {
            const auto threshold = ConfigValue::toInt(ConfigValue::member(entry, "experience_to_next_level"));
            if (!threshold || !(*threshold < experience)) break;
            ++level;
        }
        // All thresholds passed: the player stands at the last level, not one beyond it.
        const int last = levels.empty() ? 0 : static_cast<int>(levels.size()) - 1;
        // With the same three thresholds, an experience of 700 counts to 3 and is brought back to
        // 2, the last index.
        if (level > last) level = last;
    }
    doc["level"] = level;
}

// Builds the five records afresh and then lays the old data over them. Old entries come from the
// list "creatures" if there is one, otherwise from "superCreatures".
void GameContext::validateSuperCreatures_10200(Json& doc, bool keepNewFormRecords) {
    const bool hasLegacyList = ConfigValue::member(doc, "creatures").is_array();
    const Json legacy = hasLegacyList ? doc["creatures"] : ConfigValue::member(doc, "superCreatures");
    const Json current = ConfigValue::member(doc, "superCreatures");

    Json records = Json::array();
    for (const char* id : kLegacyIndexOrder) records.push_back(createDefaultSuperCreatureState(id));

    // A document without a version may already hold records of the new form: they are kept.
    if (keepNewFormRecords && current.is_array()) {
        for (const auto& record : current) {
            const Json& id = ConfigValue::member(record, "id");
            if (!id.is_string() || ConfigValue::isPresent(record, "index")) continue;
            // Copies member by member over the default, so members the stored record lacks keep
            // their default. An id outside the five finds no slot and is not carried over.
            if (Json* slot = findRecord(records, id.get<std::string>())) {
                for (const auto& [key, value] : record.items()) (*slot)[key] = value;
            }
        }
    }
    if (legacy.is_array()) {
        for (const auto& entry : legacy) {
            if (!ConfigValue::isPresent(entry, "index")) continue;  // a new-form record, handled above
            const auto index = ConfigValue::toInt(ConfigValue::member(entry, "index"));
            const auto amount = ConfigValue::toInt(ConfigValue::member(entry, "amount"));
            // The index must fall within the five records, as it addresses `records` directly
            // below, and an amount below 1 means there is no creature to convert.
            if (!index || *index < 0 || *index > 4 || !amount || *amount < 1) {
                core::Log::warning("game state: legacy super-creature entry " + ConfigValue::describe(entry) +
                                   " skipped");
                continue;
            }
            Json& record = records[static_cast<std::size_t>(*index)];
            // An amount of 1 becomes level 0, 2 becomes 1, and 3 or more becomes 2. These entries
            // are applied last, so they win over a new-form record for the same super creature.
            record["level"] = std::min(*amount - 1, 2);
            record["is_revealed"] = true;
            record["is_bought"] = true;
        }
    }
    doc["superCreatures"] = std::move(records);
}

// The order matters. Non-finite numbers go first, so a damaged "stars" becomes 0 and not the
// default 10. The fill-in then guarantees numbers and lists for the steps that follow.
void GameContext::normaliseGameState(Json& doc) {
    if (!doc.is_object()) doc = createDefaultGameState();
    scrubNonFinite(doc);
    const Json model = createDefaultGameState();
    for (const auto& [key, def] : model.items()) fillMember(doc, key, def, "");
    clampCurrency(doc, "coins");
    clampCurrency(doc, "stars");
    Json& worldRecords = doc["worlds"];
    for (std::size_t i = 0; i < worldRecords.size(); ++i) normaliseWorld(worldRecords[i], i);
    normaliseSuperCreatures(doc);
}

// Applies the gift to the state in memory and leaves saving to a later save(). The mark
// "playerGotPerk" stops a second run, which would overwrite the player's worlds and currency
// again.
void GameContext::checkIfThisIsPerkPlayer() {
    if (!gameState.is_object()) return;
    const Json& playerId = ConfigValue::member(gameState, "playerId");
    if (!playerId.is_string() || settings.perkPlayerId.empty() ||
        playerId.get_ref<const std::string&>() != settings.perkPlayerId ||
        ConfigValue::isPresent(gameState, "playerGotPerk")) {
        return;
    }
    gameState["coins"] = 33333333;
    gameState["stars"] = 2000;
    gameState["achievementsPacksClaimed"] = 3;
    // 54 / 6 + 1 makes ten worlds: nine with six creatures each, levels 0 to 53, and a tenth with
    // two of level 54. The worlds the player had are replaced.
    createDefaultJson(54, gameState);
    for (std::size_t w = 0; w < 3 && w < gameState["worlds"].size(); ++w)
        gameState["worlds"][w]["isClosed"] = true;
    if (!gameState["superCreatures"].is_array()) gameState["superCreatures"] = Json::array();
    for (auto& record : gameState["superCreatures"]) {
        if (!record.is_object()) continue;
        record["is_bought"] = true;
        record["is_revealed"] = true;
        record["level"] = 3;
    }
    forceLevelUp = 14;
    gameState["playerGotPerk"] = true;
}

// Rewrites the worlds, the time of the last coins and the highest level in `doc`, and leaves its
// other members alone. Six levels belong to a world, and the top level is placed twice: for 7 the
// first world holds 0 to 5 and the second holds 6, 7, 7. A negative level counts as 0.
Json& GameContext::createDefaultJson(int maxLevel, Json& doc) {
    if (maxLevel < 0) maxLevel = 0;
    const int worldCount = maxLevel / 6 + 1;
    Json worldRecords = Json::array();
    for (int w = 0; w < worldCount; ++w) {
        Json creatures = Json::array();
        const int last = std::min(6 * w + 5, maxLevel);
        for (int level = 6 * w; level <= last; ++level) {
            creatures.push_back(createCreatureDunamic(level));
            if (level == maxLevel) creatures.push_back(createCreatureDunamic(level));
        }
        // The world record of the gift; "specialPresents" is added so that the record is complete.
        worldRecords.push_back(Json{{"halfEggTime", nullptr},
                                    {"presents", 0},
                                    {"eggs", Json::array()},
                                    {"presentsUnlockWorld", 0},
                                    {"eggsOpened", 0},
                                    {"creatures", std::move(creatures)},
                                    {"superEggs", Json::array()},
                                    {"isClosed", false},
                                    {"specialPresents", Json::array()}});
    }
    doc["worlds"] = std::move(worldRecords);
    doc["lastCoinsAddedAt"] = wallNow();
    doc["maxCreatureLevelReached"] = maxLevel;
    return doc;
}

// Takes two draws from the run's generator, x before y, so the same random sequence gives the same
// positions.
Json GameContext::createCreatureDunamic(int level) {
    const double x = randomUnit();
    const double y = randomUnit();
    return Json{{"pos_x", x}, {"pos_y", y}, {"level", level}};
}

// Returns false when nothing was written: while a world is closing, without a proper state, when
// saving is blocked or when the storage is not ready. Otherwise the storage's own result is passed
// on.
bool GameContext::save() {
    if (GameScene::isClosingWorld) return false;
    if (!gameState.is_object()) return false;
    if (statics_.saveBlocked) {
        core::Log::warning("game state: not saved, the unreadable stored document is kept in place");
        return false;
    }
    if (!RaveloStorage::isInitialized()) {
        core::Log::error("game state: not saved, storage is not initialised");
        return false;
    }
    if (prepareSavedState.hasListeners()) {
        // Listeners work on a copy, so what they change for storage does not leak into the running
        // game. Without listeners the copy is spared.
        Json stored = gameState;
        prepareSavedState.emit(stored);
        return RaveloStorage::storageSet(kStateKey, stored);
    }
    return RaveloStorage::storageSet(kStateKey, gameState);
}

}  // namespace plimora
