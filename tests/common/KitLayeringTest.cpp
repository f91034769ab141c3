// The UI kit sits below the game: what it needs of the game comes in as a parameter or a hook, so
// none of its files may include the game's folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plimora {
namespace {

TEST(KitLayering, KitFoldersIncludeNothingOfTheGame) {
    const char* source = std::getenv("PLIMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "PLIMORA_SOURCE_DIR names the source tree";
    const std::filesystem::path src = std::filesystem::path(source) / "src";
    std::vector<std::string> found;
    int files = 0;
    for (const char* folder : {"additions", "common", "texturepacker"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(src / folder)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (line.rfind("#include", 0) != 0) continue;
                for (const char* above : {"\"game/", "\"liveops/"}) {
                    if (line.find(above) != std::string::npos) {
                        found.push_back(std::filesystem::relative(entry.path(), src).string() + ":" +
                                        std::to_string(number) + ": " + line);
                    }
                }
            }
        }
    }
    EXPECT_GT(files, 10) << "the kit's folders were not found under " << src;
    EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace plimora
