// The error raised when a required asset is not in its pack: what() is the kind, name() the asset.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
  public:
    // kind is "Missing texture", "Missing sound" or "Missing file" (or "Missing pack").
    AssetError(const std::string& kind, std::string name)
        : std::runtime_error(kind), name_(std::move(name)) {}
    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    std::string name_;
};

}  // namespace engine
