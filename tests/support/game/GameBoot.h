// Boots the game core on the real packs with a fresh data directory: the headless engine with its
// manual clocks, the SDK's storage, the configuration, the game-state document, the game context with
// its view entity, the fonts, the main atlas and the world packs, laid out for the stage as the start-up
// does. A test then shows worlds and plays them like a player, and can restart on the same data.
#pragma once

#include <memory>
#include <string>

#include "engine/Entity.h"
#include "platform/Json.h"
#include "support/HeadlessGame.h"

namespace plimora {
class GameContext;
class World;
}  // namespace plimora

namespace support {

class GameBoot {
  public:
    explicit GameBoot(HeadlessGameOptions options = {});
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    [[nodiscard]] HeadlessGame& game() { return *game_; }
    [[nodiscard]] engine::Entity& view() { return *view_; }
    [[nodiscard]] plimora::GameContext& context() { return *context_; }
    [[nodiscard]] platform::Json& document();

    // The scene the worlds stand in (the play scene's place).
    [[nodiscard]] engine::Entity& scene() { return *scene_; }
    // Builds world `index`, puts it in the scene and makes it the shown world.
    plimora::World& showWorld(int index);
    // Builds the play scene on the booted core (following the game's life cycle) and shows it at once;
    // answers its root entity. Called again, it builds a second scene as a late start of play does.
    engine::Entity& startPlayScene();

    // The configured super creature of that id, bought, with `modifier` at every level, runs now.
    void activateSuperCreature(const std::string& id, double modifier);

    // The shown world writes its record and goes (as at the end of a world change).
    void leaveWorld();
    [[nodiscard]] plimora::World* shownWorld();

    // Saves the document and boots the core again on the same data directory, as a new run does.
    void restart();
    // The process dies where it stands: nothing more reaches the data directory, whose every write was
    // flushed at once, and the core boots again on what it holds, as the next run after a kill does.
    void crashAndRestart();

    // The stored document of the data directory.
    [[nodiscard]] platform::Json storedDocument() const;

  private:
    void bootCore();
    void shutdownCore();

    std::unique_ptr<HeadlessGame> game_;
    engine::Entity* view_ = nullptr;
    engine::Entity* scene_ = nullptr;
    std::unique_ptr<plimora::GameContext> context_;
    engine::Entity* worldEntity_ = nullptr;
};

}  // namespace support
