// One indicator of the super-creature bar: shows where its creature stands (locked, egg, ready, active
// with a pulsing glow, recharging) with a fill that follows the creature's charge, and does what a press
// allows: the store at an unbought creature, activation of a ready one, the time left of a recharging one.
#pragma once

#include <functional>
#include <string>

#include "common/Button.h"
#include "core/Handle.h"
#include "core/Signal.h"
#include "engine/AnimatedFloat.h"

namespace engine {
class Disposer;
class Entity;
class ImageSprite;
}  // namespace engine

namespace plimora {

class SuperCreature;
class SuperCreatureParticles;

class SuperCreatureComponent : public Button {
  public:
    static constexpr float FILL_SECONDS = 0.5f;
    static constexpr float GLOW_STEP_SECONDS = 0.25f;
    static constexpr double STAR_RADIUS_PX = 125;
    // Left to right, y pointing down: an arc over the indicator's centre.
    static constexpr double STAR_ANGLES[4] = {-117, -99, -81, -63};

    // The creature must outlive the indicator (the registry keeps its creatures for the run).
    explicit SuperCreatureComponent(SuperCreature& creature);

    // The size of the background picture: the button has no picture of its own.
    [[nodiscard]] float naturalWidth() const override;
    [[nodiscard]] float naturalHeight() const override;

    void onClicked();
    void onStatusChange(const std::string& status);
    void onBoughtChange(bool bought);
    void onRevealedChanged(bool revealed);
    void onLevelChanged();
    void orderStars();
    void onCurrentFillChanged(double fill);
    void onAnimationFilling();
    void animatedFill();
    void activate();
    void showCookingPopup();
    void showActivePopup() {}

    [[nodiscard]] bool isGlowing() const { return activeImage.get() != nullptr; }
    [[nodiscard]] bool hasEgg() const { return eggImage.get() != nullptr; }

    SuperCreature* superCreature;
    engine::ImageSprite* backgroundImage = nullptr;
    engine::ImageSprite* backImage = nullptr;
    engine::ImageSprite* frontImage = nullptr;
    engine::ImageSprite* levelBackImage = nullptr;
    engine::Entity* starsEntity = nullptr;
    SuperCreatureParticles* particles = nullptr;
    core::Handle<engine::ImageSprite> eggImage;
    core::Handle<engine::ImageSprite> activeImage;
    engine::AnimatedFloat animatedFillValue{0};
    bool isAnimatedFilling = false;
    engine::Disposer* disposer = nullptr;

  protected:
    void onStart() override;
    void onUpdate(float dt) override;

  private:
    void moveToTop(engine::Sprite* sprite);
    void disposeGlow();

    engine::TexturePtr background_;
    // The refill that waits for the open popups to close; one is enough however many refills come.
    core::SignalConnection pendingFill_;
};

}  // namespace plimora
