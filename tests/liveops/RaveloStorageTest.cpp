/*
 * Checks the static RaveloStorage key-value store on a real directory: what survives a restart,
 * how keys are formed, and what happens to values or text it cannot handle. The plain calls use a
 * key as given, while the storage... calls put the domain in front, and both work on the same
 * entries. A test writes, optionally calls restart() to drop what is only in memory, and reads
 * again. Because the storage is static, each fixture test opens it on a fresh directory and shuts
 * it down afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Log.h"
#include "game/GameCoreFixture.h"
#include "liveops/RaveloStorage.h"
#include "platform/LocalStore.h"

namespace plimora {
namespace {

using test::Json;

class RaveloStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::freshDirectory("storage");
        RaveloStorage::init(dir_, "plimora", "plimora");
        // The count of reported errors is static as well; without the reset, an earlier test could
        // use up the limit of four.
        RaveloStorage::resetErrorEvents();
    }
    void TearDown() override {
        // Closed before its directory is deleted, so the store is no longer open on files that go
        // away.
        RaveloStorage::shutdown();
        std::filesystem::remove_all(dir_);
    }
    // What a fresh run of the app would read from disk.
    void restart() {
        RaveloStorage::shutdown();
        RaveloStorage::init(dir_, "plimora", "plimora");
    }
    std::filesystem::path dir_;
};

// A plain TEST, since the fixture's SetUp would initialise the storage. The shutdown covers the
// case that something else in the process left it open.
TEST(RaveloStorageUninitialised, EveryOperationFailsBeforeInit) {
    RaveloStorage::shutdown();
    for (const auto& call : std::vector<std::function<void()>>{
             [] { (void)RaveloStorage::set("k", 1); },
             [] { (void)RaveloStorage::get("k"); },
             [] { RaveloStorage::remove("k"); },
             [] { RaveloStorage::clear(); },
         }) {
        try {
            call();
            // FAIL() returns from the test, so the first call that does not throw ends the loop.
            FAIL() << "no error before init";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "RaveloStorage Is Not Initialized!");
        }
    }
}

TEST_F(RaveloStorageTest, EveryKindOfValueReadsBackEqualAfterARestart) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a detour through one would give
    // ...992. The string is built with its length, 5 letters plus a zero byte and 0xFF, because a
    // plain literal would end at the zero. 0xFF is not valid UTF-8, so plain JSON text could not
    // carry it.
    const Json values[] = {
        nullptr,
        true,
        false,
        0,
        -42,
        9007199254740993LL,
        0.1,
        -1e300,
        "",
        std::string("bytes\0\xff\n", 7),
        Json::array({1, "two", nullptr, Json::array()}),
        Json{{"config", {{"worlds", Json::array({Json{{"max_creature_level", 5}}})}}},
             {"unsentEvents", Json::array()}},
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(RaveloStorage::set("value" + std::to_string(i), values[i]));
    }
    restart();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // The default is a text that no entry holds, so a lost value cannot pass for a stored
        // null.
        const Json back = RaveloStorage::get("value" + std::to_string(i), "default");
        EXPECT_EQ(back, values[i]) << i;
        // Comparing types matters because JSON numbers compare equal across integer and floating
        // point: 0 and 0.0 would pass the check above.
        EXPECT_EQ(back.type(), values[i].type()) << i;
    }
}

TEST_F(RaveloStorageTest, AbsentKeyAnswersTheDefaultAndStoredNullAnswersNull) {
    EXPECT_EQ(RaveloStorage::storageGet("isMuted", false), Json(false));
    ASSERT_TRUE(RaveloStorage::storageSet("isMuted", nullptr));
    EXPECT_TRUE(RaveloStorage::storageGet("isMuted", false).is_null());
}

TEST_F(RaveloStorageTest, DomainIsPutInFrontOfEveryKey) {
    ASSERT_TRUE(RaveloStorage::storageSet("gameState", Json{{"coins", 1}}));
    // Domain and key are joined without a separator: "plimora" and "gameState" make
    // "plimoragameState".
    EXPECT_EQ(RaveloStorage::get("plimoragameState"), (Json{{"coins", 1}}));
    EXPECT_TRUE(RaveloStorage::get("othergameState").is_null());
    EXPECT_TRUE(RaveloStorage::storageGet("gamestate").is_null()) << "keys are case-sensitive";

    RaveloStorage::shutdown();
    // Same directory and store name, so the entry is still in the file; only the prefix differs.
    RaveloStorage::init(dir_, "plimora", "other");
    EXPECT_TRUE(RaveloStorage::storageGet("gameState").is_null()) << "another domain is another entry";
}

TEST_F(RaveloStorageTest, ValueThatCannotBeSerialisedKeepsTheOldValue) {
    ASSERT_TRUE(RaveloStorage::set("k", 1));
    core::LogCapture log;
    // The value has to be refused before the old entry is touched, or the 1 would be lost.
    EXPECT_FALSE(RaveloStorage::set("k", Json(std::numeric_limits<double>::infinity())));
    EXPECT_EQ(RaveloStorage::get("k"), Json(1));
    EXPECT_TRUE(log.contains("cannot be stored", core::LogLevel::Error));
}

TEST_F(RaveloStorageTest, RemovalAnswersTheDefaultAtOnceAndReachesDiskWithTheNextWrite) {
    ASSERT_TRUE(RaveloStorage::set("a", 1));
    ASSERT_TRUE(RaveloStorage::set("b", 2));
    RaveloStorage::remove("a");
    EXPECT_EQ(RaveloStorage::get("a", "gone"), Json("gone"));
    // Shutting down does not write the pending removal, so the file still holds 1 for "a". Further
    // down, setting "b" writes the store with the second removal in it, and "a" is gone after the
    // restart.
    restart();
    EXPECT_EQ(RaveloStorage::get("a"), Json(1)) << "a removal alone is not flushed";
    RaveloStorage::remove("a");
    ASSERT_TRUE(RaveloStorage::set("b", 3));
    restart();
    EXPECT_TRUE(RaveloStorage::get("a").is_null());
    EXPECT_EQ(RaveloStorage::get("b"), Json(3));
}

TEST_F(RaveloStorageTest, ClearDeletesEveryKey) {
    ASSERT_TRUE(RaveloStorage::set("a", 1));
    // One plain key and one with the domain in front, since clear() empties the whole store and
    // not just one domain.
    ASSERT_TRUE(RaveloStorage::storageSet("b", 2));
    RaveloStorage::clear();
    EXPECT_TRUE(RaveloStorage::get("a").is_null());
    EXPECT_TRUE(RaveloStorage::storageGet("b").is_null());
}

TEST_F(RaveloStorageTest, UnreadableTextAnswersTheDefaultAndHandsBackTheRawText) {
    RaveloStorage::shutdown();
    {
        // Written through the layer below, because RaveloStorage itself only writes text it can
        // read back. The storage is closed meanwhile, and the block closes this handle before it
        // opens again.
        auto raw = platform::LocalStore::open(dir_, "plimora");
        raw->set("plimoragameState", "o3:s5:coins");  // truncated
        ASSERT_TRUE(raw->flush());
    }
    RaveloStorage::init(dir_, "plimora", "plimora");
    core::LogCapture log;
    EXPECT_EQ(RaveloStorage::storageGet("gameState", "default"), Json("default"));
    Json value;
    std::string rawText;
    // storageGet answers the default for both damaged and absent entries. storageTryGet tells them
    // apart and hands over the raw text, so a caller can keep it.
    EXPECT_EQ(RaveloStorage::storageTryGet("gameState", value, rawText),
              RaveloStorage::ReadResult::Unreadable);
    EXPECT_EQ(rawText, "o3:s5:coins");
    EXPECT_EQ(RaveloStorage::storageTryGet("absent", value, rawText), RaveloStorage::ReadResult::Absent);
    EXPECT_TRUE(log.contains("cannot be read back", core::LogLevel::Error));
}

TEST_F(RaveloStorageTest, ErrorEventsAreReportedAtMostFourTimesPerRun) {
    std::vector<Json> reported;
    RaveloStorage::eventReporter = [&](const std::string& name, const Json& params) {
        EXPECT_EQ(name, "local_storage_error");
        reported.push_back(params);
    };
    for (int i = 0; i < 10; ++i) RaveloStorage::reportErrorEvent(Json{{"n", i}});
    // The reporter is static and refers to the local vector, so it must be cleared before the test
    // ends.
    RaveloStorage::eventReporter = nullptr;
    ASSERT_EQ(reported.size(), 4u);
    // Of the calls with n = 0 to 9 the first four get through, so the last one reported has n = 3.
    EXPECT_EQ(reported.back()["n"], 3);
    EXPECT_EQ(RaveloStorage::errorEventsSent(), 4);
    RaveloStorage::resetStatics();
    EXPECT_EQ(RaveloStorage::errorEventsSent(), 0) << "a new run reports again";
}

TEST_F(RaveloStorageTest, StoreNameThatIsNotAFileNameFallsBackWithALog) {
    RaveloStorage::shutdown();
    core::LogCapture log;
    RaveloStorage::init(dir_, "../escape", "plimora");
    ASSERT_TRUE(RaveloStorage::isInitialized());
    // A write makes sure there is a file to look for, either under the fallback name or outside
    // the directory.
    ASSERT_TRUE(RaveloStorage::storageSet("k", 1));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ravelo.store"));
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape.store"));
    EXPECT_TRUE(log.contains("not a plain file name", core::LogLevel::Error));
}

}  // namespace
}  // namespace plimora
