// Marks an entity as a scene of the director and tells it when it is shown and hidden.
#pragma once

#include <string_view>

#include "core/Signal.h"
#include "engine/Component.h"

namespace engine {

// Optional: the director handles scene entities without one, it just has nobody to tell.
class Scene final : public Component {
  public:
    static constexpr std::string_view Key = "Scene";
    [[nodiscard]] std::string_view name() const override { return Key; }

    // Emitted when the scene becomes the top (after its transition in) and when it stops being it.
    core::Signal<> shown;
    core::Signal<> hidden;
};

}  // namespace engine
