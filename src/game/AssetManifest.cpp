/*
 * Builds a lookup table from pack name to file rows out of a JSON manifest. read() fetches the
 * text and passes it to parse(), which checks every row before a pack enters packs_, so the
 * lookups below can rely on what they find. A pack is kept or dropped as a whole, and one bad pack
 * does not cost the others. When nothing usable remains, problem_ holds the reason.
 */
#include "game/AssetManifest.h"

#include <fstream>
#include <sstream>

#include "core/Log.h"
#include "engine/AssetError.h"
#include "engine/AssetLoader.h"
#include "platform/JsonRead.h"

namespace plimora {

namespace {

// Accepts exactly 32 lowercase hexadecimal digits, the usual text form of an MD5 value. An
// uppercase digit fails, and with it the row and its whole pack.
bool isDigest(const std::string& text) {
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

AssetManifest AssetManifest::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The error_code form of exists() does not throw when the check itself fails; it answers
        // false, which reads here as a missing file.
        std::error_code ec;
        AssetManifest manifest;
        manifest.problem_ = std::filesystem::exists(file, ec) ? "cannot read " + file.string()
                                                              : "there is no file " + file.string();
        core::Log::error("asset manifest: " + manifest.problem_ + "; no pack can be loaded");
        return manifest;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

AssetManifest AssetManifest::parse(std::string_view text, std::string_view source) {
    AssetManifest manifest;
    const auto doc = platform::JsonRead::parse(text, source);
    if (!doc) {
        manifest.problem_ = std::string(source) + " is not a JSON document";
        return manifest;
    }
    const platform::Json* packs = platform::JsonRead::find(*doc, "packs");
    if (!packs || !packs->is_object()) {
        manifest.problem_ = std::string(source) + " has no \"packs\" object";
        core::Log::error("asset manifest " + manifest.problem_ + "; no pack can be loaded");
        return manifest;
    }
    for (const auto& [pack, rows] : packs->items()) {
        if (!rows.is_array() || !engine::AssetLoader::isSafeName(pack)) {
            core::Log::error("asset manifest " + std::string(source) + ": pack \"" + pack +
                             "\" is not a list of files; left out");
            continue;
        }
        std::vector<File> files;
        bool whole = true;
        // An empty list passes: no row can fail, so the pack is kept with no files and has()
        // answers true for it.
        for (const auto& row : rows) {
            const auto name = platform::JsonRead::string(row, "name");
            const auto bytes = platform::JsonRead::int64(row, "bytes");
            const auto md5 = platform::JsonRead::string(row, "md5");
            // Files lie directly in their pack's folder.
            if (!name || name->find('/') != std::string::npos || !engine::AssetLoader::isSafeName(*name) ||
                !bytes || *bytes < 0 || !md5 || !isDigest(*md5)) {
                whole = false;
                break;
            }
            // Negative sizes were refused above, so the cast keeps the value; -1 would otherwise
            // turn into 18446744073709551615.
            files.push_back({*name, static_cast<std::uint64_t>(*bytes), *md5});
        }
        // Half a pack would load as if whole and fail later on a missing picture; leave it out instead.
        if (!whole) {
            core::Log::error("asset manifest " + std::string(source) + ": pack \"" + pack +
                             "\" has a malformed file row; left out");
            continue;
        }
        manifest.packs_.emplace(pack, std::move(files));
    }
    if (manifest.packs_.empty()) manifest.problem_ = std::string(source) + " lists no pack that can be used";
    return manifest;
}

bool AssetManifest::has(std::string_view pack) const { return packs_.find(pack) != packs_.end(); }

// The reference points into this manifest's own map, so it must not be used after the manifest is
// destroyed or assigned anew.
const std::vector<AssetManifest::File>& AssetManifest::files(std::string_view pack) const {
    const auto it = packs_.find(pack);
    if (it == packs_.end()) throw engine::AssetError("Missing asset pack", std::string(pack));
    return it->second;
}

// A result of 0 does not prove that the pack is absent, since a pack with no files also sums to 0;
// has() tells the two apart.
std::uint64_t AssetManifest::totalBytes(std::string_view pack) const {
    const auto it = packs_.find(pack);
    if (it == packs_.end()) return 0;
    std::uint64_t total = 0;
    for (const File& f : it->second) total += f.bytes;
    return total;
}

// Names come out in the map's sorted order, not in the order of the manifest.
std::vector<std::string> AssetManifest::packNames() const {
    std::vector<std::string> names;
    names.reserve(packs_.size());
    for (const auto& [name, files] : packs_) names.push_back(name);
    return names;
}

}  // namespace plimora
