// The bottom bar of the play screen with one indicator per super creature, in registry order. It waits
// below the screen until the first super creature is revealed and then slides in for good.
#pragma once

#include <vector>

#include "core/Signal.h"
#include "engine/ImageSprite.h"

namespace plimora {

class SuperCreature;
class SuperCreatureComponent;

class SuperCreaturesBar : public engine::ImageSprite {
  public:
    static constexpr double MARGIN_DESIGN_PX = 280;
    static constexpr double HIDDEN_BELOW_PX = 200;
    // The picture's ends that keep their rounded corners while the bar spans the layout's width.
    static constexpr double CAPS_DESIGN_PX = 80;
    static constexpr float SLIDE_SECONDS = 0.25f;
    static constexpr float OVERLAYS_SLIDE_SECONDS = 0.5f;

    // Builds the bar on the entity (a child of the play scene's GUI layer).
    static SuperCreaturesBar& build(engine::Entity& entity);

    // Sets the bottom bar's height of the layout, which the play area and the worlds' overlays use.
    SuperCreaturesBar();
    ~SuperCreaturesBar() override;

    // Where the bar stands once shown.
    [[nodiscard]] float shownY() const;
    // Slides the bar and the shown world's bottom overlays in once every popup has closed.
    void firstCreatureRevealed(SuperCreature& creature);

    // The indicators, one per super creature in registry order.
    std::vector<SuperCreatureComponent*> components;

  protected:
    void onStart() override;
    void onRemoved() override;

  private:
    void buildIndicators();
    // Spread over the layout's width.
    void placeIndicators();
    void forget();

    std::vector<core::SignalConnection> revealWatches_;
};

}  // namespace plimora
