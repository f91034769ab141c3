// The popup "remaining" of a recharging super creature: its indicator picture and a countdown, every
// frame, to the moment it is ready again ("READY!" from then on), with a button to the super-creature
// store where it can be upgraded.
#pragma once

#include <string>

#include "engine/ImageSprite.h"

namespace engine {
class TextSprite;
}

namespace plimora {

class Button;
class Popup;
class SuperCreature;

class RemainsPopup : public engine::ImageSprite {
  public:
    static constexpr const char* POPUP_ID = "remaining";
    static constexpr const char* READY_TEXT = "READY!";

    // Opens the popup of the creature in place of the open ones and answers it (owned by its popup
    // entity); null, logged, without a popup manager.
    static RemainsPopup* newReadyIn(SuperCreature& creature);
    // The same with another caption picture over the countdown.
    static RemainsPopup* open(const std::string& captionImage, SuperCreature& creature);

    // The creature must outlive the popup (the registry keeps its creatures for the run).
    explicit RemainsPopup(SuperCreature& creature);

    // The countdown's text for a time left: whole seconds, halves up; "READY!" at 0.
    [[nodiscard]] static std::string countdownText(double secondsLeft);

    void show();
    void onStoreClicked();

    SuperCreature* superCreature;
    Popup* contentPopup = nullptr;
    engine::TextSprite* textSprite = nullptr;
    Button* btnStore = nullptr;

  protected:
    void onUpdate(float dt) override;
    // The popup's entity goes with its sprite.
    void onRemoved() override;

  private:
    void build(const std::string& captionImage);
    void updateCountdown();
};

}  // namespace plimora
