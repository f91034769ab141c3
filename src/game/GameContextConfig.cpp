// The configuration in force, the lists and switches taken from it, and the interstitial gate.
#include <algorithm>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "platform/JsonRead.h"

namespace plimora {

namespace {

using Json = platform::Json;

// At namespace scope because defaultConfig() hands out a reference to it, which must outlive the
// call; const, so no caller can fill it.
const Json kEmptyObject = Json::object();

// Gives the parsed text, or null after logging why there is none. A file whose whole text is the
// JSON value null gives the same result without a log line, and buildDefaultConfig() treats it as
// a failure too. `name` serves the messages alone.
Json parseFile(std::string_view text, const char* name) {
    // The depth is measured on the raw text, so a document nested too deeply is refused before a
    // tree is built from it.
    if (!platform::JsonRead::textWithinDepth(text)) {
        core::Log::error(std::string("configuration: \"") + name +
                         "\" of the pack \"web\" nests deeper than " +
                         std::to_string(platform::JsonRead::MAX_DEPTH) + " levels");
        return nullptr;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        core::Log::error(std::string("configuration: \"") + name +
                         "\" of the pack \"web\" is not JSON: " + e.what());
        return nullptr;
    }
}

// Logs a list the game needs that the document lacks or holds as another kind.
void checkList(const Json& config, const char* key, bool required) {
    const Json& value = ConfigValue::member(config, key);
    if (value.is_array()) return;
    // An optional list may be missing without a word, but one of the wrong kind is logged even
    // when it is optional. The document itself stays as it is; reading it as empty is left to the
    // readers, as viewOf() does.
    if (required || !value.is_null()) {
        core::Log::error(std::string("configuration: \"") + key + "\" is " +
                         (value.is_null() ? "missing" : ConfigValue::describe(value)) +
                         ", not a list; read as empty");
    }
}

// The member of the document in force when it has the kind; else `detached`, emptied, so an edit made
// to it reaches nothing that is kept. Each list has its own, so holding one does not empty another.
Json& viewOf(const char* key, Json::value_t kind, Json& detached) {
    // The document is looked up at each call, so a list fetched after setConfig() comes from the
    // new one. A reference kept from before belongs to the old document and may dangle once that
    // is released.
    Json& config = GameContext::gConfig();
    if (config.is_object()) {
        const auto it = config.find(key);
        if (it != config.end() && it->type() == kind) return *it;
    }
    if (detached != Json(kind)) detached = Json(kind);
    return detached;
}

}  // namespace

// Both texts are parsed before either result is tested, so one run logs the faults of both files.
// The result is an object with the creature list inside it, or null.
Json GameContext::buildDefaultConfig(std::string_view configText, std::string_view creaturesText) {
    Json config = parseFile(configText, "config.json");
    Json creatures = parseFile(creaturesText, "creatures.json");
    if (config.is_null() || creatures.is_null()) return nullptr;
    if (!config.is_object()) {
        core::Log::error("configuration: \"config.json\" of the pack \"web\" is not an object");
        return nullptr;
    }
    if (!creatures.is_array()) {
        core::Log::error("configuration: \"creatures.json\" of the pack \"web\" is not a list");
        return nullptr;
    }
    // Replaces a member "creatures" that config.json may hold itself: the separate file wins.
    config["creatures"] = std::move(creatures);
    return config;
}

// A value that is not an object acts as a reset, since defaultConfig() then builds from the pack
// again.
void GameContext::setDefaultConfig(Json config) { statics_.defaultConfig = std::move(config); }

// Built at the first call that finds the pack loaded, then kept. A failed build is not remembered:
// the caller gets the empty object and the next call tries again.
const Json& GameContext::defaultConfig() {
    Json& kept = statics_.defaultConfig;
    if (kept.is_object()) return kept;
    Json built = loadDefaultConfigFromPack();
    if (built.is_object()) {
        kept = std::move(built);
        return kept;
    }
    return kEmptyObject;
}

// Needs a document behind the pointer. setConfig() keeps that true by turning a null pointer into
// an empty object.
Json& GameContext::gConfig() { return *statics_.config; }

// Shares ownership, so a holder keeps its document alive after setConfig() has put another in
// force.
std::shared_ptr<Json> GameContext::sharedConfig() { return statics_.config; }

Json& GameContext::gWorldsConfig() {
    static Json detached = Json::array();
    return viewOf("worlds", Json::value_t::array, detached);
}

Json& GameContext::gCreaturesConfig() {
    static Json detached = Json::array();
    return viewOf("creatures", Json::value_t::array, detached);
}

Json& GameContext::gSuperCreaturesConfig() {
    static Json detached = Json::array();
    return viewOf("super_creatures", Json::value_t::array, detached);
}

Json& GameContext::gAchievementsConfigs() {
    static Json detached = Json::array();
    return viewOf("achievements", Json::value_t::array, detached);
}

Json& GameContext::gPresentProbabilityConfig() {
    static Json detached = Json::array();
    return viewOf("present_probability", Json::value_t::array, detached);
}

Json& GameContext::gLocalNotifications() {
    static Json detached = Json::object();
    return viewOf("local_notifications", Json::value_t::object, detached);
}

// The smaller of "max_world" and the length of "worlds", not below 0: with 8 configured and 5
// listed it gives 5, with -2 it gives 0. Callers can thus use it as a bound for indexing the list.
int GameContext::get_maxWorld() {
    const Json& config = gConfig();
    if (!config.is_object()) return 0;
    const int configured = std::max(0, ConfigValue::integer(config, "max_world", 0));
    return std::min(configured, static_cast<int>(gWorldsConfig().size()));
}

// Works on a copy, because the other overload may rewrite the document it is given.
void GameContext::setConfig(const Json& config) { setConfig(std::make_shared<Json>(config)); }

// Takes the caller's document itself, not a copy: a non-object is overwritten with {} in place,
// and later edits through the caller's pointer show in the configuration in force.
void GameContext::setConfig(std::shared_ptr<Json> config) {
    if (!config) config = std::make_shared<Json>(nullptr);
    if (!config->is_object()) {
        core::Log::error("configuration: the configuration in force is " + ConfigValue::describe(*config) +
                         ", not an object");
        *config = Json::object();
    }
    // Must come before the checks, since gWorldsConfig() below reads the configuration in force
    // and not the argument.
    statics_.config = std::move(config);
    const Json& document = gConfig();
    checkList(document, "worlds", true);
    checkList(document, "creatures", true);
    checkList(document, "super_creatures", true);
    checkList(document, "achievements", false);
    checkList(document, "present_probability", false);
    checkList(document, "levels", true);
    if (!ConfigValue::member(document, "local_notifications").is_object())
        core::Log::error("configuration: \"local_notifications\" is missing or not an object; read as empty");

    const Json& maxWorldValue = ConfigValue::member(document, "max_world");
    const auto configured = ConfigValue::toInt(maxWorldValue);
    const std::size_t listed = gWorldsConfig().size();
    // These branches just log. The cap itself is applied by get_maxWorld() whenever it is asked.
    if (!configured) {
        core::Log::error("configuration: \"max_world\" is " + ConfigValue::describe(maxWorldValue) +
                         ", not a number; no world can be played");
    } else if (*configured > static_cast<int>(listed)) {
        core::Log::error("configuration: \"max_world\" is " + std::to_string(*configured) +
                         " but \"worlds\" lists only " + std::to_string(listed) + "; playing " +
                         std::to_string(listed) + " worlds");
    }
}

// Switches are turned on here and not off: a key that is false or missing leaves a switch that is
// already true as it was.
void GameContext::applyAdSwitches() {
    const auto take = [](const char* key, bool& target) {
        if (ConfigValue::isTrue(ConfigValue::member(gConfig(), key))) target = true;
    };
    take("show_ad_on_no_action_5_sec", showAdOnNoAction5Sec);
    take("show_ad_every_no_action_5_sec", showAdEveryNoAction5Sec);
    take("show_ad_on_wiki_open", showAdOnWikiOpen);
    take("show_ad_on_world_change_and_no_action_3_sec", showAdOnWorldChangeAndNoAction3Sec);
    take("show_ad_on_world_change_to_first", showAdOnWorldChangeToFirst);
}

void GameContext::clampMaxCreatureLevel() {
    if (!gameState.is_object()) return;
    // The bound is the entry "max_world" names; a list that ends before it sets no bound.
    const int maxWorld = ConfigValue::integer(gConfig(), "max_world", 0);
    const Json& list = gWorldsConfig();
    // With "max_world" 3 and five worlds the bound comes from index 2. If that entry says 17, a
    // stored level of 20 becomes 17 and one of 12 stays.
    if (maxWorld <= 0 || static_cast<std::size_t>(maxWorld) > list.size()) return;
    const Json& last = list[static_cast<std::size_t>(maxWorld - 1)];
    const auto bound = ConfigValue::toInt(ConfigValue::member(last, "max_creature_level"));
    if (!bound || *bound < 0) return;  // no upper bound
    const double reached = ConfigValue::toNumber(gameState["maxCreatureLevelReached"]).value_or(0);
    if (reached > *bound) gameState["maxCreatureLevelReached"] = *bound;
}

// A key that is not present leaves its earlier value standing. The links are copied as they are,
// without a check of their kind.
void GameContext::initLinksFromConfig() {
    const Json& config = gConfig();
    if (ConfigValue::isPresent(config, "show_link_to_native_app")) {
        gShowLinkToNativeApp = ConfigValue::isTrue(ConfigValue::member(config, "show_link_to_native_app"));
    }
    const auto copy = [&config](const char* key, Json& target) {
        if (ConfigValue::isPresent(config, key)) target = ConfigValue::member(config, key);
    };
    copy("ios_link", gIosLink);
    copy("app_store_link", gAppStoreLink);
    copy("android_link", gAndroidLink);
    copy("google_play_link", gPlayStoreLink);
}

void GameContext::applyConfiguration(const Json& config) {
    applyConfiguration(std::make_shared<Json>(config));
}

// The configuration goes in first because loading the state reads it: the migration takes "levels"
// from it and the fill-in takes the super-creature ids. The clamp needs both the configuration and
// the loaded state.
void GameContext::applyConfiguration(std::shared_ptr<Json> config) {
    setConfig(std::move(config));
    loadGameState();
    // Read before the clamp below, as the start-up reads it.
    maxCreatureLevelReached.set(ConfigValue::integer(gameState, "maxCreatureLevelReached", 0));
    applyAdSwitches();
    clampMaxCreatureLevel();
    initLinksFromConfig();
    Consts::applyConfig(gConfig());
}

GameContext::Json GameContext::loadDefaultConfigFromPack() {
    if (!configPack) {
        core::Log::error("configuration: the pack \"web\" is not loaded; no built-in configuration yet");
        return nullptr;
    }
    const auto* config = configPack->file("config.json", false);
    const auto* creatures = configPack->file("creatures.json", false);
    // The message names one file; when both are missing that is config.json.
    if (!config || !creatures) {
        core::Log::error(std::string("configuration: the pack \"web\" lacks \"") +
                         (config ? "creatures.json" : "config.json") + "\"");
        return nullptr;
    }
    return buildDefaultConfig(config->text(), creatures->text());
}

double GameContext::getNextMidrollThreshold() {
    const auto& list = Consts::SECONDS_BETWEEN_MIDROLLS;
    if (list.empty()) return 0;
    // The count of midrolls shown picks the entry, and the last entry serves from then on. With
    // {60, 120, 300} the thresholds are 60, 120, 300, 300 and so on. An empty list gives 0.
    const auto shown = static_cast<std::size_t>(std::max(0, GameScene::midrollsShown));
    return list[std::min(shown, list.size() - 1)];
}

bool GameContext::showMidrollIfPossible() {
    if (ConfigValue::toNumber(ConfigValue::member(gameState, "purchasedCount")).value_or(0) > 0) return false;
    if (GameScene::isPreventMidroll || GameScene::isClosingWorld) return false;
    // Written as a negated "greater than" so that a time that is not a number also refuses; a time
    // equal to the threshold refuses too.
    if (!(GameScene::midrollDT > getNextMidrollThreshold())) return false;
    if (!services.interstitialAvailable()) return false;
    services.showInterstitial();
    services.report("show_midroll_called", Json::object());
    return true;
}

}  // namespace plimora
