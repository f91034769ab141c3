// The player's level: the configured table of levels, the experience kept in the game-state document,
// one level-up with its reward for each gain that reaches the current threshold, and jumps of levels.
#pragma once

#include <string>

#include "core/Signal.h"
#include "platform/Json.h"

namespace plimora {

class LevelStepper {
  public:
    using Json = platform::Json;

    LevelStepper() = delete;

    // With the new level index, after every level-up.
    static inline core::Signal<int> leveledUp;
    // For the level bar's level-up popup; nothing here emits it.
    static inline core::Signal<int> leveledUpFinish;
    // With the new experience, whenever it is set.
    static inline core::Signal<double> experienceChanged;

    // Reads the table of levels and the level from the document, applies a pending jump and makes good
    // the super-creature reveals of every completed level; points the worlds' experience hook here.
    // Every call reads again, so a replaced document is taken as it stands.
    static void init();
    [[nodiscard]] static bool initiated() { return initiated_; }

    // The level being played and the one completed last; null where there is none (no table; level 0).
    // Entries of the table that init took: valid until the next init.
    [[nodiscard]] static const Json* current();
    [[nodiscard]] static const Json* previous();
    [[nodiscard]] static const Json& levels() { return levels_; }
    // From 0 (shown as currentIndex + 1).
    [[nodiscard]] static int currentIndex() { return currentIndex_; }
    // Lowers the value into the table, writes it into the document's "level"; answers the level set.
    static int set_currentIndex(int value);
    // Progress within the current level, 0 to 1; 1 at the top level and for a level whose threshold
    // does not rise above the one before.
    [[nodiscard]] static double experienceNeeded();
    [[nodiscard]] static bool isTopLevel();
    // The document's "experience" is the only store of it.
    [[nodiscard]] static double experience();
    // Levels up once when the value reaches the current threshold (before the value is stored, so the
    // event and the save see the old experience); at the top level the value stops at the threshold
    // the top level was reached with. A value that is not finite is refused (logged).
    static void set_experience(double value);
    static void addExperience(int amount);

    // One level-up: the event "level_up" and a save unless silent, the reward, the next level, a refill
    // of every super creature, leveledUp. Answers the new current level (null without a table).
    static const Json* levelUp(bool silent = false);
    // Silent level-ups up to target, lowered to the last level; unless keepStars, each takes the
    // stars the level bar grants for it back (never below 0). Nothing when target is not above.
    static void goToLevel(int target, bool keepStars);
    // The reward of the current level.
    static void getSpecialReward();
    // Reveals that super creature; an id that no super creature has is logged and ignored.
    static void getSuperPobbo(const std::string& id);
    static void getSuperPobboCooldown();
    static void getSuperPobboDuration();

    // Back to a new run (tests): no table, level 0, no listeners, the hook cleared.
    static void reset();

  private:
    static inline Json levels_ = Json::array();
    static inline int currentIndex_ = 0;
    static inline bool initiated_ = false;
};

}  // namespace plimora
