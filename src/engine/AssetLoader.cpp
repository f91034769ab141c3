/*
 * Turns the files of one pack folder into textures, sounds and raw files, one file for each
 * step(). The constructors only fill the file list and the total size; contents are read from the
 * first step() on. A step reads the bytes, shows them to the check if one is set, chooses a
 * decoder by extension, adds the result to the pack and emits progress. The pack is shared and can
 * be fetched early, but then holds only what has been loaded so far.
 */
#include "engine/AssetLoader.h"

#include <algorithm>
#include <fstream>

#include "core/Log.h"
#include "engine/AssetError.h"
#include "engine/Image.h"
#include "engine/RenderError.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

std::string lower(std::string s) {
    // std::tolower needs a value in the range of unsigned char; a plain char can be negative for
    // the bytes of a non-ASCII name.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isImage(const std::string& ext) { return ext == ".png" || ext == ".jpg" || ext == ".jpeg"; }
bool isSound(const std::string& ext) { return ext == ".wav" || ext == ".ogg" || ext == ".mp3"; }

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError("Missing file", path.string());
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw AssetError("Missing file", path.string());
    return bytes;
}

}  // namespace

bool AssetLoader::isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= catches a trailing slash: for "a/" start reaches 2, the size, and the empty part
    // found there refuses the name. For "a/b" the parts are "a" and "b", then start is 4 and the
    // loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const auto part = name.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

AssetLoader::AssetLoader(const std::filesystem::path& root, const std::string& packName, Renderer* renderer)
    : folder_(root / packName),
      renderer_(renderer ? renderer : Renderer::current()),
      pack_(std::make_shared<AssetPack>(packName)) {
    std::error_code ec;
    if (!isSafeName(packName) || !std::filesystem::is_directory(folder_, ec)) {
        core::Log::error("Asset pack '" + packName + "' not found under " + root.string());
        throw AssetError("Missing pack", packName);
    }
    // An error on a single entry does not end the walk, because increment() writes ec anew before
    // the condition reads it.
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto relative = std::filesystem::relative(it->path(), folder_, ec).generic_string();
        // This skips dotted names at the top of the pack and everything inside dotted top folders;
        // a dotted file deeper down, such as "ui/.x", is kept.
        if (ec || relative.empty() || relative.front() == '.') continue;
        const auto size = static_cast<std::uint64_t>(it->file_size(ec));
        files_.push_back({it->path(), relative, ec ? 0 : size});
    }
    // Directory order is unspecified, so sorting makes the files load in the same order on every
    // run.
    std::sort(files_.begin(), files_.end(),
              [](const Entry& a, const Entry& b) { return a.relative < b.relative; });
    for (const auto& f : files_) total_ += f.size;
}

AssetLoader::AssetLoader(const std::filesystem::path& root, const std::string& packName,
                         const std::vector<PlannedFile>& files, Renderer* renderer)
    : folder_(root / packName),
      renderer_(renderer ? renderer : Renderer::current()),
      pack_(std::make_shared<AssetPack>(packName)) {
    if (!isSafeName(packName)) throw AssetError("Missing pack", packName);
    for (const auto& f : files) {
        // The list is outside input: a name that leaves the pack's folder is refused.
        if (!isSafeName(f.name)) throw AssetError("Missing pack", packName);
        files_.push_back({folder_ / f.name, f.name, f.bytes});
        total_ += f.bytes;
    }
}

bool AssetLoader::step() {
    if (done()) return false;
    // next_ moves on before the file is read, so if this step throws, a further step() goes on
    // with the following file.
    const Entry& entry = files_[next_++];
    const std::string ext = lower(std::filesystem::path(entry.relative).extension().string());
    // Textures and sounds are stored without their extension: "ui/coin.PNG" has the extension
    // ".png" for the tests below and the name "ui/coin". Other files keep their full name.
    const std::string bare = entry.relative.substr(0, entry.relative.size() - ext.size());
    auto bytes = readBytes(entry.path);
    if (check_) check_(entry.relative, bytes);
    const std::string source = pack_->name() + "/" + entry.relative;
    if (isImage(ext) || isSound(ext)) {
        // A file that does not decode is left out (logged by the decoder, naming it): looking it up
        // later raises the pack's "Missing texture" / "Missing sound" with its name.
        try {
            if (isImage(ext)) {
                if (!renderer_)
                    throw RenderError("No renderer to make the textures of pack " + pack_->name());
                // A lost GPU context gets the pixels again from the file, so no copy of them stays in
                // memory; the file's bytes and the decoded image go at once.
                const int maxSide = renderer_->maxTextureSide();
                const Image image = Image::decode(bytes, source, maxSide);
                bytes = {};
                // The reload function holds copies of the path, source and size limit and nothing
                // of the loader, so it still works after the loader is gone. It needs the file to
                // remain on disk.
                pack_->addTexture(bare, renderer_->createTexture(image, [path = entry.path, source, maxSide] {
                    return Image::decode(readBytes(path), source, maxSide);
                }));
            } else {
                pack_->addSound(bare, Sound::decode(bytes, bare));
            }
        } catch (const AssetError&) {
            core::Log::error("Asset pack " + pack_->name() + ": " + entry.relative + " left out");
        }
    } else {
        pack_->addFile({entry.relative, std::move(bytes)});
    }
    // Counted even when the file was left out, so progress still reaches the total once every step
    // has succeeded.
    loaded_ += entry.size;
    pack_->addBytes(entry.size);
    progress.emit(loaded_, total_);
    return !done();
}

AssetPackPtr AssetLoader::loadAll() {
    // An empty list ends this at once and gives an empty pack. An error thrown by step() passes
    // through, and what was loaded before it stays in the pack.
    while (step()) {
    }
    return pack_;
}

}  // namespace engine
