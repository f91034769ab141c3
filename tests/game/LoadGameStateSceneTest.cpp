/*
 * Drives the restore screen inside a booted game, tapping its dialogs as a player would while the
 * tests move time forward. A test takes one path through it: a restored document, a fetch that
 * brings nothing usable, no SDK, an answer that comes too late, or the drawn picture. The device's
 * game holds 1234 coins and the server's holds 987654, so the coins seen at play and in storage
 * tell which of the two was taken. Dialogs come up after delays, so several steps check just
 * before a delay ends and again after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/AssetPack.h"
#include "engine/ImageSprite.h"
#include "engine/Transition.h"
#include "game/Consts.h"
#include "game/Main.h"
#include "game/PreloaderFixture.h"
#include "liveops/RaveloStorage.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora::test {
namespace {

using support::StandInAction;
using support::StandInReply;
using support::StandInRoute;

// The space and the slash cannot stand as they are inside one part of a URL, so this key arrives
// unchanged only if it is encoded on the way out.
constexpr const char* kKey = "saved key/42";

// Adds steps and lookups to the preloader fixture and keeps no state of its own. The server, the
// count of requests in flight and the values noted when play begins are all inherited.
class LoadGameStateSceneTest : public PreloaderTest {
  protected:
    // The SDK started (against the stand-in, or with no server at all), the local document stored with
    // its coins, and the restore screen shown for kKey.
    void openScreen(bool withServer = true) {
        // The services are connected before the SDK starts, and the screen is built only after the
        // configuration callback has come. An empty address is how a start without a server is
        // asked for.
        connectServices();
        startSdk(withServer ? server_.baseUrl() : std::string());
        pumpUntil([this] { return configCallbacks_ > 0; }, "the configuration callback");
        GameContext::gameState["coins"] = 1234;
        // Set to true here so that a false found in storage later can only come from the restore
        // itself.
        GameContext::gameState["shouldAskForLoadGameStateFromRavelo"] = true;
        ASSERT_TRUE(GameContext::save());
        context().unwindToScene(LoadGameStateScene::create(context(), kKey));
    }

    // The buttons of the dialog on top of the popup stack; null when none is open.
    [[nodiscard]] engine::Entity* topButton(const std::string& name) {
        // Only the last popup of the stack is searched, so null means that no dialog is open or
        // that the top one lacks this button. The tests tell the dialogs apart this way:
        // "continue" marks the first, "try_again" the retry and "cancel_new_game" the
        // confirmation, while "new_game" is found on all three.
        const auto open = PopupManager::current();
        if (open.empty()) return nullptr;
        auto* entity = open.back()->entity();
        return entity ? entity->findChild(name) : nullptr;
    }
    [[nodiscard]] std::string buttonPicture(engine::Entity* button) {
        if (!button) return "no button";
        // The picture is found by comparing the sprite's texture pointer with the atlas entries,
        // plain and pressed, for the known buttons. The cast is unchecked, so this may be called
        // only for buttons drawn by an ImageSprite.
        auto* sprite = static_cast<engine::ImageSprite*>(button->sprite());
        for (const char* name : {"new_game", "continue", "try_again", "cancel_new_game"}) {
            for (const std::string suffix : {"", "_pressed"}) {
                if (sprite->texture() == GameContext::atlas->getTexture(name + suffix, false))
                    return name + suffix;
            }
        }
        return "?";
    }
    // Taps the middle of the top dialog's button as a player would.
    void press(const std::string& name) {
        engine::Entity* button = topButton(name);
        // A fatal assertion returns from this helper only: it keeps the null button from being
        // dereferenced, but the calling test goes on.
        ASSERT_NE(button, nullptr) << "no button " << name << " on the top dialog";
        tapEntity(*button);
    }
    // Waits for the fetch to be answered and handled.
    void settleFetch() {
        // The condition already holds when no request has gone out yet, so callers first advance
        // 200 ms past the press to let the request start.
        pumpUntil([this] { return http_->inFlight() == 0; }, "the saved-state answer");
        advance(100ms);
    }
    // Reads the saved document and not the one in memory, so the checks cover what was really
    // written.
    [[nodiscard]] Json stored() { return RaveloStorage::storageGet("gameState"); }

    static Json savedGame() {
        // Starting from the default document keeps the shape of a real game. World 0 is repeated
        // to make three worlds, and the coins and level are set to values that the local game does
        // not have.
        Json doc = GameContext::createDefaultGameState();
        doc["coins"] = 987654;
        doc["maxCreatureLevelReached"] = 14;
        doc["worlds"] = Json::array({doc["worlds"][0], doc["worlds"][0], doc["worlds"][0]});
        return doc;
    }
};

TEST_F(LoadGameStateSceneTest, ContinueRestoresTheServersGameWithItsWorldsAndDerivedValues) {
    server_.putGameState(kKey, savedGame(), "previous-user");
    openScreen();
    // Only world 0 is loaded, as for a new game on this device.
    GameContext::worlds.resize(1);
    // 400 ms falls short of the dialog's 500 ms, and the next step brings the total to 900 ms,
    // well past it.
    advance(400ms);
    EXPECT_EQ(topButton("continue"), nullptr) << "the first dialog waits 500 ms";
    advance(500ms);
    ASSERT_NE(topButton("continue"), nullptr);
    press("continue");
    EXPECT_EQ(buttonPicture(topButton("continue")), "continue_pressed");
    EXPECT_TRUE(server_.requests(StandInRoute::GameData).empty()) << "the request waits for the feedback";
    // This second tap lands while the button is already pressed and before the request has left.
    // The single request counted below shows that it had no effect.
    press("continue");
    advance(200ms);
    settleFetch();
    ASSERT_EQ(server_.requests(StandInRoute::GameData).size(), 1u) << "a button acts on its first press only";
    EXPECT_EQ(server_.requests(StandInRoute::GameData)[0].key, kKey) << "the key travels percent-encoded";

    EXPECT_EQ(playScenes(), 1);
    EXPECT_EQ(coinsAtPlay_, 987654);
    // Three restored worlds and the next one make 4, although the list was cut to one entry before
    // the fetch.
    EXPECT_GE(worldsAtPlay_, 4) << "the restored game's three worlds and the next are loaded before play";
    EXPECT_EQ(GameContext::maxCreatureLevelReached.get(), 14);
    EXPECT_EQ(extra_["current_max_creature"], 14);
    const Json doc = stored();
    EXPECT_EQ(doc["coins"], 987654);
    EXPECT_EQ(doc["isLoadedFromRavelo"], true);
    EXPECT_EQ(doc["shouldAskForLoadGameStateFromRavelo"], false);
    EXPECT_EQ(doc["version"], "1.2.6");
}

TEST_F(LoadGameStateSceneTest, AFailedOrUnusableFetchOffersARetryAndKeepsTheLocalGame) {
    struct Case {
        const char* name;
        // Prepares the case's server and must run before the SDK starts. A script that does
        // nothing leaves the server with no document under the key.
        std::function<void(support::LiveOpsStandIn&)> script;
    };
    // The cases fail at different points: the request itself, the lookup of the key, and documents
    // that arrive but hold no game. All must end in the same retry dialog.
    const Case cases[] = {
        {"server error",
         [](support::LiveOpsStandIn& s) {
             s.script(StandInRoute::GameData, {StandInAction::ServerError, 500, {}, {}});
         }},
        {"no saved state under the key", [](support::LiveOpsStandIn&) {}},
        {"a document that holds no game",
         [](support::LiveOpsStandIn& s) {
             s.putGameState(kKey, Json{{"hello", "world"}}, "u");
         }},
        {"an empty document", [](support::LiveOpsStandIn& s) { s.putGameState(kKey, Json::object(), "u"); }},
    };
    for (const auto& c : cases) {
        // Static state outlives a boot, so it is cleared before the next case starts its own.
        Ravelo::resetStatics();
        resetPreloader();
        // A fresh boot for each case, past the fixture\'s own steps, which the case then takes itself.
        support::GameBootTest::TearDown();  // NOLINT(bugprone-parent-virtual-call)
        support::GameBootTest::SetUp();     // NOLINT(bugprone-parent-virtual-call)
        usePacks();
        // Each case has its own server, so no script or document carries over. This is also why
        // the steps of openScreen are repeated below: that helper always uses the fixture's
        // server.
        support::LiveOpsStandIn server;
        c.script(server);
        playScenes_ = 0;
        // Without this reset the wait for the configuration would already be met by the callback
        // of the case before.
        configCallbacks_ = 0;
        connectServices();
        startSdk(server.baseUrl());
        pumpUntil([this] { return configCallbacks_ > 0; }, "the configuration callback");
        GameContext::gameState["coins"] = 1234;
        GameContext::gameState["shouldAskForLoadGameStateFromRavelo"] = true;
        ASSERT_TRUE(GameContext::save());
        context().unwindToScene(LoadGameStateScene::create(context(), kKey));
        advance(900ms);
        press("continue");
        advance(200ms);
        settleFetch();
        advance(500ms);
        EXPECT_NE(topButton("try_again"), nullptr) << c.name << ": the retry dialog";
        EXPECT_EQ(playScenes(), 0) << c.name;
        EXPECT_EQ(stored()["coins"], 1234) << c.name << ": the local game is untouched";
        // Passes when the mark is absent as well as when it is present but not true.
        EXPECT_FALSE(stored().contains("isLoadedFromRavelo") && stored()["isLoadedFromRavelo"] == true)
            << c.name;

        // The retry dialog's new game leads to the confirmation 450 ms after the press.
        press("new_game");
        // 400 ms is before the 450 ms mark, and the 500 ms that follow bring the total to 900 ms,
        // after it.
        advance(400ms);
        EXPECT_EQ(topButton("cancel_new_game"), nullptr) << c.name;
        advance(500ms);
        ASSERT_NE(topButton("cancel_new_game"), nullptr) << c.name;
        press("new_game");
        advance(300ms);
        EXPECT_EQ(playScenes(), 1) << c.name;
        EXPECT_EQ(coinsAtPlay_, 1234) << c.name << ": play runs on the device's game";
        EXPECT_EQ(stored()["shouldAskForLoadGameStateFromRavelo"], true)
            << c.name << ": asked again next time";
    }
}

TEST_F(LoadGameStateSceneTest, WithoutTheSdkEveryTryFailsAtOnceAndCancelReturnsToTheFirstDialog) {
    openScreen(false);
    advance(900ms);
    press("continue");
    // No wait for an answer is needed, because the try fails without sending a request, as the
    // empty request list below confirms.
    advance(500ms);
    ASSERT_NE(topButton("try_again"), nullptr);
    press("try_again");
    advance(500ms);
    ASSERT_NE(topButton("try_again"), nullptr) << "every try fails the same way";
    EXPECT_TRUE(server_.requests(StandInRoute::GameData).empty());

    press("new_game");
    advance(900ms);
    ASSERT_NE(topButton("cancel_new_game"), nullptr);
    press("cancel_new_game");
    advance(400ms);
    EXPECT_EQ(topButton("continue"), nullptr) << "the first dialog comes back 450 ms after the press";
    advance(500ms);
    EXPECT_NE(topButton("continue"), nullptr);
    EXPECT_EQ(playScenes(), 0);
}

TEST_F(LoadGameStateSceneTest, AnAnswerAfterANewGameStartedChangesNothing) {
    server_.putGameState(kKey, savedGame(), "previous-user");
    // The answer is held back for 3000 ms. The steps from the first press to the check for play
    // add up to 200 + 900 + 300 = 1400 ms, so the new game begins while the request is still out.
    server_.script(StandInRoute::GameData, {StandInAction::Answer, 200, {}, 3000ms});
    core::LogCapture log;
    openScreen();
    advance(900ms);
    press("continue");
    advance(200ms);
    // While the answer is out the other button is live: a new game starts.
    press("new_game");
    advance(900ms);
    press("new_game");
    advance(300ms);
    ASSERT_EQ(playScenes(), 1);
    settleFetch();
    // Leaves time for a second play scene or a retry dialog to turn up if the late answer were
    // acted on.
    advance(2s);
    EXPECT_EQ(playScenes(), 1) << "no second play scene";
    EXPECT_EQ(GameContext::gameState["coins"], 1234) << "the late document is not taken";
    EXPECT_EQ(stored()["coins"], 1234);
    EXPECT_EQ(topButton("try_again"), nullptr);
    EXPECT_EQ(server_.requests(StandInRoute::GameData).size(), 1u);
    // Without this line the test would also pass if the answer had never arrived, since the
    // unchanged coins look the same in both cases.
    EXPECT_TRUE(log.contains("came after the screen ended")) << "the answer did come, late";
}

TEST_F(LoadGameStateSceneTest, TheFirstDialogStandsOverTheDimmedSplash) {
    GameContext::splashPack = engine::AssetPack::load(std::getenv("PLIMORA_ASSETS_DIR"), "splash_2x");
    openScreen();
    advance(1500ms);
    engine::Entity* button = topButton("continue");
    ASSERT_NE(button, nullptr);
    const auto shot = game().screenshot();
    const auto file = std::filesystem::temp_directory_path() / "plimora-restore-dialog.png";
    shot.savePng(file);
    std::cout << "screenshot: " << file << "\n";
    // The continue button's face is green, brighter than the dimmed splash at the screen's foot.
    const engine::Vec2 at = button->sprite()->localToView(
        {button->sprite()->naturalWidth() * 0.1f, button->sprite()->naturalHeight() * 0.5f});
    const auto middle = shot.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(middle.g, middle.r);
    EXPECT_GT(middle.g, middle.b);
    const auto foot = shot.pixel(5, 950);
    // Brightness is compared as the plain sum of the three colour channels.
    EXPECT_GT(int{middle.r} + middle.g + middle.b, int{foot.r} + foot.g + foot.b);
}

}  // namespace
}  // namespace plimora::test
