// The exit question the back key opens on the play scene: its buttons, the back key closing it again,
// and the save before the application ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Popup.h"
#include "common/PopupManager.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "game/GameScene.h"
#include "game/TopBar.h"
#include "game/popups/ExitPopup.h"
#include "support/game/GameBoot.h"
#include "support/game/GameBootTest.h"

namespace plimora {
namespace {

// Starts each test on the play scene and drives the exit question with the back key and with taps
// on named buttons. openQuestion presses back and checks that one popup, with an ExitPopup as its
// sprite, stands on the stack; openIds reads that stack again after each answer. The last test
// goes round the stack and puts the component on a bare entity to reach its start error.
class ExitPopupTest : public support::GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        TopBar::reset();
        // Both entries are written before startPlayScene, so the scene starts with them in place.
        doc()["gotFirstEgg"] = true;
        doc()["lastCoinsAddedAt"] = game().wallClock().seconds();
        boot_->startPlayScene();
        game().frames(2);
        game().setDesignMapping(1);
    }
    void TearDown() override {
        TopBar::reset();
        GameBootTest::TearDown();
    }
    static std::vector<std::string> openIds() {
        std::vector<std::string> ids;
        for (Popup* p : PopupManager::current()) ids.push_back(p->id);
        return ids;
    }
    // Returns void because a failed ASSERT leaves the function it stands in, which a
    // value-returning helper could not do.
    void openQuestion() {
        game().back();
        game().advanceSeconds(1);
        ASSERT_EQ(openIds(), std::vector<std::string>{"exit_popup"});
        ASSERT_NE(dynamic_cast<ExitPopup*>(PopupManager::current().back()->sprite()), nullptr);
    }
    void tap(std::string_view name) {
        engine::Sprite* s = game().require(name).sprite();
        ASSERT_NE(s, nullptr);
        game().tap(s->localToView({s->naturalWidth() / 2, s->naturalHeight() / 2}));
    }
};

TEST_F(ExitPopupTest, TheBackKeyCloseAndCancelEachLeaveTheGameRunning) {
    openQuestion();
    if (const char* dir = std::getenv("PLIMORA_SCREENSHOT_DIR"))
        game().screenshot(std::filesystem::path(dir) / "exit_question.png");
    game().back();
    game().advanceSeconds(1);
    EXPECT_TRUE(openIds().empty()) << "the back key closes it again";
    for (const char* button : {"exit_close", "exit_cancel"}) {
        // Each answer closes the popup, so the question is opened afresh for the next button.
        openQuestion();
        tap(button);
        game().advanceSeconds(1);
        EXPECT_TRUE(openIds().empty()) << button;
        EXPECT_FALSE(game().lifecycle().hasExited()) << button;
    }
}

TEST_F(ExitPopupTest, ConfirmingSavesTheDocumentBeforeTheApplicationEnds) {
    openQuestion();
    // Added once the question is open, so a copy stored earlier cannot contain it.
    doc()["marker"] = 7;
    bool savedFirst = false;
    core::ScopedConnection watch =
        game().lifecycle().exiting.connect([&] { savedFirst = boot_->storedDocument().contains("marker"); });
    tap("exit_confirm");
    // The handler above has run by now, as it is called while the exiting signal is sent.
    EXPECT_TRUE(game().lifecycle().hasExited());
    EXPECT_TRUE(savedFirst) << "saved by the time the application hears it is ending";
}

TEST_F(ExitPopupTest, StartingWithoutAPopupIsAnError) {
    std::vector<std::string> errors;
    core::ScopedConnection watch =
        game().engine().uncaughtError.connect([&](const std::string& m) { errors.push_back(m); });
    auto entity = engine::Entity::create("lonely_exit");
    entity->emplace<ExitPopup>();
    game().root().addChild(std::move(entity));
    // The component starts within this frame, and its error arrives through the signal connected
    // above.
    game().frames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot start ExitPopup without Popup"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace plimora
