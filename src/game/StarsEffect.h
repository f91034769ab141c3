// A swarm of star pictures that bursts from a point and flies in curves to the top bar's star icon,
// each star adding its share of the stars as it lands. Removes itself when the last star is done.
#pragma once

#include <string_view>

#include "core/Signal.h"
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace plimora {

class StarsEffect : public engine::Component {
  public:
    static constexpr std::string_view Key = "StarsEffect";
    // At most this many pictures fly; a larger amount is spread over them.
    static constexpr int MAX_STARS = 1000;

    // An amount at or below zero flies nothing and gives nothing.
    StarsEffect(int amount, float startX, float startY);

    [[nodiscard]] std::string_view name() const override { return Key; }

    [[nodiscard]] static engine::Vec2 getPointOnLine(engine::Vec2 p, float angle, float distance);
    // The credit of star i of n stars carrying amount in all; the n credits add up to exactly amount.
    [[nodiscard]] static int creditOf(int i, int n, int amount);

    // Stars already added to the player's stars.
    [[nodiscard]] int credited() const { return credited_; }

    int amount;
    float startX, startY;
    // Once, after the last star.
    core::Signal<> finished;

  protected:
    void onStart() override;
    // Cut short, the stars still in the air are credited at once: the player never loses them.
    void onRemoved() override;

  private:
    void credit(int stars);

    int credited_ = 0;
};

}  // namespace plimora
