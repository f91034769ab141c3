// The configuration in force, the lists and switches taken from it, and the interstitial gate.
#include <algorithm>

#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/PlaySceneCounters.h"

namespace plimora {

namespace {

using Json = platform::Json;

Json keptDefaultConfig = nullptr;
const Json kEmptyObject = Json::object();

Json parseFile(std::string_view text, const char* name) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        core::Log::error(std::string("configuration: \"") + name +
                         "\" of the pack \"web\" is not JSON: " + e.what());
        return nullptr;
    }
}

Json takeList(const Json& config, const char* key, bool required) {
    const Json& value = ConfigValue::member(config, key);
    if (value.is_array()) return value;
    if (required || !value.is_null()) {
        core::Log::error(std::string("configuration: \"") + key + "\" is " +
                         (value.is_null() ? "missing" : ConfigValue::describe(value)) +
                         ", not a list; read as empty");
    }
    return Json::array();
}

}  // namespace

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
    config["creatures"] = std::move(creatures);
    return config;
}

void GameContext::setDefaultConfig(Json config) { keptDefaultConfig = std::move(config); }

const Json& GameContext::defaultConfig() {
    if (keptDefaultConfig.is_object()) return keptDefaultConfig;
    Json built = loadDefaultConfigFromPack();
    if (built.is_object()) {
        keptDefaultConfig = std::move(built);
        return keptDefaultConfig;
    }
    return kEmptyObject;
}

int GameContext::get_maxWorld() {
    if (!gConfig.is_object()) return 0;
    const int configured = std::max(0, ConfigValue::integer(gConfig, "max_world", 0));
    const Json& worldList = ConfigValue::member(gConfig, "worlds");
    const int listed = worldList.is_array() ? static_cast<int>(worldList.size()) : 0;
    return std::min(configured, listed);
}

void GameContext::setConfig(const Json& config) {
    if (config.is_object()) {
        gConfig = config;
    } else {
        core::Log::error("configuration: the configuration in force is " + ConfigValue::describe(config) +
                         ", not an object");
        gConfig = Json::object();
    }
    gWorldsConfig = takeList(gConfig, "worlds", true);
    gCreaturesConfig = takeList(gConfig, "creatures", true);
    gSuperCreaturesConfig = takeList(gConfig, "super_creatures", true);
    gAchievementsConfigs = takeList(gConfig, "achievements", false);
    gPresentProbabilityConfig = takeList(gConfig, "present_probability", false);
    (void)takeList(gConfig, "levels", true);
    const Json& notifications = ConfigValue::member(gConfig, "local_notifications");
    if (notifications.is_object()) {
        gLocalNotifications = notifications;
    } else {
        core::Log::error("configuration: \"local_notifications\" is missing or not an object; read as empty");
        gLocalNotifications = Json::object();
    }

    const Json& maxWorldValue = ConfigValue::member(gConfig, "max_world");
    const auto configured = ConfigValue::toInt(maxWorldValue);
    if (!configured) {
        core::Log::error("configuration: \"max_world\" is " + ConfigValue::describe(maxWorldValue) +
                         ", not a number; no world can be played");
    } else if (*configured > static_cast<int>(gWorldsConfig.size())) {
        core::Log::error("configuration: \"max_world\" is " + std::to_string(*configured) +
                         " but \"worlds\" lists only " + std::to_string(gWorldsConfig.size()) + "; playing " +
                         std::to_string(gWorldsConfig.size()) + " worlds");
    }
}

void GameContext::applyAdSwitches() {
    const auto take = [](const char* key, bool& target) {
        if (ConfigValue::isTrue(ConfigValue::member(gConfig, key))) target = true;
    };
    take("show_ad_on_no_action_5_sec", showAdOnNoAction5Sec);
    take("show_ad_every_no_action_5_sec", showAdEveryNoAction5Sec);
    take("show_ad_on_wiki_open", showAdOnWikiOpen);
    take("show_ad_on_world_change_and_no_action_3_sec", showAdOnWorldChangeAndNoAction3Sec);
    take("show_ad_on_world_change_to_first", showAdOnWorldChangeToFirst);
}

void GameContext::clampMaxCreatureLevel() {
    const int maxWorld = get_maxWorld();
    if (maxWorld <= 0 || !gameState.is_object()) return;
    const Json& last = gConfig["worlds"][static_cast<std::size_t>(maxWorld - 1)];
    const auto bound = ConfigValue::toInt(ConfigValue::member(last, "max_creature_level"));
    if (!bound || *bound < 0) return;  // no upper bound
    const double reached = ConfigValue::toNumber(gameState["maxCreatureLevelReached"]).value_or(0);
    if (reached > *bound) gameState["maxCreatureLevelReached"] = *bound;
}

void GameContext::initLinksFromConfig() {
    if (ConfigValue::isPresent(gConfig, "show_link_to_native_app")) {
        gShowLinkToNativeApp = ConfigValue::isTrue(gConfig["show_link_to_native_app"]);
    }
    const auto copy = [](const char* key, Json& target) {
        if (ConfigValue::isPresent(gConfig, key)) target = gConfig[key];
    };
    copy("ios_link", gIosLink);
    copy("app_store_link", gAppStoreLink);
    copy("android_link", gAndroidLink);
    copy("google_play_link", gPlayStoreLink);
}

void GameContext::applyConfiguration(const Json& config) {
    setConfig(config);
    loadGameState();
    // Read before the clamp below, as the start-up reads it.
    maxCreatureLevelReached.set(ConfigValue::integer(gameState, "maxCreatureLevelReached", 0));
    applyAdSwitches();
    clampMaxCreatureLevel();
    initLinksFromConfig();
    Consts::applyConfig(gConfig);
}

GameContext::Json GameContext::loadDefaultConfigFromPack() {
    if (!configPack) {
        core::Log::error("configuration: the pack \"web\" is not loaded; no built-in configuration yet");
        return nullptr;
    }
    const auto* config = configPack->file("config.json", false);
    const auto* creatures = configPack->file("creatures.json", false);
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
    const auto shown = static_cast<std::size_t>(std::max(0, PlaySceneCounters::midrollsShown));
    return list[std::min(shown, list.size() - 1)];
}

bool GameContext::showMidrollIfPossible() {
    if (ConfigValue::toNumber(ConfigValue::member(gameState, "purchasedCount")).value_or(0) > 0) return false;
    if (PlaySceneCounters::isPreventMidroll || PlaySceneCounters::isClosingWorld) return false;
    if (!(PlaySceneCounters::midrollDT > getNextMidrollThreshold())) return false;
    if (!services.interstitialAvailable()) return false;
    services.showInterstitial();
    services.report("show_midroll_called", Json::object());
    return true;
}

}  // namespace plimora
