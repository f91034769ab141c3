// Writes every pack the game loads, in parallel per pack, and the manifest of what was written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "FontGen.h"

namespace assetgen {

struct GeneratorOptions {
    std::filesystem::path out;  // the assets root: one folder per pack
    std::filesystem::path web;  // assets/web of the source tree
    int jobs = 8;
    FontPaths fonts;
    std::filesystem::path licences = "/usr/share/doc";
};

// Step texts as written in pack and file names.
const std::vector<std::pair<std::string, double>>& scaleSteps();

// Every pack name (55).
std::vector<std::string> packNames();

// Generates everything; throws with a message naming what is missing or failed.
void generateAll(const GeneratorOptions& options);

// Writes "<root>/manifest.json" from the pack folders as they are now.
void writeManifest(const std::filesystem::path& root, const std::vector<std::string>& packs);

// Lower-case hex MD5 of a file's content.
std::string md5File(const std::filesystem::path& path);

// Picture names the configuration documents ask for that the picture table does not have.
std::vector<std::string> missingConfigPictures(const std::filesystem::path& web);

// Worlds whose configured name or flying flag disagrees with the theme the table draws for that index
// (one line each): a re-ordered world must move in both places.
std::vector<std::string> mismatchedWorldThemes(const std::filesystem::path& web);

}  // namespace assetgen
