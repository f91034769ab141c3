// Stored game-state text through reading, migration, fill-in and the save's serialisation: nothing
// may escape, and every document that comes out has the shape the game's readers rely on.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/ManualMonotonicClock.h"
#include "core/ManualWallClock.h"
#include "engine/Engine.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "liveops/RaveloStorage.h"
#include "platform/Json.h"
#include "platform/LocalStore.h"
#include "platform/ValueText.h"

namespace {

using platform::Json;
using plimora::GameContext;

// A small configuration with the members the migration reads.
const char* const kConfig = R"({
  "max_world": 2,
  "worlds": [{"max_creature_level": 5}, {"max_creature_level": 11}],
  "creatures": [{"base_income_passive": 0.2}, {"base_income_passive": "0.82"}],
  "levels": [{"experience_to_next_level": 10}, {"experience_to_next_level": "25"},
             {"experience_to_next_level": 50}],
  "super_creatures": [{"id": "higher_creatures_in_eggs", "index": 0}, {"id": "shorter_eggs_time", "index": 1},
                      {"id": "auto_merge", "index": 2}, {"id": "shorter_present_time", "index": 3},
                      {"id": "multiply_coins", "index": 4}],
  "local_notifications": {}
})";

std::size_t depth(const Json& doc) {
    std::vector<std::pair<const Json*, std::size_t>> pending{{&doc, 1}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [value, level] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, level);
        if (value->is_structured()) {
            for (const auto& child : *value) pending.emplace_back(&child, level + 1);
        }
    }
    return deepest;
}

bool complete(const Json& doc) {
    if (!doc.is_object() || doc["version"] != plimora::Consts::GAME_VERSION ||
        !doc["isMigrated"].is_boolean())
        return false;
    const Json model = GameContext::createDefaultGameState();
    for (const auto& [key, def] : model.items()) {
        const auto it = doc.find(key);
        if (it == doc.end() || it->type() == Json::value_t::null) return false;
        if (def.is_number() != it->is_number() || def.is_boolean() != it->is_boolean() ||
            def.is_string() != it->is_string() || def.is_array() != it->is_array()) {
            return false;
        }
    }
    for (const auto& world : doc["worlds"]) {
        if (!world.is_object()) return false;
        for (const char* list : {"creatures", "superEggs", "eggs", "specialPresents"}) {
            if (!world.contains(list) || !world[list].is_array()) return false;
        }
        for (const char* list : {"creatures", "eggs", "specialPresents"}) {
            for (const auto& entry : world[list]) {
                if (!entry.is_object()) return false;
            }
        }
        if (!world["presents"].is_number() || !world["eggsOpened"].is_number() ||
            !world["isClosed"].is_boolean())
            return false;
    }
    for (const auto& entry : GameContext::gSuperCreaturesConfig()) {
        bool found = false;
        for (const auto& record : doc["superCreatures"]) {
            if (!record.is_object() || !record["id"].is_string()) return false;
            if (record["id"] == entry["id"]) {
                found = record["level"].is_number() && record["current_fill"].is_number() &&
                        record["status"].is_string() && record["is_revealed"].is_boolean() &&
                        record["is_bought"].is_boolean();
            }
        }
        if (!found) return false;
    }
    return true;
}

std::filesystem::path storeDir;

// The whole load through the storage: the text as the store holds it, read, kept aside when bad,
// migrated, filled in and saved.
void loadThroughStorage(std::string_view text) {
    std::filesystem::remove(storeDir / "fuzz.store");
    {
        auto store = platform::LocalStore::open(storeDir, "fuzz");
        store->set("fuzzgameState", std::string(text));
        if (!store->flush()) std::abort();
    }
    plimora::RaveloStorage::init(storeDir, "fuzz", "fuzz");
    try {
        GameContext::loadGameState();
    } catch (...) {
        std::abort();
    }
    if (!complete(GameContext::gameState)) std::abort();
    if (plimora::RaveloStorage::storageGet("gameState") != GameContext::gameState) std::abort();
    plimora::RaveloStorage::shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setSink([](core::LogLevel, std::string_view) {});
    // The game reads time and randomness from the run's engine: manual clocks and one seed, so that a
    // crash replays.
    static engine::Engine engine{
        engine::EngineOptions{.wallClock = std::make_unique<core::ManualWallClock>(),
                              .monotonicClock = std::make_unique<core::ManualMonotonicClock>(),
                              .seed = 1}};
    GameContext::setConfig(Json::parse(kConfig));
    // Memory-backed when the system has it: every input is written and flushed.
    const std::filesystem::path shm = "/dev/shm";
    storeDir = (std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path()) /
               ("plimora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(storeDir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(storeDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 2) {
        loadThroughStorage(text);
        return 0;
    }
    Json doc;
    std::string error;
    if (data[0] & 1) {
        // The stored form: the typed value text the storage keeps.
        if (!platform::ValueText::tryRead(text, doc, error)) doc = nullptr;
    } else {
        // A document written as JSON, which reaches deeper into the migrations.
        doc = Json::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded()) doc = nullptr;
    }
    try {
        GameContext::migrate(doc);
    } catch (...) {
        std::abort();  // nothing may escape the loading of a stored document
    }
    if (!complete(doc)) std::abort();
    // Migrating again changes nothing but the flag, and the result can be stored and read back.
    Json again = doc;
    GameContext::migrate(again);
    again["isMigrated"] = doc["isMigrated"];
    if (again != doc) std::abort();
    // Every document the storage can hold at all (nesting within its limit) can be saved again.
    std::string stored;
    if (platform::ValueText::write(doc, stored)) {
        if (platform::ValueText::read(stored, nullptr) != doc) std::abort();
    } else if (depth(doc) <= 200) {
        std::abort();
    }
    return 0;
}
