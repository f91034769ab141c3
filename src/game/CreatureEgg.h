// An egg in a world: drops in from above with a bounce, hops now and then, and hatches on a tap into a
// creature of the world's lowest level, with a chance of a star.
#pragma once

#include "game/WorldElement.h"

namespace plimora {

class CreatureEgg : public WorldElement {
  public:
    explicit CreatureEgg(World* world = nullptr, float x = 0, float y = 0, bool quickEgg = false,
                         bool superEgg = false);

    // An egg of the world 150 above the screen at a random x of the play area.
    [[nodiscard]] static std::unique_ptr<CreatureEgg> newInRandomX(World* world);

    void setRelativeXY(double fx, double fy) override;
    void setRandomPos();
    // Hatches the egg; `reported`: the first hatch by a press of this run reports "open_egg".
    void onPointerDownAction(bool reported = false);
    [[nodiscard]] Json getState() const override;
    [[nodiscard]] double getRelativeY() const override;
    void animateToRandomY();
    void animate() override;
    void addDataToNextWorld() override;

    // Resting: neither dropping in nor hopping.
    [[nodiscard]] bool isResting() const;

    bool quickEgg;
    bool superEgg;
    float _targetY = 0;
    float _targetX = 0;

    static inline bool openedOnce = false;

  protected:
    void onStart() override;

  private:
    bool hatched_ = false;
};

}  // namespace plimora
