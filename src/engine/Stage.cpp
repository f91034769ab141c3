#include "engine/Stage.h"

namespace engine {

void Stage::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    resized.emit();
}

}  // namespace engine
