// One row of the achievements popup: icon, title, description, progress bar and text, the trophy once
// reached and a white veil once seen claimed or failed.
#pragma once

#include "core/Signal.h"
#include "engine/Geometry.h"
#include "engine/ImageSprite.h"
#include "platform/Json.h"

namespace engine {
class FillSprite;
class TextSprite;
}  // namespace engine

namespace plimora {

class Achievement;
class AchievementsController;
class PngSequenceImageSprite;

class AchievementItem : public engine::ImageSprite {
  public:
    using Json = platform::Json;

    // Builds the row on its entity for the configuration entry; a row whose record is not registered
    // stays an empty background.
    static AchievementItem& build(engine::Entity& entity, AchievementsController& controller,
                                  const Json& data);

    AchievementItem(AchievementsController& controller, Json data);

    void showAchieved();
    void showClaimed();
    void showOverlay();
    void onAchievementUpdated(double progress, double target);
    void onAchievementMenuScrolled(engine::Sprite* listContent, engine::Rect band);

    [[nodiscard]] const std::string& id() const;
    [[nodiscard]] std::string category() const;
    [[nodiscard]] engine::TextSprite* progressText() const { return progressText_; }
    [[nodiscard]] engine::Sprite* barFill() const { return fill_; }
    [[nodiscard]] PngSequenceImageSprite* trophy() const { return trophy_; }
    [[nodiscard]] engine::FillSprite* veil() const { return veil_; }

    const Json data;
    Achievement* achievement = nullptr;
    AchievementsController* achievementsController;

  private:
    void buildParts(engine::Entity& self);
    void connectListeners(engine::Entity& self);

    engine::Sprite* bar_ = nullptr;
    engine::Sprite* fill_ = nullptr;
    engine::TextSprite* progressText_ = nullptr;
    PngSequenceImageSprite* trophy_ = nullptr;
    engine::FillSprite* veil_ = nullptr;
    std::string id_;
};

}  // namespace plimora
