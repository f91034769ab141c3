// The table of every asset pack the build wrote: each pack's files with their sizes and digests, read
// from the manifest the asset generator leaves at the root of the asset tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plimora {

class AssetManifest {
  public:
    struct File {
        std::string name;
        std::uint64_t bytes = 0;
        std::string md5;
    };

    AssetManifest() = default;
    // The manifest file; one that cannot be read gives an empty table, with an error naming the file.
    static AssetManifest read(const std::filesystem::path& file);
    // The table from the manifest's text. A pack entry or file row that is not well formed is left out
    // with an error naming `source`; a row whose name would leave the pack's folder is refused.
    static AssetManifest parse(std::string_view text, std::string_view source);

    [[nodiscard]] bool has(std::string_view pack) const;
    // The pack's files in the manifest's order; AssetError("Missing asset pack", pack) when absent.
    [[nodiscard]] const std::vector<File>& files(std::string_view pack) const;
    // The sum of the pack's file sizes (0 for a pack the table lacks).
    [[nodiscard]] std::uint64_t totalBytes(std::string_view pack) const;
    [[nodiscard]] std::vector<std::string> packNames() const;
    [[nodiscard]] bool empty() const { return packs_.empty(); }
    // Why the table lists no pack (the file is missing, unreadable, not JSON, or holds no usable pack),
    // naming the file; empty when it lists packs.
    [[nodiscard]] const std::string& problem() const { return problem_; }

  private:
    std::map<std::string, std::vector<File>, std::less<>> packs_;
    std::string problem_;
};

}  // namespace plimora
