// One creature of one level in a world: pays coins on taps, shows passive coins, blinks, wanders, is
// dragged and dropped, and merges with another of its level into the next level, in place or on into
// the next world.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "core/Handle.h"
#include "core/Time.h"
#include "game/WorldElement.h"

namespace engine {
class ImageSprite;
}

namespace plimora {

class Creature : public WorldElement {
  public:
    static constexpr int kLevelsPerWorld = 6;
    // Presses closer together than this count as one quick row.
    static constexpr core::Milliseconds kQuickRowGap{250};

    explicit Creature(World* world = nullptr, float x = 0, float y = 0, int level = 0,
                      bool fromSuperEgg = false);
    ~Creature() override;

    [[nodiscard]] static int getWorldIndex(int level);
    // The configuration entry of a level: the last entry beyond the list; null when there is no list.
    [[nodiscard]] static const Json& configFor(int level);
    static void showNoMoreCreaturesPopup();

    [[nodiscard]] int tapRandomPow() const;
    void stopLastSqueezeAnimation();
    void playSqueezeAnimation();
    void stopDragging();
    void startDragging(float x, float y);
    void setBlinkImage();
    void removeBlink();

    // Answers whether the merge was started.
    bool mergeWith(Creature& other, bool isAuto = false);
    void mergeAnimation(Creature& other);
    void levelUp(bool viaNextWorld);
    [[nodiscard]] bool isNextLevelInNextWorld() const;
    [[nodiscard]] Json getState() const override;
    void generateNext();
    // A tap at a stage point: coins by the quick-row rule.
    void clicked(float x, float y);
    void checkMaxCreatureLevel();
    void blink();
    void animate() override;
    void addDataToNextWorld() override;

    // This creature is being merged into (its level-up has not run yet) / merged away.
    [[nodiscard]] bool isMergeResultPending() const { return mergeResultPending_; }
    [[nodiscard]] bool isMergedAway() const { return mergedAway_; }
    [[nodiscard]] bool isLastLevelOfGame() const;
    [[nodiscard]] int clicksInRow() const { return _clicksInRow; }

    Json config;
    float lastX = 0, lastY = 0;
    // The running squeeze's entity (a child of ours), null when none runs.
    core::Handle<engine::Entity> currentSqueezeScript;

    // Names of the levels a level-up produced in this run.
    static inline std::set<std::string> creaturesMerged;

  protected:
    void onStart() override;
    void onUpdate(float dt) override;

  private:
    // The pressing touch's view position, or the pointer's.
    [[nodiscard]] engine::Vec2 pressPosition() const;
    void passiveCoins(float dt);
    void drag();
    // A trail piece of the world's effect once the creature has moved far enough from the last one.
    void leaveTrail();

    int _clicksInRow = 1;
    // The previous press on the run's monotonic clock; none before the first.
    std::optional<core::MonotonicTime> _lastMouseDownAt;
    float _downX = 0, _downY = 0;
    float _coinsToShowDelay = 0, _coinsToShowDT = 0;
    float _blinkTestDelay = 0, _blinkDT = 0;
    engine::TexturePtr blinkTexture_;
    core::Handle<engine::Entity> _blinkImage;
    bool mergeResultPending_ = false;
    bool mergedAway_ = false;
};

}  // namespace plimora
