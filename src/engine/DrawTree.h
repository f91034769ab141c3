// Draws an entity tree: visible sprites only, alpha multiplied down, children in order, clips applied.
#pragma once

namespace engine {

class DrawContext;
class Entity;

// Draws root and its subtree onto ctx, starting from ctx's current transform and alpha; ctx's state
// is the same afterwards.
void drawTree(Entity& root, DrawContext& ctx);

}  // namespace engine
