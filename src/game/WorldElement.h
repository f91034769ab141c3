// The base of everything that stands in a world: its picture by creature level, its foot in the play
// area, its depth, the press flag, wandering and flight, the coin, star and experience fly-outs, and its
// passage into the next world.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "additions/ImageSpriteExtension.h"
#include "core/Handle.h"
#include "engine/Entity.h"
#include "engine/ObservableValue.h"
#include "engine/ParticleDefinition.h"
#include "platform/Json.h"

namespace engine {
class Disposer;
class EmitterSprite;
}  // namespace engine

namespace plimora {

class World;

class WorldElement : public ImageSpriteExtension {
  public:
    using Json = platform::Json;

    // Star pictures one star fly-out shows at most; a larger reward is shared out among them.
    static constexpr int kMaxStarImages = 24;

    // The bounds of the foot of an element of a given anchor (layout units).
    struct PlayArea {
        float left, right, top, bottom;
    };
    [[nodiscard]] static PlayArea playAreaFor(float anchorX);
    [[nodiscard]] PlayArea playArea() const { return playAreaFor(anchorX); }

    // An empty name takes the bootstrap "empty_pixel"; a level of 0 or more takes the picture from the
    // pack of the level's world, others from the main atlas (AssetError "Missing texture" when absent).
    // A level whose world pack is not loaded, or lacks the picture, is drawn with a placeholder (logged).
    WorldElement(const std::string& textureName, World* world, float x = 0, float y = 0,
                 float flyingSpeed = -1, int level = -1);
    ~WorldElement() override;

    // Puts the element on a new entity of its own and hands that entity over.
    [[nodiscard]] static engine::EntityPtr wrap(std::unique_ptr<WorldElement> element);

    [[nodiscard]] static std::unique_ptr<engine::EmitterSprite> getSuperCoinsEmitter();
    [[nodiscard]] static std::unique_ptr<engine::EmitterSprite> getExperienceEmitter(std::uint32_t colour);

    virtual void setRelativeXY(double fx, double fy);
    void setDepthToBottom();
    void setAnchorBottomCenter();
    // Wander and flight off for good; any running move ends where it stands.
    void removeAnimations();
    // Into the next world: the record (or the shown world) gets the element, this world loses it. Refused
    // (logged) from the last world.
    void passToNextWorld();

    [[nodiscard]] virtual Json getState() const { return Json::object(); }
    [[nodiscard]] virtual double getRelativeY() const;
    [[nodiscard]] double getRelativeX() const;
    void flyToNextPosition();
    // The layout became `ratio` times as wide: the element keeps its place across it, as the saved
    // relative place would give it at a start of that width. A held element stays under the finger.
    void followWidth(float ratio);
    // One idle wander step; the subclasses have their own.
    virtual void animate() {}

    void addStarsAnimation(int count, bool add = true);
    void addExperienceAnimation(int amount, bool add = true);
    void addCoinsAnimation(double amount, bool addToStorage = true, float duration = 0.5f, float scale = 1);
    virtual void addDataToNextWorld() {}

    // The element's world; null for a world-less element and once the world is gone.
    [[nodiscard]] World* world() const { return _world.get(); }
    // A world-less element or one of a fake world: never started, shows no effects.
    [[nodiscard]] bool isInFakeOrNoWorld() const;

    int level;
    engine::ObservableBool isMouseDownOnMe{false};
    // The id of the touch that pressed the element; none for a mouse press.
    std::optional<int> touch;
    bool isClampPosition = true;
    engine::Disposer* disposer = nullptr;
    float depth = 0;
    bool active = true;

    static inline std::map<std::uint32_t, engine::ParticleDefinitionPtr> experienceMold;
    static inline engine::ParticleDefinitionPtr superCoinsMold;
    // Back to a new run (tests).
    static void resetStatics();

  protected:
    void onStart() override;
    void onUpdate(float dt) override;
    // The kit's base disposes the entity; then the element leaves its world's list.
    void onRemoved() override;

    // One axis of the step rule: a distance in [minDistance, maxDistance) away from the bound that is
    // near, clamped to [lo, hi].
    [[nodiscard]] static float stepTarget(float position, float lo, float hi, int minDistance,
                                          int maxDistance);
    // Mirrors the element when it moves right (the pictures face left).
    void faceTowards(float targetX);
    // The picture of a level from its world's pack, or a placeholder when the pack or picture is missing.
    [[nodiscard]] static engine::TexturePtr levelTexture(const std::string& name, int level);
    // The centre of the element's picture, in its parent's space.
    [[nodiscard]] engine::Vec2 imageCentre() const;

    core::Handle<World> _world;
    float _flyingAnimationSpeed = -1;
    core::Handle<engine::Entity> _currentFlyingScript;  // the flight runner's entity, a child of ours
    bool _animate = true;
    float _animateTestDelay = 0;
    float _animateDT = 0;
    bool isNextWorldNew_ = false;

  private:
    void stopFlight();
    void releaseTest();
    // The document's record of the next world, made by building that world off-screen when missing.
    void ensureNextWorldRecord(int nextIndex);
};

}  // namespace plimora
