// A level shown as a row of four stars, lit from the left; more than four lights them all.
#pragma once

#include <array>
#include <memory>

#include "core/Signal.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "engine/ObservableValue.h"
#include "engine/Sprite.h"

namespace plimora {

class StarsBar : public engine::Sprite {
  public:
    // Layout units between two stars at every scale step.
    static inline float ITEM_SPACING = 10;
    static inline engine::TexturePtr starOnTexture;
    static inline engine::TexturePtr starOffTexture;
    static constexpr int maxStars = 4;

    // Back to the start-up's values; the pictures are dropped until the next bar is made.
    static void resetStatics();

    // Needs the main atlas.
    explicit StarsBar(int stars = 0);

    engine::ObservableInt stars{0};
    std::array<engine::ImageSprite*, maxStars> starsArray{};

    // How many stars show the lit picture.
    [[nodiscard]] int litCount() const;

  protected:
    void onStart() override;

  private:
    void createStarsArray();
    void positionStars();
    void onStarsChanged(int value, int old);

    std::array<engine::EntityPtr, maxStars> pending_;
    core::ScopedConnection starsConnection_;
};

}  // namespace plimora
