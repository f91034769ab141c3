/*
 * Steps through atlas frames on a timer and finds the end of the sequence by meeting a frame that
 * is not there. onUpdate gathers time and calls nextImg, which asks getTexture for the next frame,
 * wraps to 0 on null and counts plays down. texturesMem_ keeps the frames fetched so far, indexed
 * by frame number.
 */
#include "additions/PngSequenceImageSprite.h"

#include <stdexcept>
#include <utility>

#include "additions/Helpers.h"
#include "core/Log.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

PngSequenceImageSprite::PngSequenceImageSprite(std::string assetName_, int plays_, int framesPerSec,
                                               TexturePackerAssetPack* library, std::uint32_t tint)
    : engine::ImageSprite(nullptr),
      assetName(std::move(assetName_)),
      plays(plays_),
      library_(library ? library : (defaultLibrary ? defaultLibrary() : nullptr)),
      framesPerSec_(framesPerSec),
      hasTint_(tint != 0xFFFFFF),
      tintColor_(tint) {
    // Checked first because onUpdate divides by the rate. setDigits then has to precede
    // getTexture, whose frame names use digits_.
    if (framesPerSec <= 0) {
        throw std::invalid_argument("Frame rate of \"" + assetName + "\" must be above 0, not " +
                                    std::to_string(framesPerSec));
    }
    setDigits();
    setTexture(getTexture(true));
}

PngSequenceImageSprite::~PngSequenceImageSprite() = default;

bool PngSequenceImageSprite::setFramesPerSec(int framesPerSec) {
    if (framesPerSec <= 0) {
        core::Log::error("Frame rate of \"" + assetName + "\" must be above 0, not " +
                         std::to_string(framesPerSec));
        return false;
    }
    framesPerSec_ = framesPerSec;
    return true;
}

// The narrowest width that finds frame 0 wins: with only "walk000" in the atlas, digits_ becomes
// 3. Without a library the loop never runs and the throw follows.
void PngSequenceImageSprite::setDigits() {
    for (int width = 1; library_ && width <= 6; ++width) {
        if (library_->getTexture(assetName + Helpers::addZeros(0, width), false)) {
            digits_ = width;
            return;
        }
    }
    throw std::runtime_error("Missing texture " + assetName);
}

void PngSequenceImageSprite::playMovie() {
    if (plays >= 0) ++plays;
}

void PngSequenceImageSprite::onUpdate(float dt) {
    engine::ImageSprite::onUpdate(dt);
    frameDT_ += dt;
    const float step = 1.0f / static_cast<float>(framesPerSec_);
    // At most one frame per update: at 10 frames a second a dt of 0.25 advances one frame and
    // carries 0.15 over.
    if (frameDT_ >= step) {
        nextImg();
        frameDT_ -= step;
    }
}

void PngSequenceImageSprite::nextImg() {
    if (plays == 0) return;
    ++currentFrame_;
    engine::TexturePtr next = getTexture(false);
    if (!next) {
        currentFrame_ = 0;
        if (plays > 0) --plays;
        // Emitted before plays is tested again, so a listener that calls playMovie after the last
        // loop keeps the sequence going and onPlaysFinish is not emitted.
        onLoopFinish.emit();
        next = getTexture(false);
    }
    if (plays == 0) {
        onPlaysFinish.emit();
        return;
    }
    setTexture(std::move(next));
    onFrameChanged.emit(currentFrame_);
}

engine::TexturePtr PngSequenceImageSprite::getTexture(bool required) {
    // A missing frame is stored as null too: with frames 0 to 2, slot 3 marks the end and later
    // loops need no lookup.
    while (static_cast<std::size_t>(currentFrame_) >= texturesMem_.size()) {
        const std::string name =
            assetName + Helpers::addZeros(static_cast<std::int32_t>(texturesMem_.size()), digits_);
        engine::TexturePtr frame = library_ ? library_->getTexture(name, required) : nullptr;
        // Tinted copies are fresh render textures, registered for restore by the tint itself.
        if (frame && hasTint_) frame = Helpers::getReverseTintedTexture(*frame, tintColor_);
        texturesMem_.push_back(std::move(frame));
    }
    return texturesMem_[static_cast<std::size_t>(currentFrame_)];
}

void PngSequenceImageSprite::onRemoved() {
    engine::ImageSprite::onRemoved();
    // Only tinted frames are this sprite's own copies; the others are the library's textures.
    if (hasTint_) {
        // The shown frame goes too: a removed sprite draws nothing, and its copy should not outlive it.
        setTexture(nullptr);
        texturesMem_.clear();
    }
}

}  // namespace plimora
