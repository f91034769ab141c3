// The error raised when a required asset is not in its pack. what() is the kind with the asset's name as a
// field, "Missing texture [name=coin]", so the uncaught-error report says which asset it was.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
  public:
    // kind is "Missing texture", "Missing sound" or "Missing file" (or "Missing pack").
    AssetError(std::string kind, std::string name)
        : std::runtime_error(kind + " [name=" + name + "]"), kind_(std::move(kind)), name_(std::move(name)) {}
    [[nodiscard]] const std::string& kind() const { return kind_; }
    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    std::string kind_;
    std::string name_;
};

}  // namespace engine
