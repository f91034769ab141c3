// The names of the asset packs: the scale step written as its shortest text ("1", "1.5", "2") in the
// step-bound ones.
#pragma once

#include <string>

namespace plimora {

class PackNames {
  public:
    static inline const std::string web = "web";
    static inline const std::string bootstrap = "bootstrap";
    static inline const std::string sounds = "sounds";
    static inline const std::string longSounds = "long_sounds";

    // "1", "1.5" or "2" for the three steps; any other step in its shortest decimal form.
    [[nodiscard]] static std::string stepText(double step);
    [[nodiscard]] static std::string splash(double step) { return "splash_" + stepText(step) + "x"; }
    [[nodiscard]] static std::string links(double step) { return "links_" + stepText(step) + "x"; }
    // No "_" before the step.
    [[nodiscard]] static std::string comic(double step) { return "comic_assets" + stepText(step) + "x"; }
    [[nodiscard]] static std::string fonts(double step) { return "fonts_" + stepText(step) + "x"; }
    [[nodiscard]] static std::string main(double step) { return stepText(step) + "x"; }
    [[nodiscard]] static std::string world(int index, double step) {
        return "world_" + std::to_string(index) + "_" + stepText(step) + "x";
    }
};

}  // namespace plimora
