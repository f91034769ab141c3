// A fresh directory under the system's temp folder, removed with everything in it when dropped.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "plimora-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Writes a file (making its folders) and returns its path.
    std::filesystem::path write(const std::string& relative, std::string_view content) const;
    std::filesystem::path write(const std::string& relative, const std::vector<unsigned char>& bytes) const;

  private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// A short 16-bit mono WAV of silence, for packs that need a sound.
std::vector<unsigned char> makeWav(int samples = 441, int rate = 44100);

}  // namespace support
