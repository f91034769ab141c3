// An image button: up, pressed and hover pictures, a press sound, and a signal for a completed click.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Signal.h"
#include "engine/ImageSprite.h"
#include "engine/ObservableValue.h"
#include "engine/PointerEvent.h"

namespace engine {
class Entity;
}

namespace plimora {

class Button : public engine::ImageSprite {
  public:
    explicit Button(engine::TexturePtr up, engine::TexturePtr down = nullptr,
                    engine::TexturePtr hover = nullptr);

    [[nodiscard]] const engine::TexturePtr& upTexture() const { return upTexture_; }
    [[nodiscard]] const engine::TexturePtr& downTexture() const { return downTexture_; }
    [[nodiscard]] const engine::TexturePtr& hoverTexture() const { return hoverTexture_; }
    void setUpTexture(engine::TexturePtr texture);
    void setDownTexture(engine::TexturePtr texture);
    void setHoverTexture(engine::TexturePtr texture);

    // The press sound plays through soundPlayer; without a name, or while the hook is empty, a press is
    // silent. The release sound is kept and never played.
    Button& setSounds(std::optional<std::string> press, std::optional<std::string> release = std::nullopt);

    // Plays a press sound by name. The game context sets it while it exists (as a sound effect that
    // follows the player's switch); empty before.
    static inline std::function<void(const std::string& name)> soundPlayer;

    void updateTexture();
    // Alpha 1 and pointer input on / alpha 0.2 and pointer input off (ends any alpha animation).
    void enable();
    void disable();

    std::optional<std::string> soundPress;
    std::optional<std::string> soundRelease;
    engine::ObservableBool isDown, isHover, isShowDown, isShowHover;
    bool setHoverOut = false;
    // A press on the button released while it still counts as hovered; carries the button's entity.
    core::Signal<engine::Entity*> clicked;

  protected:
    // A subclass that replaces onStart must call this one, or the button never presses.
    void onStart() override;
    void onUpdate(float dt) override;

    virtual void onUp();
    virtual void onDown(const engine::PointerEvent& event);
    virtual void onHoverIn(const engine::PointerEvent& event);
    virtual void onHoverOut(const engine::PointerEvent& event);
    virtual void onHoverChanged(bool now, bool before);
    virtual void onDownChanged(bool now, bool before);

  private:
    engine::TexturePtr upTexture_, downTexture_, hoverTexture_;
};

}  // namespace plimora
