// Synthesised sound effects and looping music, written as 22050 Hz mono 16-bit WAV.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// Names of every sound effect of the "sounds" pack (looked up without ".wav").
const std::vector<std::string>& soundNames();
// The four music loops of "long_sounds".
const std::vector<std::string>& musicNames();

std::vector<float> synthSound(const std::string& name);
// A loop whose end joins its start without a click: everything is mixed into a circular buffer.
std::vector<float> synthMusic(const std::string& name);

void writeWav(const std::vector<float>& samples, const std::filesystem::path& path);

}  // namespace assetgen
