/*
 * Moves the player through the configured table of levels and pays each level's reward. Experience
 * enters through set_experience, which calls levelUp when the current threshold is reached;
 * goToLevel repeats levelUp silently for a jump. The table copy and the index live in static
 * members, while the index is also mirrored into the game-state document, where experience and the
 * reward counters are kept. init must run first: until it has filled the table, current() is null
 * and levelUp only logs.
 */
#include "game/LevelStepper.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/DebugQuery.h"
#include "core/Log.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/Resources.h"
#include "game/SuperCreature.h"

namespace plimora {

namespace {

using Json = platform::Json;

constexpr double kCookingDTAfterJump = 2147483647;

// Answers 0 for an empty table as well, so the clamps that use it as their upper bound keep a
// valid range.
int lastIndex() { return std::max(0, static_cast<int>(LevelStepper::levels().size()) - 1); }

// Thresholds count in whole experience, whatever the configuration writes.
double threshold(const Json* entry) {
    // A null entry counts as 0, which lets level 0, having no previous level, start its span at
    // zero experience.
    return entry ? std::trunc(ConfigValue::number(*entry, "experience_to_next_level", 0)) : 0;
}

std::string rewardType(const Json& entry) {
    const Json& value = ConfigValue::member(entry, "rewardType");
    return value.is_string() ? value.get<std::string>() : std::string();
}

const Json& firstRewardParam(const Json& entry) {
    return ConfigValue::at(ConfigValue::member(entry, "rewardParams"), 0);
}

void addToCounter(const char* key) {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    const int count = ConfigValue::integer(doc, key, 0);
    // The counter stays at INT_MAX instead of overflowing.
    doc[key] = count < INT_MAX ? count + 1 : count;
}

// A level's reward stars taken back, as far as the player still has them.
void takeStars(double amount) {
    // Limited to the spendable balance, because the stars may already be spent: with a reward of 5
    // and 3 left, 3 are taken. A negative amount takes nothing.
    const double taken =
        std::clamp(amount, 0.0, std::max(0.0, Resources::spendable(Resources::Currency::Stars)));
    if (!Resources::trySpend(Resources::Currency::Stars, taken))
        core::Log::error("player levels: the reward stars of a skipped level could not be taken back");
}

}  // namespace

const Json* LevelStepper::current() {
    // With a table present the index is valid without a check here, since set_currentIndex clamps
    // every value it stores.
    if (levels_.empty()) return nullptr;
    return &levels_[static_cast<std::size_t>(currentIndex_)];
}

const Json* LevelStepper::previous() {
    if (levels_.empty() || currentIndex_ == 0) return nullptr;
    return &levels_[static_cast<std::size_t>(currentIndex_ - 1)];
}

int LevelStepper::set_currentIndex(int value) {
    currentIndex_ = std::clamp(value, 0, lastIndex());
    if (GameContext::gameState.is_object()) GameContext::gameState["level"] = currentIndex_;
    return currentIndex_;
}

// Also true for an empty table, so set_experience does not try to level up without one.
bool LevelStepper::isTopLevel() { return currentIndex_ + 1 >= static_cast<int>(levels_.size()); }

double LevelStepper::experienceNeeded() {
    if (isTopLevel()) return 1;
    const double from = threshold(previous());
    // Thresholds are totals, not amounts per level. With thresholds 100 and 300 for levels 0 and
    // 1, an experience of 150 at level 1 gives (150 - 100) / 200 = 0.25.
    const double span = threshold(current()) - from;
    if (span <= 0) return 1;
    return std::clamp((experience() - from) / span, 0.0, 1.0);
}

double LevelStepper::experience() { return ConfigValue::number(GameContext::gameState, "experience", 0); }

void LevelStepper::addExperience(int amount) { set_experience(experience() + amount); }

void LevelStepper::set_experience(double value) {
    if (!std::isfinite(value)) {
        core::Log::error("player levels: experience " + std::to_string(value) + " refused");
        return;
    }
    // At most one level-up per call, even when the value passes several thresholds; the next call
    // goes on from the stored value.
    if (!isTopLevel() && value >= threshold(current())) levelUp();
    // Tested again because the level-up above may have reached the top. With thresholds 10, 30 and
    // 60, a value of 45 at level 1 leads to level 2, the top, and is stored as 30. A table of one
    // level has no previous entry and so no cap.
    if (isTopLevel() && previous()) value = std::min(value, threshold(previous()));
    if (GameContext::gameState.is_object()) GameContext::gameState["experience"] = value;
    experienceChanged.emit(value);
}

const Json* LevelStepper::levelUp(bool silent) {
    const Json* done = current();
    if (!done) {
        core::Log::error("player levels: no configured levels; no level-up");
        return nullptr;
    }
    // Reported before the index moves, so the event carries the level just completed and its
    // reward.
    if (!silent) {
        Json params = {{"level", currentIndex_},
                       {"experience", experience()},
                       {"reward", rewardType(*done)},
                       {"stars", ConfigValue::integer(*done, "rewardStars", 0)}};
        if (const Json& type = firstRewardParam(*done); !type.is_null()) params["type"] = type;
        GameContext::services.report("level_up", params);
    }
    // Must come before the index changes, because getSpecialReward reads current(); after the
    // change it would pay the next level's reward.
    getSpecialReward();
    // On the last level the clamp leaves the index where it is, and the method then returns that
    // same level.
    set_currentIndex(currentIndex_ + 1);
    SuperCreature::fillAll(true);
    // Emitted after the reward, the new index and the refill, so listeners see the finished state;
    // the save follows, so what they change in the document is there when it is written.
    leveledUp.emit(currentIndex_);
    if (!silent) (void)GameContext::save();
    return current();
}

void LevelStepper::goToLevel(int target, bool keepStars) {
    if (target > lastIndex()) {
        core::Log::info("player levels: a jump to level " + std::to_string(target) + " stops at the last, " +
                        std::to_string(lastIndex()));
        target = lastIndex();
    }
    if (target <= currentIndex_) return;
    const int steps = target - currentIndex_;
    for (int i = 0; i < steps; ++i) {
        levelUp(true);
        // After levelUp the completed level is previous(). It cannot be null here, because each
        // step started below the last index.
        if (!keepStars) takeStars(ConfigValue::number(*previous(), "rewardStars", 0));
    }
    // Puts the experience just past the threshold of the last completed level. With thresholds 10,
    // 30 and 60, a jump to level 1 stores 11, while a jump to level 2, the top, asks for 31 and is
    // capped to 30.
    set_experience(threshold(previous()) + 1);
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return;
    Json& cooking = doc["superCreatureCookingDT"];
    // Indexing a missing key creates a null, which is replaced here along with any other value
    // that is not an array.
    if (!cooking.is_array()) cooking = Json::array();
    while (cooking.size() < 5) cooking.push_back(0);
    for (std::size_t i = 0; i < 5; ++i) cooking[i] = kCookingDTAfterJump;
}

void LevelStepper::getSpecialReward() {
    const Json* entry = current();
    if (!entry) return;
    const std::string type = rewardType(*entry);
    // Any other reward type changes nothing here; levelUp still names it in its event.
    if (type == Consts::LEVEL_REWARD_TYPE_SUPER_POBBO) {
        const Json& id = firstRewardParam(*entry);
        getSuperPobbo(id.is_string() ? id.get<std::string>() : std::string());
    } else if (type == "getSuperPobboCooldown") {
        getSuperPobboCooldown();
    } else if (type == "getSuperPobboDuration") {
        getSuperPobboDuration();
    }
}

void LevelStepper::getSuperPobbo(const std::string& id) {
    if (SuperCreature* creature = SuperCreature::get(id)) {
        creature->isRevealed.set(true);
    } else {
        core::Log::warning("player levels: the reward names no super creature \"" + id + "\"");
    }
}

void LevelStepper::getSuperPobboCooldown() { addToCounter("superPobboCooldownLevel"); }

void LevelStepper::getSuperPobboDuration() { addToCounter("superPobboDurationLevel"); }

void LevelStepper::init() {
    initiated_ = true;
    const Json& configured = ConfigValue::member(GameContext::gConfig(), "levels");
    levels_ = configured.is_array() ? configured : Json::array();
    if (levels_.empty()) core::Log::error("player levels: the configuration has no \"levels\"");

    const Json& stored = ConfigValue::member(GameContext::gameState, "level");
    int level = 0;
    if (const auto value = ConfigValue::toNumber(stored)) {
        // Clamped as a double before the cast, so a huge stored number cannot overflow int. A
        // stored 2.7 becomes 2, and the comparison below then logs the difference.
        level = static_cast<int>(std::clamp(std::trunc(*value), 0.0, static_cast<double>(lastIndex())));
        if (level != *value) {
            core::Log::error("player levels: game state \"level\" " + ConfigValue::describe(stored) +
                             " lies outside the levels; set to " + std::to_string(level));
        }
    } else if (!stored.is_null()) {
        core::Log::error("player levels: game state \"level\" " + ConfigValue::describe(stored) +
                         " is no number; set to 0");
    }
    // Done before the jumps below, since goToLevel compares its target with the index, and it also
    // writes a corrected level back into the document.
    set_currentIndex(level);

    // Experience comes before level: a jump upward sets the experience anew, so the level wins
    // when both are given.
    if (const auto value = DebugQuery::getFloat("experience")) set_experience(*value);
    if (const auto value = DebugQuery::getInt("level")) goToLevel(*value, true);
    // Taken once: a document that replaces the gifted one later in the run is not lifted again.
    if (GameContext::forceLevelUp != -1) {
        goToLevel(GameContext::forceLevelUp, true);
        GameContext::forceLevelUp = -1;
    }
    // Only reveals are repeated, as setting the flag again is harmless. The cooldown and duration
    // rewards are counters and would grow with every init.
    for (int i = 0; i < currentIndex_; ++i) {
        const Json& entry = levels_[static_cast<std::size_t>(i)];
        if (rewardType(entry) != Consts::LEVEL_REWARD_TYPE_SUPER_POBBO) continue;
        const Json& id = firstRewardParam(entry);
        getSuperPobbo(id.is_string() ? id.get<std::string>() : std::string());
    }
}

// Leaves the game-state document alone; its level and experience are read again by the next init.
void LevelStepper::reset() {
    levels_ = Json::array();
    currentIndex_ = 0;
    initiated_ = false;
    leveledUp.disconnectAll();
    leveledUpFinish.disconnectAll();
    experienceChanged.disconnectAll();
}

}  // namespace plimora
