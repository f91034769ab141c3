// The egg timer bar under the top bar: the egg picture of the world that receives eggs and a fill that
// grows toward its next egg, glowing while the egg is due but has no room. A press goes to that world.
#pragma once

#include <string>

#include "common/Button.h"
#include "core/Signal.h"

namespace engine {
class Entity;
class ImageSprite;
}  // namespace engine

namespace plimora {

class EggsBar : public Button {
  public:
    // Builds the bar on the entity (a child of the play scene's GUI layer) for that world.
    static EggsBar& build(engine::Entity& entity, int world);

    explicit EggsBar(int world);

    // The world's egg timer over its egg time; 0 when the timer is not stored.
    [[nodiscard]] double progress() const;
    [[nodiscard]] bool isGlowing() const;

    void onClicked();
    void fillBar();

    int worldIndex;
    std::string eggType;
    engine::ImageSprite* eggImage = nullptr;
    engine::ImageSprite* eggProgressBarFillSpaceImage = nullptr;
    engine::ImageSprite* eggProgressBarFillImage = nullptr;
    engine::ImageSprite* eggProgressBarGlowImage = nullptr;
    core::Handle<engine::Entity> eggProgressBarGlowScript;

  protected:
    void onStart() override;
    void onUpdate(float dt) override;

  private:
    // The egg picture of the world, or the current one when the world has none (past the last world).
    [[nodiscard]] std::string eggImageOf(int world) const;
    void startGlow();
    void stopGlow();

    core::ScopedConnection worldClosing_, worldClosed_;
};

}  // namespace plimora
