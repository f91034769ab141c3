// The two arrow buttons that lead to the neighbouring worlds the player has reached: up to the next
// higher world, down to the next lower one. Draws nothing itself.
#pragma once

#include <string_view>

#include "core/Signal.h"
#include "engine/Sprite.h"

namespace plimora {

class Button;

class Arrows : public engine::Sprite {
  public:
    static constexpr float FADE_SECONDS = 0.2f;

    // Builds itself on the entity (a child of the play scene's GUI layer); answers the sprite.
    static Arrows& build(engine::Entity& entity);

    // Whether the game-state document holds a record for the world.
    [[nodiscard]] static bool hasWorldRecord(int worldIndex);

    void onWorldChanging(int oldIndex, int newIndex);
    void onArrowClicked(int target);
    void updateArrows(int index, float seconds = FADE_SECONDS);

    Button* arrowUp = nullptr;
    Button* arrowDown = nullptr;

  protected:
    void onAdded() override;

  private:
    Button& addArrow(const char* picture, float px, float py, int step);
    static void show(Button& arrow, bool shown, float seconds);

    core::ScopedConnection worldChanging_;
};

}  // namespace plimora
