// Every folder of src/ includes only the layers below it: the core, then the engine and the platform
// (which know nothing of each other), then the UI kit and the live-ops SDK, then the game's root, then
// its feature folders. The root reaches a feature only where the parts are wired at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace plimora {
namespace {

struct Layer {
    const char* folder;
    int rank;
    // Folders of one rank may include each other only where this is set, and never in a circle.
    bool siblingsMeet;
};

// A folder missing here fails the test, so a new folder is placed in the order before it is used.
constexpr Layer kLayers[] = {
    {"core", 0, false},
    {"engine", 1, false},
    {"platform", 1, false},
    {"additions", 2, true},
    {"common", 2, true},
    {"common/inAppPurchases", 2, true},
    {"texturepacker", 2, true},
    {"liveops", 2, true},
    {"game", 3, false},
    {"game/gui", 4, true},
    {"game/popups", 4, true},
    {"game/store", 4, true},
    {"game/superCreatureStore", 4, true},
};

// The files that wire the feature folders into the root, one pass at start-up.
const std::set<std::string> kWiring = {"game/Startup.cpp", "game/PlatformStart.cpp"};

std::optional<Layer> layerOf(const std::string& folder) {
    for (const Layer& layer : kLayers)
        if (folder == layer.folder) return layer;
    return std::nullopt;
}

// What a quoted include names, as a folder under src/ ("game/gui" for "game/gui/LevelBar.h").
std::optional<std::string> includedFolder(const std::string& line) {
    if (line.rfind("#include \"", 0) != 0) return std::nullopt;
    const auto open = line.find('"');
    const auto close = line.find('"', open + 1);
    const auto slash = line.rfind('/', close);
    if (close == std::string::npos || slash == std::string::npos || slash < open) return std::nullopt;
    return line.substr(open + 1, slash - open - 1);
}

bool hasCircle(const std::map<std::string, std::set<std::string>>& edges) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        int& s = state[node];
        if (s == 1) return true;
        if (s == 2) return false;
        s = 1;
        if (const auto it = edges.find(node); it != edges.end())
            for (const std::string& next : it->second)
                if (visit(next)) return true;
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : edges)
        if (visit(node)) return true;
    return false;
}

TEST(Layering, EveryFolderIncludesOnlyTheLayersBelowIt) {
    const char* source = std::getenv("PLIMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "PLIMORA_SOURCE_DIR names the source tree";
    const std::filesystem::path src = std::filesystem::path(source) / "src";
    std::vector<std::string> found;
    std::map<std::string, std::set<std::string>> siblingEdges;
    std::set<std::string> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = std::filesystem::relative(entry.path(), src).generic_string();
        const std::string folder = std::filesystem::path(file).parent_path().generic_string();
        folders.insert(folder);
        const auto own = layerOf(folder);
        if (!own) {
            found.push_back(file + ": its folder has no place in the layer table");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const auto target = includedFolder(line);
            if (!target || *target == folder) continue;
            const auto theirs = layerOf(*target);
            std::string where = file;
            where += ":" + std::to_string(number) + ": ";
            where += line;
            if (!theirs) {
                found.push_back(where + " (a folder outside the layer table)");
            } else if (theirs->rank > own->rank) {
                const bool wiring = kWiring.count(file) && theirs->rank == own->rank + 1;
                if (!wiring) found.push_back(where + " (reaches up)");
            } else if (theirs->rank == own->rank) {
                if (!own->siblingsMeet) found.push_back(where + " (a neighbour of the same layer)");
                siblingEdges[folder].insert(*target);
            }
        }
    }
    for (const char* expected : {"core", "engine", "platform", "common", "game", "game/store"})
        EXPECT_TRUE(folders.count(expected)) << "no sources found in " << (src / expected);
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_FALSE(hasCircle(siblingEdges)) << "folders of one layer include each other in a circle";
}

}  // namespace
}  // namespace plimora
