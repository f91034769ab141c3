// Particle Designer ".pex" files of the bootstrap pack.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct PexFile {
    std::string name;  // "coin.pex"
    std::string text;
};

// The six definitions; "stars.pex" has exactly the content of "coin.pex".
std::vector<PexFile> particleFiles();

}  // namespace assetgen
