// The drawing surface of a render texture: a DrawContext on it, plus clearing.
#pragma once

#include "engine/DrawContext.h"

namespace engine {

class DrawingSurface : public DrawContext {
  public:
    using DrawContext::DrawContext;

    // Sets every pixel to the straight colour (transparent by default), ignoring blend mode and clip.
    void clear(Color color = {0, 0, 0, 0});
};

}  // namespace engine
