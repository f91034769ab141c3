/*
 * Clearing goes straight to the renderer with this surface's target.
 */
#include "engine/DrawingSurface.h"

#include "engine/Renderer.h"

namespace engine {

void DrawingSurface::clear(Color color) { renderer().clearTarget(target(), color); }

}  // namespace engine
