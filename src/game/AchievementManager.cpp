/*
 * Registered records sit on entities that move between two owners: the manager's own entity while
 * a record is active, and the parked_ map while it has another status. A record's changedStatus
 * signal drives the rest: onStatusChanged emits the matching signal, moves the entity and then
 * saves the status. The statuses are kept as texts in GameContext::gameState, where create looks
 * them up for a new record. createUnattached comes before activate, and records can be registered
 * before or after activation.
 */
#include "game/AchievementManager.h"

#include <utility>

#include "core/Log.h"
#include "engine/Engine.h"
#include "game/ConfigValue.h"
#include "game/GameContext.h"

namespace plimora {

namespace {

using Json = platform::Json;

// The manager's entity while it is outside the tree; the engine's root owns it once activated.
engine::EntityPtr unattachedEntity;
// Still finds the entity after activate has moved it out of unattachedEntity, which is how reset
// can dispose an attached manager.
core::Handle<engine::Entity> managerEntity;

// The pointer leads into the live document, so callers use it at once and do not keep it. Without
// create, a missing or non-object value gives null and the document stays as it is.
Json* achievementsObject(bool create) {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("achievements");
    if (it == doc.end() || !it->is_object()) {
        if (!create) return nullptr;
        // A missing key is normal and stays silent; a value of the wrong type is logged before the
        // assignment below overwrites it.
        if (it != doc.end())
            core::Log::error("AchievementManager: stored \"achievements\" is no object (" +
                             ConfigValue::describe(*it) + "); it starts empty");
        doc["achievements"] = Json::object();
        return &doc["achievements"];
    }
    return &*it;
}

}  // namespace

AchievementManager& AchievementManager::createUnattached() {
    reset();
    unattachedEntity = engine::Entity::create("achievement_manager");
    auto& manager = unattachedEntity->emplace<AchievementManager>();
    managerEntity = unattachedEntity->handle();
    return manager;
}

void AchievementManager::reset() {
    // Destroys a manager that was never activated; the handle below covers one that the tree owns.
    unattachedEntity.reset();
    if (auto* entity = managerEntity.get()) entity->dispose();
    managerEntity.reset();
}

// The active flag counts only when no status is stored: with "achieved" in the document, true and
// false both answer achieved.
AchievementStatus AchievementManager::getAchievementData(const std::string& id, bool active) {
    const AchievementStatus fresh = active ? AchievementStatus::active : AchievementStatus::hidden;
    Json* stored = achievementsObject(true);
    if (!stored) return fresh;
    auto it = stored->find(id);
    if (it == stored->end()) {
        (*stored)[id] = std::string(statusText(fresh));
        return fresh;
    }
    if (it->is_string())
        if (auto status = statusFromText(it->get_ref<const std::string&>())) return *status;
    // Reached by a value that is not a string as well as by an unknown text. The stored value is
    // left alone here; the next save for this id replaces it.
    core::Log::error("AchievementManager: stored status of achievement \"" + id + "\" is " +
                     ConfigValue::describe(*it) + ", which names no status; it counts as hidden");
    return AchievementStatus::hidden;
}

void AchievementManager::saveAchievementData(const std::string& id, const Achievement& record) {
    Json* stored = achievementsObject(false);
    if (!stored || !stored->contains(id)) return;
    (*stored)[id] = std::string(statusText(record.status()));
}

std::unique_ptr<Achievement> AchievementManager::create(const std::string& id, double target,
                                                        Achievement::CheckMethod check, bool active,
                                                        const std::string& category) {
    return std::make_unique<Achievement>(id, target, getAchievementData(id, active), std::move(check),
                                         category, 1.0);
}

void AchievementManager::failAll() {
    if (!instance) return;
    // getActive answers a separate vector, so the loop is not disturbed when a record stops being
    // active on the way.
    for (Achievement* record : instance->getActive()) record->set_status(AchievementStatus::failed);
}

AchievementManager::AchievementManager() { instance = this; }

AchievementManager::~AchievementManager() {
    // A newer manager may have taken the pointer already; it must stay reachable when the older
    // one goes.
    if (instance == this) instance = nullptr;
}

// The listener is connected and the entity has its owner before regiesterd is emitted, so a status
// changed by a receiver of that signal is already handled.
Achievement& AchievementManager::register_(std::unique_ptr<Achievement> record) {
    Achievement& ref = *record;
    achievements[ref.id] = &ref;
    connections_.emplace_back(ref.changedStatus.connect(
        [this](AchievementStatus status, Achievement* r) { onStatusChanged(status, r); }, true));
    auto entity = engine::Entity::create("achievement_" + ref.id);
    entity->add(std::move(record));
    engine::Entity& recordEntity = *entity;
    // An active record is parked first too, because poll looks for the entity in parked_ and takes
    // it from there.
    parked_.emplace(&recordEntity, std::move(entity));
    if (ref.status() == AchievementStatus::active) poll(recordEntity);
    regiesterd.emit(&ref);
    return ref;
}

// Records come out sorted by id, the order of the map, and not in the order of registration.
// Without a category nothing is filtered out by category.
std::vector<Achievement*> AchievementManager::getBy(const std::function<bool(const Achievement&)>& predicate,
                                                    const std::optional<std::string>& category) const {
    std::vector<Achievement*> out;
    for (const auto& [id, record] : achievements) {
        if (category && record->category != *category) continue;
        if (predicate(*record)) out.push_back(record);
    }
    return out;
}

std::vector<Achievement*> AchievementManager::getAll(const std::optional<std::string>& category) const {
    return getBy([](const Achievement&) { return true; }, category);
}

std::vector<Achievement*> AchievementManager::getActive(const std::optional<std::string>& category) const {
    return getBy([](const Achievement& a) { return a.status() == AchievementStatus::active; }, category);
}

Achievement* AchievementManager::get(const std::string& id) const {
    auto it = achievements.find(id);
    return it == achievements.end() ? nullptr : it->second;
}

void AchievementManager::activate() {
    engine::Entity* self = owner();
    if (!self || activated_) return;
    engine::Entity& root = engine::Engine::current().root();
    if (self->parent() == &root) return;
    engine::EntityPtr mine;
    // addChild takes ownership, so the owning pointer has to be fetched first: from the static
    // holder, or from the present parent.
    if (unattachedEntity.get() == self) {
        mine = std::move(unattachedEntity);
    } else if (engine::Entity* parent = self->parent()) {
        mine = parent->removeChild(*self);
    }
    if (!mine) {
        core::Log::error("AchievementManager: its entity is owned elsewhere; it cannot be activated");
        return;
    }
    // Set before addChild, so a nested activate returns at once. The signal follows when the
    // entity is already under the root.
    activated_ = true;
    root.addChild(std::move(mine));
    managerActivated.emit();
}

void AchievementManager::onStatusChanged(AchievementStatus status, Achievement* record) {
    switch (status) {
        case AchievementStatus::active:
            active.emit(record);
            break;
        case AchievementStatus::achieved:
            achieved.emit(record);
            break;
        case AchievementStatus::claimed:
            claimed.emit(record);
            break;
        case AchievementStatus::failed:
            failed.emit(record);
            break;
        // These two have no signal, yet their records are still parked and saved below.
        case AchievementStatus::hidden:
        case AchievementStatus::failedClaimed:
            break;
    }
    if (engine::Entity* recordEntity = record->owner()) {
        if (status == AchievementStatus::active) {
            poll(*recordEntity);
        } else {
            park(*recordEntity);
        }
    }
    // Saves the record's current status and not the parameter, so a status set by a listener above
    // is not overwritten with the older one.
    saveAchievementData(record->id, *record);
}

void AchievementManager::poll(engine::Entity& recordEntity) {
    engine::Entity* self = owner();
    if (!self || recordEntity.parent() == self) return;
    auto it = parked_.find(&recordEntity);
    if (it == parked_.end()) return;
    // Ownership is moved out before the erase, which would otherwise destroy the entity together
    // with its record.
    engine::EntityPtr entity = std::move(it->second);
    parked_.erase(it);
    self->addChild(std::move(entity));
}

void AchievementManager::park(engine::Entity& recordEntity) {
    engine::Entity* self = owner();
    // A change between two statuses that do not poll, such as achieved to claimed, finds the
    // entity already parked and ends here.
    if (!self || recordEntity.parent() != self) return;
    engine::EntityPtr entity = self->removeChild(recordEntity);
    if (entity) parked_.emplace(&recordEntity, std::move(entity));
}

}  // namespace plimora
