// The level bar under the top bar: the player's level number and the fill toward the next level. On
// every level-up it shows the level-up popup "level", which counts the completed level's reward stars
// into the player's stars, silencing music and effects while such popups show.
#pragma once

#include <functional>
#include <optional>

#include "common/Button.h"
#include "engine/Entity.h"
#include "platform/Json.h"

namespace engine {
class ImageSprite;
class Sprite;
class TextSprite;
}  // namespace engine

namespace plimora {

class LevelBar : public Button {
  public:
    static constexpr float FILL_SECONDS = 0.2f;
    static constexpr float FILL_AFTER_POPUP_SECONDS = 0.75f;
    static constexpr int AUTO_CLOSE_MS = 7500;

    // Builds the bar on the entity (a child of the play scene's GUI layer).
    static LevelBar& build(engine::Entity& entity);
    // Where the experience stream flies, in layout units: the tip of the shown bar's fill, or the
    // middle of the bottom bar while none is built.
    [[nodiscard]] static engine::Vec2 experienceTarget();

    LevelBar();
    ~LevelBar() override;

    void updateBar();
    void fillBar(double progress, float seconds = FILL_SECONDS);
    void onLeveledUp(int newLevelIndex);
    // level: the new level as the player counts it (from 1).
    void showPopup(int level);
    // The reward picture of a level record, on a new entity.
    [[nodiscard]] static engine::EntityPtr getRewardSprite(const platform::Json& record);
    // int(rewardStars) of a record, never below zero.
    [[nodiscard]] static int rewardStarsOf(const platform::Json& record);

    // The player's own switches while level-up popups silence the game (what a save must keep).
    [[nodiscard]] static const std::optional<std::pair<bool, bool>>& playerSoundSettings();
    // Back to a new run (tests): no silence pending.
    static void reset();

    bool isLevelingUp = false;
    engine::TextSprite* levelProgressBarText = nullptr;
    engine::ImageSprite* _levelProgressBarFillSpaceImage = nullptr;
    engine::ImageSprite* _levelProgressBarFillImage = nullptr;

  protected:
    // Deliberately not the button's start: the bar takes no presses.
    void onStart() override;
    void onUpdate(float dt) override;

  private:
    void setLevelText(int level);
    void buildPopup(int level, const platform::Json& record);
};

}  // namespace plimora
