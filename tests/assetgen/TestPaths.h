// Where the generated assets and the source tree are, for the asset tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace assettest {

// The test program lives in <build>/tests; the build folder's cache names the source tree.
inline std::filesystem::path buildDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("..") : exe.parent_path().parent_path();
}

// PLIMORA_ASSETS_DIR when set, else the build folder's "assets".
inline std::filesystem::path assetsDir() {
    const char* dir = std::getenv("PLIMORA_ASSETS_DIR");
    return dir && *dir ? std::filesystem::path(dir) : buildDir() / "assets";
}

// PLIMORA_SOURCE_DIR when set, else the source folder recorded in the build's CMakeCache.txt.
inline std::filesystem::path sourceDir() {
    const char* dir = std::getenv("PLIMORA_SOURCE_DIR");
    if (dir && *dir) return dir;
    std::ifstream cache(buildDir() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return ".";
}

}  // namespace assettest
