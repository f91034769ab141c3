/*
 * Each setter returns without a signal when nothing changes, and stores the new state before
 * emitting, so listeners reading the Stage see the new values.
 */
#include "engine/Stage.h"

namespace engine {

void Stage::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    resized.emit();
}

void Stage::lockOrientation(Orientation orientation) {
    if (orientation_ == orientation) return;
    orientation_ = orientation;
    orientationLockChanged.emit(orientation_);
}

void Stage::unlockOrientation() {
    if (!orientation_) return;
    orientation_.reset();
    orientationLockChanged.emit(orientation_);
}

}  // namespace engine
