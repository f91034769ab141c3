/*
 * Disposes its own entity in the first update that finds a target gone and no waitWhile_ holding
 * it back.
 */
#include "game/TargetWatch.h"

#include <algorithm>

#include "engine/Entity.h"

namespace plimora {

bool TargetWatch::allAlive() const {
    return std::all_of(targets_.begin(), targets_.end(), [](const auto& t) { return t.get() != nullptr; });
}

void TargetWatch::onUpdate(float) {
    if (waitWhile_ && waitWhile_()) return;
    if (!allAlive() && owner()) owner()->dispose();
}

}  // namespace plimora
