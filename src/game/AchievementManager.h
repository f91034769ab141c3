// The registry of achievement records: keeps their statuses in the game-state document under
// "achievements", announces every status change and lets exactly the active records poll, once the
// play scene has activated it. It knows nothing of packs, worlds or rewards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "game/Achievement.h"

namespace plimora {

class AchievementManager : public engine::Component {
  public:
    static constexpr std::string_view Key = "AchievementManager";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // The manager last constructed; null once it is gone.
    static inline AchievementManager* instance = nullptr;

    // A manager on an entity of its own, kept outside the tree until activate.
    static AchievementManager& createUnattached();
    // Disposes the manager made by createUnattached, attached or not (a new run starts without one).
    static void reset();

    // The stored status of id; a missing document object is created, a missing entry written first
    // ("active" or "hidden"). A stored value that names no status reads as hidden (logged).
    static AchievementStatus getAchievementData(const std::string& id, bool active);
    // Writes the record's status only where the document already holds an entry for id.
    static void saveAchievementData(const std::string& id, const Achievement& record);
    // A new, unregistered record with the stored status of id and a one-second period.
    static std::unique_ptr<Achievement> create(const std::string& id, double target,
                                               Achievement::CheckMethod check, bool active = true,
                                               const std::string& category = "default");
    // Every registered active record, of every pack, fails.
    static void failAll();

    AchievementManager();
    ~AchievementManager() override;

    // Takes the record (later records with the same id take its map entry), listens to its status first
    // of all, and polls it while it is active. Answers the record.
    Achievement& register_(std::unique_ptr<Achievement> record);

    [[nodiscard]] std::vector<Achievement*> getBy(const std::function<bool(const Achievement&)>& predicate,
                                                  const std::optional<std::string>& category = {}) const;
    [[nodiscard]] std::vector<Achievement*> getAll(const std::optional<std::string>& category = {}) const;
    [[nodiscard]] std::vector<Achievement*> getActive(const std::optional<std::string>& category = {}) const;
    // Null when no record with that id is registered.
    [[nodiscard]] Achievement* get(const std::string& id) const;

    // Puts the manager under the engine's root once; later calls do nothing.
    void activate();
    [[nodiscard]] bool isActivated() const { return activated_; }

    std::map<std::string, Achievement*> achievements;

    core::Signal<> managerActivated;
    core::Signal<Achievement*> active, achieved, claimed, failed;
    core::Signal<Achievement*> regiesterd;

  private:
    void onStatusChanged(AchievementStatus status, Achievement* record);
    void poll(engine::Entity& recordEntity);
    void park(engine::Entity& recordEntity);

    // Records that do not poll: their entities, off the tree. Active ones are children of the manager's.
    std::map<engine::Entity*, engine::EntityPtr> parked_;
    std::vector<core::ScopedConnection> connections_;
    bool activated_ = false;
};

}  // namespace plimora
