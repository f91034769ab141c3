// Loads one asset pack folder file by file, reporting byte progress, so a loading screen can draw
// between steps (or inside the progress signal, with Application::drawNow).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "engine/AssetPack.h"

namespace engine {

class Renderer;

class AssetLoader {
  public:
    // Lists root/packName. A pack name must be a plain relative path without ".."; a bad name or a
    // missing folder throws AssetError("Missing pack", packName). renderer: Renderer::current() when null.
    AssetLoader(const std::filesystem::path& root, const std::string& packName, Renderer* renderer = nullptr);

    // A file the pack is known to hold, with the size its list gives.
    struct PlannedFile {
        std::string name;
        std::uint64_t bytes = 0;
    };
    // Loads exactly the listed files of root/packName; the total is the sum of the listed sizes and each
    // file counts its listed size once it is in, whatever its real size. A listed file that cannot be read
    // makes step() throw AssetError("Missing file", "<pack>/<file>"). A bad pack or file name throws
    // AssetError("Missing pack", packName) here.
    AssetLoader(const std::filesystem::path& root, const std::string& packName,
                const std::vector<PlannedFile>& files, Renderer* renderer = nullptr);

    // (bytes loaded, bytes in total) after each file.
    core::Signal<std::uint64_t, std::uint64_t> progress;

    // Sees each file's bytes, by the file's name in the pack, before anything is made of them; it throws to
    // refuse the file, and step() lets that error through. The caller that knows what the files must hold
    // (a manifest's digests) sets it before the first step.
    using FileCheck = std::function<void(const std::string& file, const std::vector<std::uint8_t>& bytes)>;
    void checkFiles(FileCheck check) { check_ = std::move(check); }

    // Loads the next file; false once every file is in. An image or sound that does not decode is logged
    // and left out.
    bool step();
    // Loads what is left and returns the pack.
    AssetPackPtr loadAll();

    [[nodiscard]] bool done() const { return next_ >= files_.size(); }
    [[nodiscard]] std::uint64_t bytesLoaded() const { return loaded_; }
    [[nodiscard]] std::uint64_t bytesTotal() const { return total_; }
    [[nodiscard]] const AssetPackPtr& pack() const { return pack_; }

    // Whether name is acceptable as a pack or asset path (relative, no "..", no backslash).
    [[nodiscard]] static bool isSafeName(std::string_view name);

  private:
    struct Entry {
        std::filesystem::path path;
        std::string relative;
        std::uint64_t size;
    };
    std::filesystem::path folder_;
    Renderer* renderer_;
    AssetPackPtr pack_;
    std::vector<Entry> files_;
    FileCheck check_;
    std::size_t next_ = 0;
    std::uint64_t loaded_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace engine
