// The full-screen cut-scene of a super creature's activation: the screen dims, the creature shows in a
// frame of its colour with its effect animation and sound, and after 3.4 s all of it fades away.
// Activations that come meanwhile wait in a queue and play one after the other.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "engine/Action.h"
#include "engine/Component.h"

namespace engine {
class ActionRunner;
}

namespace plimora {

class SuperCreature;

class SuperCreaturesEffects : public engine::Component {
  public:
    static constexpr std::string_view Key = "SuperCreaturesEffects";
    [[nodiscard]] std::string_view name() const override { return Key; }

    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr float SHOW_SECONDS = 3;
    static constexpr int FRAMES_PER_SEC = 12;
    static constexpr float BACKDROP_ALPHA = 0.4f;
    static constexpr double BACKDROP_SHIFT_PX = 200;

    // Keyed by super-creature id: its place in the standard order, the number of its effect
    // animation ("Superpobbo0" N "_fx"), the tint of its frame and overlay, and its sound.
    static const std::map<std::string, int> nameToIndexMap;
    static const std::map<std::string, int> fxMap;
    static const std::map<std::string, std::uint32_t> colorsMap;
    static const std::map<std::string, std::string> soundMap;

    // Builds the player on the entity (a child of the play scene's effect layer) and connects every
    // super creature's activation to it, for as long as the entity lives.
    static SuperCreaturesEffects& build(engine::Entity& entity);

    // Builds the creature's cut-scene now and plays it, or queues it behind the one playing. A creature
    // without a cut-scene of its own, or whose pictures are missing, is skipped (logged).
    void playSuperCreatureEffect(SuperCreature& creature);
    void playActions();
    void checkIfPending();
    static void playSound(const SuperCreature& creature);
    // Null when the creature has no cut-scene (logged).
    [[nodiscard]] engine::ActionPtr getCreatureSequernce(SuperCreature& creature);

    [[nodiscard]] bool running() const { return isRunning; }
    [[nodiscard]] std::size_t queued() const { return actionsQueue.size(); }

    engine::ActionRunner* script = nullptr;
    std::vector<engine::ActionPtr> actionsQueue;
    bool isRunning = false;

  protected:
    void onStart() override;
};

}  // namespace plimora
