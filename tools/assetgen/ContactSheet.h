// Draws every picture of a generated pack (or sample lines of every font) on one labelled sheet.
#pragma once

#include <filesystem>

namespace assetgen {

// Answers the number of pictures (or fonts) drawn; throws when the folder holds nothing to show.
int writeContactSheet(const std::filesystem::path& packDir, const std::filesystem::path& out);

}  // namespace assetgen
