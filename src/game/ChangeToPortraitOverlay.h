// The full-stage overlay that asks the player to turn a touch device held wider than tall, and locks the
// stage to portrait a quarter of a second after it appears.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Handle.h"
#include "engine/Component.h"
#include "engine/Entity.h"

namespace engine {
class Stage;
}

namespace plimora {

class ChangeToPortraitOverlay : public engine::Component {
  public:
    static constexpr std::uint32_t BACKGROUND_COLOR = 0x392F3C;
    static constexpr float LOCK_DELAY_SECONDS = 0.25f;

    [[nodiscard]] std::string_view name() const override { return "ChangeToPortraitOverlay"; }

    // Only a touch screen standing wider than tall is asked to turn; anywhere else the game lays out.
    [[nodiscard]] static bool isNeeded(const engine::Stage& stage);
    // Shows the overlay when the stage needs it, hides it otherwise; answers whether it is shown now (the
    // layout then lays nothing out).
    static bool update(const engine::Stage& stage);

    // Replaces any shown overlay by a new one over everything under the engine's root: a fill of the
    // stage's size and the splash pack's "change_to_portrait" fitted inside it, in stage pixels.
    static void show();
    // Disposes the shown overlay; nothing when none is shown.
    static void hide();
    // The overlay's root entity while one is shown, else null.
    [[nodiscard]] static engine::Entity* showing() { return showing_.get(); }

    [[nodiscard]] bool isRechecked() const { return isRechecked_; }

  protected:
    void onUpdate(float dt) override;

  private:
    static inline core::Handle<engine::Entity> showing_;
    float isRecheckedDT_ = 0;
    bool isRechecked_ = false;
};

}  // namespace plimora
