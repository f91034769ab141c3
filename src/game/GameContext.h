// The game's global context: the game-state document, the configuration, packs, atlases, fonts,
// sounds, scene changes and the interstitial gate. One instance holds the view entity.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Entity;
}  // namespace engine

namespace plimora {

class TexturePackerAssetPack;

class GameContext {
public:
    // The view entity is not owned; it carries the scene director of the game's screens.
    explicit GameContext(engine::Entity* viewport);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The one instance, or nullptr before it exists (and after it is gone).
    static GameContext* current();

    // Plays a sound of the pack "sounds" once. Silent before that pack or the game-state document
    // exists, and for a name the pack lacks; it never throws.
    void playSound(const std::string& name, bool isSfx = true, bool force = false);

    // The main atlas; nullptr until the main pack is loaded. Owned through setAtlas.
    static TexturePackerAssetPack* atlas;
    static void setAtlas(std::shared_ptr<TexturePackerAssetPack> mainAtlas);

    engine::Entity* viewport() const { return viewport_; }

private:
    engine::Entity* viewport_;
};

}  // namespace plimora
