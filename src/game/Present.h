// A gift box that flies about the shown world: held long enough it swells, bursts and pays stars or
// coins by the configured weights; left alone it fades during its last 5 seconds and is gone.
#pragma once

#include <string>

#include "core/Handle.h"
#include "game/WorldElement.h"

namespace plimora {

class PngSequenceImageSprite;

class Present : public WorldElement {
  public:
    // shorterPresentTime: the super creature that shortens the present interval runs (the plain present
    // does not use it).
    explicit Present(World* world, bool shorterPresentTime = false);
    ~Present() override;

    void stars(int count, int multiplier = 1);
    // Chooses the reward by weight, pays it, then disposes the present and saves its world.
    virtual void receivePresentValue(int multiplier = 1);
    void playAnimation(const std::string& effectName = {});
    // Opens the present once; a second call (the closing world after a hold) does nothing.
    virtual void open();
    void coins(double factor, int multiplier = 1);

    [[nodiscard]] bool isOpenedPresent() const { return _isOpened; }
    [[nodiscard]] double livingTime() const { return _livingTime; }
    // The hold effect while the present is pressed, else null.
    [[nodiscard]] engine::Entity* clickingEffect() const { return _clickingMovie.get(); }

    std::string textureName = "present";
    std::string texturePressedName = "Present_pressed";
    double pointerDownSec = 0;
    bool firstTimePressed = true;

    // Presents opened since the last special present was opened.
    static inline int presentsOpenedSinceAdAvailable = 0;

  protected:
    void onStart() override;
    void onUpdate(float dt) override;
    void onRemoved() override;

    // The centre of the box in its world's space; with the centre anchor that is the position itself.
    [[nodiscard]] engine::Vec2 centre() const { return {x, y}; }
    // Disposes the present (once) and writes its world's record without it.
    void removeAndSave();
    // The sign of scaleX: the flight mirrors the box.
    [[nodiscard]] float facing() const { return scaleX < 0 ? -1.0f : 1.0f; }

    double _livingTime = 0;
    bool _isOpened = false;

  private:
    void onPressChanged(bool pressed);
    void showTexture(const std::string& name);
    void showClickingEffect();
    void hideClickingEffect();
    // A frame sequence at the present's place on a new entity of the world, disposed when it has played.
    void addWorldEffect(const std::string& name, int plays, int framesPerSec);

    core::Handle<engine::Entity> _wings;
    core::Handle<engine::Entity> _clickingMovie;
    PngSequenceImageSprite* clickingSprite_ = nullptr;  // lives with _clickingMovie
};

}  // namespace plimora
