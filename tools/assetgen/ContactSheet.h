// Draws every picture of a generated pack (or sample lines of every font) on one labelled sheet.
#pragma once

#include <filesystem>

namespace assetgen {

// Answers the number of pictures (or fonts) drawn; throws when the folder holds nothing to show.
int writeContactSheet(const std::filesystem::path& packDir, const std::filesystem::path& out);

// Lays a play screen of one world out of the generated packs at step 2 (background, overlays, bars,
// creatures, an egg, a present, the super-creature bar), to judge the pictures together.
void writeScenePreview(const std::filesystem::path& assetsRoot, int world, const std::filesystem::path& out);

}  // namespace assetgen
