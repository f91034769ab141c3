// The store of a played game damaged between two runs, as a bad sector or a cut copy leaves it: the next
// start plays on from the save before the last one instead of starting a new player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/GameContext.h"
#include "game/Resources.h"
#include "game/World.h"
#include "support/TempDir.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

namespace fs = std::filesystem;
using Json = platform::Json;

// Counts the files in dir whose names mark them as damaged stores that were put aside.
std::size_t setAsideCopies(const fs::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("plimora.store.corrupt-")) ++count;
    return count;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class DamagedStoreTest : public support::GameBootTest {};

// Each case plays a new game, saves twice with different coins, damages the store file and
// restarts. The loaded document must match the first save.
TEST_F(DamagedStoreTest, ADamagedStoreStartsOnTheSaveBeforeItsLast) {
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"single bytes flipped near the start, in the middle and near the end",
         [](std::string s) {
             // Flips one bit in each of three bytes. The lambda takes the text by value and so
             // changes its own copy.
             for (const std::size_t at : {std::size_t{40}, s.size() / 2, s.size() - 30}) s[at] ^= 0x04;
             return s;
         }},
        {"one bit flipped in the checksum",
         [](std::string s) {
             s[s.size() - 2] ^= 0x01;
             return s;
         }},
        {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"cut by its last byte", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
        {"emptied", [](const std::string&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the assignment below would build the new core while the old one still
        // exists.
        boot_.reset();  // one booted core at a time
        boot_ = std::make_unique<support::GameBoot>();
        doc()["isFirstEggTutorialDone"] = true;
        doc()["isFirstMergeTutorialDone"] = true;
        doc()["gotFirstEgg"] = true;
        Json home = World::emptyRecord();
        // Three creatures at x 0.25, 0.5 and 0.75 with levels 1, 2 and 3, so that the comparison
        // at the end has distinct contents.
        for (int i = 0; i < 3; ++i)
            home["creatures"].push_back(Json{{"pos_x", 0.25 + 0.25 * i}, {"pos_y", 0.6}, {"level", 1 + i}});
        doc()["worlds"] = Json::array({home});
        boot_->startPlayScene();
        game().advanceSeconds(2);

        ASSERT_TRUE(GameContext::save());
        const Json earlier = boot_->storedDocument();
        Resources::coins.set(Resources::coins.get() + 1000);
        ASSERT_TRUE(GameContext::save());
        // The two saves must differ, or the coins after the restart couldn't tell which one was
        // loaded.
        ASSERT_NE(boot_->storedDocument()["coins"], earlier["coins"]);

        const fs::path file = game().dataDir() / "plimora.store";
        const std::string damaged = c.damage(support::readFile(file));
        // The temporary stream closes at the end of this statement, so the damaged bytes are
        // written before the restart reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        boot_->crashAndRestart();

        EXPECT_EQ(doc()["coins"], earlier["coins"]);
        ASSERT_TRUE(doc()["worlds"].is_array());
        ASSERT_FALSE(doc()["worlds"].empty());
        EXPECT_EQ(doc()["worlds"][0]["creatures"], earlier["worlds"][0]["creatures"]);
        // The damaged file must be kept under its new name, exactly once.
        EXPECT_EQ(setAsideCopies(game().dataDir()), 1u);
    }
}

}  // namespace
}  // namespace plimora
