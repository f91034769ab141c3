// One super creature (revealed by a player level, bought and upgraded with stars, then cycling
// ready -> active -> cooking -> ready) mirrored into its record of the game-state document, and the
// registry of all configured super creatures with the lookups the rest of the game makes.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/ObservableValue.h"
#include "game/SuperCreatureFill.h"
#include "platform/Json.h"

namespace plimora {

class SuperCreature {
  public:
    using Json = platform::Json;

    static inline const std::string STATUS_READY = "ready";
    static inline const std::string STATUS_ACTIVE = "active";
    static inline const std::string STATUS_COOKING = "cooking";

    // Index -> id, the order old documents and the HUD's cut-scene tables use (not the registry order).
    static inline const std::map<int, std::string> indexToNames = {{0, "higher_creatures_in_eggs"},
                                                                   {1, "shorter_eggs_time"},
                                                                   {2, "auto_merge"},
                                                                   {3, "shorter_present_time"},
                                                                   {4, "multiply_coins"}};

    // ---- Registry ----
    // Builds the registry from the configuration, in ascending configured "index", and points the
    // worlds' and the currencies' hooks at it. A later call (a replaced document) keeps every instance
    // whose id is still configured and reloads it from the document as it now stands.
    static void init();
    [[nodiscard]] static bool isInitiated() { return isInitiated_; }
    // The registry, in ascending configured "index". Instances live for the run (until reset).
    [[nodiscard]] static const std::vector<std::unique_ptr<SuperCreature>>& creatures() { return creatures_; }
    // The configuration entries in registry order.
    [[nodiscard]] static const std::vector<Json>& creaturesConfigsArray() { return configs_; }
    // Refills every super creature; with playSound the sound "super_pobbo_recharged" plays once and the
    // indicators animate.
    static void fillAll(bool playSound = true);
    // Null when no super creature has the id.
    [[nodiscard]] static SuperCreature* get(const std::string& id);
    // The current level's modifier while it is active; def otherwise, for an unknown id, and when the
    // level has no numeric modifier.
    [[nodiscard]] static double getModifier(const std::string& id, double def = 0);
    [[nodiscard]] static bool isActive(const std::string& id);
    // Drops the registry and the hooks (a new run; tests).
    static void reset();

    SuperCreature(const SuperCreature&) = delete;
    SuperCreature& operator=(const SuperCreature&) = delete;
    ~SuperCreature() = default;

    // ---- State (each change is written into the record) ----
    engine::ObservableString status{STATUS_READY};
    engine::ObservableInt levelIndex{0};
    engine::ObservableBool isRevealed{false};
    engine::ObservableBool isBought{false};
    // 1 when ready, falling while active, rising while cooking.
    SuperCreatureFill currentFill{0};
    int index = 0;
    const std::string id;

    // Emitted by fill with its argument, before the refill.
    core::Signal<bool> filling;
    // Emitted by activate, with this super creature.
    core::Signal<SuperCreature*> activated;

    // This super creature's configuration entry (a copy taken when it was loaded).
    [[nodiscard]] const Json& config() const { return config_; }

    // Writes status, fill, level, revealed and bought into the record.
    void updateState();
    // Advances the phases by dt seconds; nothing while not bought. Time past the end of the active
    // phase does not count toward cooking.
    void update(double dt);
    void reveal();
    // One level up, called by the store after it took the price; refills at once. Ignored at the last level.
    void levelUp();
    // Ready and full, from any phase (also when not bought).
    void fill(bool animated);
    // Called by the store after it took the price.
    void buy();
    // Starts the active phase. Only a bought super creature that is ready starts; anything else is
    // ignored with a logged warning, so a late tap never restarts a running phase.
    void activate();

    // ---- The current level (config levels[levelIndex]) ----
    [[nodiscard]] const Json& level() const;
    // levels[min(levelIndex + 1, last)], the next upgrade.
    [[nodiscard]] const Json& nextLevel() const;
    [[nodiscard]] std::string wikiFact() const;
    [[nodiscard]] int price() const;
    [[nodiscard]] std::string name() const;
    // 0 when the level has none.
    [[nodiscard]] double modifier() const;
    [[nodiscard]] std::string indicator_image() const;
    [[nodiscard]] std::string image() const;
    // Seconds; a value that is not a positive number reads as 0, a phase of no time.
    [[nodiscard]] double duration() const;
    [[nodiscard]] double cooldown() const;
    [[nodiscard]] std::string description() const;
    [[nodiscard]] bool isMaxLevel() const;
    // Whole seconds stay whole: a run in progress answers its own remaining time.
    [[nodiscard]] double cookingSecondsLeft() const;
    [[nodiscard]] double activeSecondsLeft() const;
    [[nodiscard]] bool cooking() const { return status.get() == STATUS_COOKING; }
    [[nodiscard]] bool active() const { return status.get() == STATUS_ACTIVE; }

  private:
    SuperCreature(std::string id, Json config);

    // The record of this id in the document (a default one is added when missing); null when the
    // document is not an object.
    Json* record();
    // Reads the record into the members with the own listeners off, then resumes the running phase.
    void load(Json config);
    void connectListeners();
    [[nodiscard]] std::optional<double> levelModifier() const;
    [[nodiscard]] Json eventParams() const;

    Json config_;
    std::vector<core::ScopedConnection> listeners_;

    static inline std::vector<std::unique_ptr<SuperCreature>> creatures_;
    static inline std::vector<Json> configs_;
    static inline bool isInitiated_ = false;
};

}  // namespace plimora
