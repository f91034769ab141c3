// Raised when the renderer cannot do what was asked (no GPU context, read-back refused, set-up failed).
#pragma once

#include <stdexcept>

namespace engine {

class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
