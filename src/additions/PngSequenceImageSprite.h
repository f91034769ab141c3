// Plays a numbered sequence of atlas images as an animation, optionally tinted, a set number of times
// or forever.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/ImageSprite.h"

namespace plimora {

class TexturePackerAssetPack;

class PngSequenceImageSprite : public engine::ImageSprite {
  public:
    // library: the atlas the frames come from (not owned; it must outlive the sprite); null means the
    // one defaultLibrary answers now. Throws std::runtime_error "Missing texture <assetName>" when frame 0 is
    // found at no number width from 1 to 6, and std::invalid_argument for a frame rate at or below zero.
    explicit PngSequenceImageSprite(std::string assetName, int plays = -1, int framesPerSec = 24,
                                    TexturePackerAssetPack* library = nullptr, std::uint32_t tint = 0xFFFFFF);
    ~PngSequenceImageSprite() override;

    // The atlas of a sequence made without one. The game context sets it to answer its main atlas
    // while the context exists; empty (or answering null), such a sequence has no frames.
    static inline std::function<TexturePackerAssetPack*()> defaultLibrary;

    void setDigits();
    // One more loop when the sequence is stopped or counting; nothing for an endless one.
    void playMovie();
    void nextImg();
    // The current frame's texture (looked up, and tinted, once per frame and sprite).
    engine::TexturePtr getTexture(bool required = true);

    [[nodiscard]] int framesPerSec() const { return framesPerSec_; }
    // A rate at or below zero is refused (logged; the rate stays).
    bool setFramesPerSec(int framesPerSec);
    [[nodiscard]] int digits() const { return digits_; }
    [[nodiscard]] int currentFrame() const { return currentFrame_; }
    [[nodiscard]] bool hasTint() const { return hasTint_; }
    [[nodiscard]] std::uint32_t tintColor() const { return tintColor_; }

    std::string assetName;
    int plays;  // -1 forever, 0 stopped

    core::Signal<int> onFrameChanged;
    core::Signal<> onLoopFinish;
    core::Signal<> onPlaysFinish;

  protected:
    void onUpdate(float dt) override;
    // Lets go of the tinted frame copies (and their saved pixels) with the sprite.
    void onRemoved() override;

  private:
    TexturePackerAssetPack* library_;
    int framesPerSec_;
    int digits_ = 1;
    int currentFrame_ = 0;
    float frameDT_ = 0;
    std::vector<engine::TexturePtr> texturesMem_;
    bool hasTint_;
    std::uint32_t tintColor_;
};

}  // namespace plimora
