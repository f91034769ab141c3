// Checks that a game-state document has the shape every reader relies on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/GameContext.h"
#include "platform/Json.h"

namespace plimora::test {

// Takes the default document as the model: each of its members must be present with the same kind
// of value. Worlds, the five named super creatures, the version and isMigrated are then checked
// more closely. The first mismatch ends the check and is named in the failure; additional members
// are accepted.
inline ::testing::AssertionResult isCompleteGameState(const platform::Json& doc) {
    if (!doc.is_object()) return ::testing::AssertionFailure() << "not an object";
    const platform::Json model = GameContext::createDefaultGameState();
    for (const auto& [key, def] : model.items()) {
        const auto it = doc.find(key);
        if (it == doc.end()) return ::testing::AssertionFailure() << "missing " << key;
        // Compares kinds in groups, so an integer default such as 0 also accepts 1500.5, which a
        // comparison of the exact JSON types would refuse.
        const bool same = (def.is_number() && it->is_number()) || (def.is_boolean() && it->is_boolean()) ||
                          (def.is_string() && it->is_string()) || (def.is_array() && it->is_array()) ||
                          (def.is_object() && it->is_object());
        if (!same) return ::testing::AssertionFailure() << key << " holds " << it->dump();
    }
    // The document is const, so indexing it needs a key that exists. The model check above has to
    // come first for that reason.
    for (const auto& world : doc["worlds"]) {
        if (!world.is_object()) return ::testing::AssertionFailure() << "world record " << world.dump();
        for (const char* list : {"creatures", "superEggs", "eggs", "specialPresents"}) {
            if (!world.contains(list) || !world[list].is_array())
                return ::testing::AssertionFailure() << "world lacks " << list;
        }
        // superEggs is left out here: it must be an array, but its entries may be of any kind.
        for (const char* list : {"creatures", "eggs", "specialPresents"}) {
            for (const auto& entry : world[list]) {
                if (!entry.is_object())
                    return ::testing::AssertionFailure() << list << " entry " << entry.dump();
            }
        }
        if (!world.contains("presents") || !world["presents"].is_number())
            return ::testing::AssertionFailure() << "presents";
        if (!world.contains("eggsOpened") || !world["eggsOpened"].is_number())
            return ::testing::AssertionFailure() << "eggsOpened";
        if (!world.contains("isClosed") || !world["isClosed"].is_boolean())
            return ::testing::AssertionFailure() << "isClosed";
    }
    // Records are found by id, so their order is free and further ids may occur. The scan goes on
    // after a match, so a duplicate of a named record must be complete too.
    for (const char* id : {"higher_creatures_in_eggs", "shorter_eggs_time", "auto_merge",
                           "shorter_present_time", "multiply_coins"}) {
        bool found = false;
        for (const auto& record : doc["superCreatures"]) {
            if (!record.is_object() || !record.contains("id"))
                return ::testing::AssertionFailure() << "record " << record.dump();
            if (record["id"] == id) {
                found = true;
                for (const char* field : {"level", "current_fill"}) {
                    if (!record.contains(field) || !record[field].is_number())
                        return ::testing::AssertionFailure() << id << " " << field;
                }
                if (!record.contains("status") || !record["status"].is_string())
                    return ::testing::AssertionFailure() << id;
                for (const char* field : {"is_revealed", "is_bought"}) {
                    if (!record.contains(field) || !record[field].is_boolean())
                        return ::testing::AssertionFailure() << id << " " << field;
                }
            }
        }
        if (!found) return ::testing::AssertionFailure() << "no record for " << id;
    }
    // The model check accepts any text as the version; only the current one passes here.
    if (doc["version"] != "1.2.6")
        return ::testing::AssertionFailure() << "version " << doc["version"].dump();
    // The default document has no isMigrated, so the model check cannot cover it. Loading or
    // migrating adds it, and a fresh default fails at this point.
    if (!doc.contains("isMigrated") || !doc["isMigrated"].is_boolean())
        return ::testing::AssertionFailure() << "isMigrated";
    return ::testing::AssertionSuccess();
}

}  // namespace plimora::test
