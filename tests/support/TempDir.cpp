/*
 * Gives tests a directory of their own that is deleted with its TempDir, plus helpers that write
 * files into it, read files back and build a silent WAV.
 */
#include "TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

namespace {
// Shared by the whole process and atomic, so two TempDirs, even on different threads, do not draw
// the same number.
std::atomic<int> counter{0};
}

TempDir::TempDir(std::string_view prefix) {
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            base / (std::string(prefix) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // Returns false when the directory already exists, for instance left by an earlier process
        // with the same id; the next attempt then uses a new number.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("Cannot make a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, std::string_view content) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("Cannot write " + file.string());
    return file;
}

std::filesystem::path TempDir::write(const std::string& relative,
                                     const std::vector<unsigned char>& bytes) const {
    return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes a 44-byte header, low byte first, then 2 bytes per sample. 100 samples give 200 data
// bytes and 244 in all; a negative count is treated as 0.
std::vector<unsigned char> makeWav(int samples, int rate) {
    const unsigned dataBytes = static_cast<unsigned>(std::max(0, samples)) * 2;
    std::vector<unsigned char> out(44 + dataBytes, 0);
    std::size_t at = 0;
    auto tag = [&](const char* four) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(four[i]);
    };
    auto u32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](unsigned v) {
        out[at++] = static_cast<unsigned char>(v & 0xff);
        out[at++] = static_cast<unsigned char>((v >> 8) & 0xff);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<unsigned>(rate));
    // Bytes per second: one channel of 2 bytes per sample.
    u32(static_cast<unsigned>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    return out;  // the samples stay 0: silence
}

}  // namespace support
