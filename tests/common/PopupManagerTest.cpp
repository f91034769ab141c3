/*
 * Drives the popup manager frame by frame and compares the order in which signals arrive. The
 * fixture writes each signal into one shared log, with "S." before the manager's static signals
 * and the popup's id before its own. Taking the log empties it, so an expectation covers what
 * happened since the last take. Popups are built on sprite entities that the manager adopts, and
 * settling runs enough frames for a sequence to finish. The later tests dispose entities in the
 * middle of things and expect the stack to recover.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/KitFixture.h"
#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupDialog.h"
#include "common/PopupManager.h"
#include "engine/Entity.h"
#include "engine/FillSprite.h"
#include "engine/ImageSprite.h"

namespace plimora {
namespace {

// Tests count frames of this length: the overlay's fade to 0.5 takes two of them, with 0.25 after
// the first.
constexpr float kStep = 0.05f;

class PopupManagerTest : public kit::KitTest {
  protected:
    void SetUp() override {
        kit::KitTest::SetUp();
        manager = std::make_unique<PopupManager>(540.0f, 1100.0f);
        scene = &root().addChild(engine::Entity::create("scene"));
        manager->attach(*scene);
        watch(PopupManager::opening, "S.opening");
        watch(PopupManager::opened, "S.opened");
        watch(PopupManager::closed, "S.closed");
    }
    void TearDown() override {
        // The manager's signals are static and outlast the fixture, while the handlers write to
        // its log. The connections therefore have to go before the fixture does.
        connections.clear();
        manager.reset();
    }

    // The label is captured by value, since callers pass temporaries.
    void watch(core::Signal<Popup*>& signal, const std::string& label) {
        connections.emplace_back(
            signal.connect([this, label](Popup* p) { log += label + "(" + p->id + ");"; }));
    }

    // Builds a popup without showing it; the extra arguments go to its constructor, such as the
    // opening and closing animations. The reference is good until the entity is disposed, which by
    // default happens when the popup closes.
    template <typename P = Popup, typename... Args>
    P& make(const std::string& id, Args&&... args) {
        auto e = engine::Entity::create(id);
        e->emplace<engine::ImageSprite>(texture(200, 100));
        P& p = e->emplace<P>(id, std::forward<Args>(args)...);
        for (auto [signal, label] : {std::pair{&p.opening, ".opening"}, std::pair{&p.opened, ".opened"},
                                     std::pair{&p.closing, ".closing"}, std::pair{&p.closed, ".closed"},
                                     std::pair{&p.overlayDown, ".overlayDown"}}) {
            watch(*signal, id + label);
        }
        // The move hands over the entity's pointer and not the popup itself, so p stays valid.
        manager->adopt(std::move(e));
        return p;
    }

    float overlayAlpha() { return manager->overlay()->alpha.get(); }
    // The container may exist without being in the scene, so its parent is what counts.
    bool containerShown() {
        return PopupManager::container() && PopupManager::container()->parent() == scene;
    }
    // The default of 2 seconds makes 40 frames, longer than the animations used here.
    void settle(float seconds = 2) { game.frames(static_cast<int>(seconds / kStep), kStep); }
    // Returns the log and leaves it empty in one step.
    std::string take() { return std::exchange(log, {}); }

    std::unique_ptr<PopupManager> manager;
    engine::Entity* scene = nullptr;
    std::string log;
    std::vector<core::ScopedConnection> connections;
};

TEST_F(PopupManagerTest, FirstPushFadesTheOverlayInThenOpens) {
    Popup& a = make("a", PopupAnimation::fadeIn);
    a.show();
    EXPECT_TRUE(containerShown());
    EXPECT_FALSE(a.isOpened) << "prepared but not yet at its opening step";
    game.frames(1, kStep);
    EXPECT_EQ(take(), "S.opening(a);");
    EXPECT_TRUE(manager->isAnimating());
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.25f);
    game.frames(1, kStep);
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.5f);
    // The manager's opened signal comes before the popup's own opening: it marks the overlay as
    // faded in, not the popup's animation as finished.
    EXPECT_EQ(take(), "S.opened(a);a.opening(a);");
    EXPECT_TRUE(a.isOpened);
    EXPECT_EQ(a.sprite()->alpha.get(), 0);
    settle(0.35f);
    EXPECT_EQ(take(), "a.opened(a);");
    EXPECT_FALSE(manager->isAnimating());
    // The centre of the 540 by 1100 manager; the anchor of 100 is half of the 200 wide texture.
    EXPECT_EQ(a.sprite()->x.get(), 270);
    EXPECT_EQ(a.sprite()->y.get(), 550);
    EXPECT_EQ(a.sprite()->anchorX.get(), 100);
    EXPECT_TRUE(PopupManager::isShowingPopup());
    EXPECT_EQ(PopupManager::current(), (std::vector<Popup*>{&a}));
}

TEST_F(PopupManagerTest, ClosingTheLastPopupFadesOutAndDisposesIt) {
    Popup& a = make("a", PopupAnimation::tvIn, PopupAnimation::tvOut);
    a.show();
    settle();
    take();
    // The handle is taken while the popup lives and turns false once the entity is gone. The
    // reference a must not be used after that.
    const auto entity = a.owner()->handle();
    a.close();
    game.frames(1, kStep);
    EXPECT_EQ(take(), "a.closing(a);");
    settle();
    // The manager's closed signal precedes the popup's own, and both wait for the closing to end.
    EXPECT_EQ(take(), "S.closed(a);a.closed(a);");
    EXPECT_FALSE(entity);
    EXPECT_FALSE(containerShown());
    EXPECT_FALSE(PopupManager::isShowingPopup());
    EXPECT_FLOAT_EQ(overlayAlpha(), 0);
}

TEST_F(PopupManagerTest, PushWhileTheLastPopupClosesWaitsForItToGo) {
    Popup& a = make("a");
    a.show();
    settle();
    a.close();
    game.frames(1, kStep);  // overlay fading out
    Popup& b = make("b");
    b.push();
    take();
    settle();
    // Nothing of b is heard until a has closed completely; then b starts over with a full overlay
    // fade.
    EXPECT_EQ(take(), "S.closed(a);a.closed(a);S.opening(b);S.opened(b);b.opening(b);b.opened(b);");
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.5f);
    EXPECT_TRUE(b.isOpened);
}

TEST_F(PopupManagerTest, ShowReplacesOpenPopupsUnderAConstantOverlay) {
    Popup& a = make("a", PopupAnimation::none, PopupAnimation::tvOut);
    Popup& b = make("b", PopupAnimation::none, PopupAnimation::tvOut);
    a.show();
    settle();
    b.push();
    settle();
    take();
    Popup& c = make("c");
    c.show();
    float lowest = 1;
    for (int i = 0; i < 40; ++i) {
        game.frames(1, kStep);
        // Sampled after each frame, because a dip that recovers would not show in the final value.
        lowest = std::min(lowest, overlayAlpha());
    }
    EXPECT_FLOAT_EQ(lowest, 0.5f);
    // b closes completely first, then c opens while a is still closing. c has no opening
    // animation, so it is open before a's tvOut ends. With c taking over, the manager sends no
    // closed signal for a and no opened signal for c.
    EXPECT_EQ(take(),
              "b.closing(b);b.closed(b);a.closing(a);S.opening(c);c.opening(c);c.opened(c);a.closed(a);");
    EXPECT_EQ(PopupManager::current(), (std::vector<Popup*>{&c}));
    EXPECT_FALSE(manager->isPopupShowCalled);
}

TEST_F(PopupManagerTest, ClosingAPopupClosesThoseAboveItTopFirst) {
    Popup& a = make("a");
    Popup& b = make("b");
    Popup& c = make("c");
    a.show();
    settle();
    b.push();
    settle();
    c.push();
    settle();
    take();
    a.close();
    settle();
    // The manager's closed signal is heard once, for the last popup to leave; c and b report just
    // their own.
    EXPECT_EQ(take(),
              "c.closing(c);c.closed(c);b.closing(b);b.closed(b);a.closing(a);S.closed(a);a.closed(a);");
}

TEST_F(PopupManagerTest, ClosingTheMiddlePopupKeepsTheBottomOneAndMovesTheOverlay) {
    Popup& a = make("a");
    Popup& b = make("b");
    a.show();
    settle();
    b.push();
    settle();
    auto* container = PopupManager::container();
    // The overlay lies directly beneath the top popup. With b gone it has to move below a, which
    // makes a the last child.
    EXPECT_EQ(container->childAt(container->childCount() - 2)->name(), "popup overlay");
    b.close();
    settle();
    EXPECT_EQ(PopupManager::current(), (std::vector<Popup*>{&a}));
    EXPECT_EQ(container->childAt(container->childCount() - 1), a.owner())
        << "the popup beneath is on top again";
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.5f);
}

TEST_F(PopupManagerTest, OverlayTapsCloseTheTopPlainPopupOnly) {
    Popup& a = make("a");
    PopupDialog& d = make<PopupDialog>("d", PopupAnimation::fadeIn);
    a.show();
    settle();
    d.push();
    game.frames(1, kStep);
    take();
    // d is still opening here, so this click is dropped and not kept for later.
    manager->clickOverlay();
    EXPECT_EQ(take(), "") << "ignored while a sequence runs";
    settle();
    take();
    manager->clickOverlay();
    settle();
    // A dialog reports the tap but stays open; clearing isDialog below makes the same popup close
    // on it.
    EXPECT_EQ(take(), "d.overlayDown(d);");
    EXPECT_TRUE(d.isOpened);
    d.isDialog = false;
    // The popup's 200 by 100 picture is centred at 270, 550, so the point 10, 10 is well outside
    // it.
    game.tap({10, 10});  // a real tap on the overlay
    settle();
    EXPECT_EQ(take(), "d.overlayDown(d);d.closing(d);d.closed(d);");
    EXPECT_TRUE(a.isOpened);
    a.clickOverlay();
    settle();
    EXPECT_EQ(take(), "a.overlayDown(a);a.closing(a);S.closed(a);a.closed(a);");
}

TEST_F(PopupManagerTest, ClosingDuringTheOpeningStopsItWhereItIs) {
    Popup& a = make("a", PopupAnimation::elasticIn);
    a.show();
    // The opening step comes with the second frame, so five frames leave the one second elasticIn
    // partly run.
    game.frames(5, kStep);
    ASSERT_TRUE(a.isOpened);
    const float scaleThen = a.sprite()->scaleX.get();
    EXPECT_GT(scaleThen, 0);
    a.close(true);
    settle();
    // a.opened is absent because the opening never reached its end.
    EXPECT_EQ(take(), "S.opening(a);S.opened(a);a.opening(a);a.closing(a);S.closed(a);a.closed(a);");
    EXPECT_FALSE(manager->isAnimating());
}

TEST_F(PopupManagerTest, KeptPopupsOpenAgainAndSurviveAttach) {
    Popup& a = make("kept", PopupAnimation::fadeIn, PopupAnimation::backOut);
    // Without this the entity would be disposed at the end of the closing, and a could not be
    // shown again.
    a.isDisposeWhenClose = false;
    a.show();
    settle();
    a.close();
    settle();
    ASSERT_TRUE(a.owner());
    EXPECT_TRUE(a.sprite()->visible());
    EXPECT_FLOAT_EQ(a.sprite()->scaleX.get(), 0) << "the closing animation leaves its end values";
    // backOut left the scale at 0. tvIn brings it back to 1, whereas fadeIn leaves the scale alone
    // and would open an invisible popup.
    a.show(PopupAnimation::tvIn);
    settle();
    EXPECT_TRUE(a.isOpened);
    EXPECT_FLOAT_EQ(a.sprite()->scaleX.get(), 1);

    // A new scene: the stack empties without signals, the kept popup is closed and can open there.
    auto& next = root().addChild(engine::Entity::create("next"));
    take();
    // Called while a is open, so the stack has something to drop.
    manager->attach(next);
    EXPECT_TRUE(PopupManager::current().empty());
    EXPECT_FALSE(PopupManager::isShowingPopup());
    EXPECT_FALSE(a.isOpened);
    EXPECT_EQ(take(), "");
    scene->dispose();
    game.frames(1);
    ASSERT_TRUE(a.owner()) << "the kept popup did not go with the former scene";
    a.show();
    settle();
    EXPECT_TRUE(a.isOpened);
    EXPECT_EQ(PopupManager::container()->parent(), &next);
}

TEST_F(PopupManagerTest, AnAnimationGivenToThePopupStaysOneGivenToTheManagersPushDoesNot) {
    Popup& a = make("a");
    a.isDisposeWhenClose = false;
    // Given to the manager's push, tvIn counts for this opening alone.
    manager->push(*a.entity(), PopupAnimation::tvIn);
    game.frames(2, kStep);
    EXPECT_LT(a.sprite()->scaleX.get(), 1) << "tvIn runs for this opening";
    settle();
    a.close();
    settle();
    // A scale that tvIn would overwrite with 1 and the popup's own animation leaves as it is,
    // which tells the two apart.
    a.sprite()->setScale(0.5f);
    a.push();
    settle();
    EXPECT_FLOAT_EQ(a.sprite()->scaleX.get(), 0.5f) << "the popup's own animation (none) again";
    a.close();
    settle();

    using Open = void (Popup::*)(PopupAnimationFn);
    // show and push are overloaded; the member pointer type picks the version that takes an
    // animation.
    for (const auto& [label, open] : {std::pair<const char*, Open>{"show", &Popup::show},
                                      std::pair<const char*, Open>{"push", &Popup::push}}) {
        SCOPED_TRACE(label);
        // Each round has to begin with none, or fadeIn left over from the round before would hide
        // a failure.
        a.setStartAnimation(PopupAnimation::none);
        a.sprite()->setAlpha(1);
        (a.*open)(PopupAnimation::fadeIn);
        settle();
        a.close();
        settle();
        // Alpha starts at 1, so a lower value after two frames must come from fadeIn.
        a.sprite()->setAlpha(1);
        a.push();
        game.frames(2, kStep);
        EXPECT_LT(a.sprite()->alpha.get(), 1) << "fadeIn became the popup's own";
        settle();
        a.close();
        settle();
    }
}

TEST_F(PopupManagerTest, PopupsWithoutSpritesAreRefused) {
    auto e = engine::Entity::create("bare");
    Popup& p = e->emplace<Popup>("bare");
    engine::Entity& bare = manager->adopt(std::move(e));
    // The exception is caught by hand so that its text can be compared, as show and the manager's
    // push word it differently. ADD_FAILURE is reached when nothing was thrown.
    try {
        p.show();
        ADD_FAILURE();
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "Cannot start Popup without Sprite");
    }
    try {
        manager->push(bare);
        ADD_FAILURE();
    } catch (const std::runtime_error& err) {
        EXPECT_STREQ(err.what(), "Cannot push Popup without Sprite");
    }
    EXPECT_FALSE(PopupManager::isShowingPopup());
    // A popup not on an entity does nothing.
    Popup loose("loose");
    loose.show();
    EXPECT_FALSE(PopupManager::isShowingPopup());
}

TEST_F(PopupManagerTest, DialogsAnswerAndClose) {
    PopupDialog& d = make<PopupDialog>("d", PopupAnimation::none, PopupAnimation::tvOut);
    EXPECT_TRUE(d.isDialog);
    std::string answer;
    // The answer travels as std::any, and any_cast needs the exact type. That is why the calls
    // below pass a std::string and not a bare literal.
    d.respond.connect([&](const std::any& v) { answer = std::any_cast<std::string>(v); });
    d.show();
    settle();
    // The second argument keeps the dialog open after the answer; left out, the dialog closes. The
    // listener has run by the time response returns.
    d.response(std::string("yes"), false);
    EXPECT_EQ(answer, "yes");
    settle();
    EXPECT_TRUE(d.isOpened);
    take();
    d.response(std::string("no"));
    settle();
    EXPECT_EQ(answer, "no");
    EXPECT_EQ(take(), "d.closing(d);S.closed(d);d.closed(d);");
}

// ---- what the popup stack does when popups go missing behind its back

TEST_F(PopupManagerTest, ShowOpensAtOnceWhenTheTopPopupIsAlreadyGone) {
    Popup& a = make("a");
    a.show();
    settle();
    // Disposing the entity bypasses close, so the manager is not told through the popup's normal
    // closing.
    a.owner()->dispose();
    take();
    Popup& b = make("b");
    b.show();
    // No popup is left to close first, so the show is not left waiting.
    EXPECT_FALSE(manager->isPopupShowCalled);
    settle();
    EXPECT_TRUE(b.isOpened);
    EXPECT_EQ(PopupManager::current(), (std::vector<Popup*>{&b}));
    EXPECT_EQ(take(), "S.opening(b);S.opened(b);b.opening(b);b.opened(b);");
}

TEST_F(PopupManagerTest, AShowWaitingForADisposedPopupStillOpens) {
    Popup& a = make("a", PopupAnimation::none, PopupAnimation::tvOut);
    a.show();
    settle();
    Popup& b = make("b");
    b.show();
    game.frames(2, kStep);  // a is closing
    // Two frames are 0.1 s of a 0.3 s tvOut, so b is still waiting for a. The end of that closing
    // can no longer arrive, yet b must open.
    a.owner()->dispose();
    settle();
    EXPECT_TRUE(b.isOpened);
    EXPECT_FALSE(manager->isPopupShowCalled);
    EXPECT_FALSE(manager->isAnimating());
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.5f);
}

TEST_F(PopupManagerTest, AnInterruptedOpeningCannotBlockTheOverlay) {
    Popup& a = make("a", PopupAnimation::fadeIn);
    Popup& b = make("b", PopupAnimation::fadeIn);
    a.show();
    settle();
    b.push();
    game.frames(2, kStep);
    ASSERT_TRUE(manager->isAnimating());
    b.owner()->dispose();  // its opening runner goes with it
    // One frame is enough for the manager to stop counting as animating, and the click below then
    // reaches a.
    game.frames(1, kStep);
    EXPECT_FALSE(manager->isAnimating());
    take();
    manager->clickOverlay();
    settle();
    EXPECT_EQ(take(), "a.overlayDown(a);a.closing(a);S.closed(a);a.closed(a);");
}

TEST_F(PopupManagerTest, TheOverlayLeavesWhenEveryOpenPopupWasDisposed) {
    Popup& a = make("a");
    a.show();
    settle();
    a.owner()->dispose();
    // No close is called: running frames is what makes the manager find its stack empty and take
    // the container away.
    game.frames(2, kStep);
    EXPECT_FALSE(containerShown());
    EXPECT_FALSE(PopupManager::isShowingPopup());
    Popup& b = make("b");
    b.push();
    settle();
    EXPECT_TRUE(b.isOpened);
}

TEST_F(PopupManagerTest, APopupOpenedFromTheClosedSignalOpensWithAFreshOverlay) {
    Popup& a = make("a");
    Popup& b = make("b");
    // b.show runs inside the manager's closed signal, before a's own closed signal has been sent.
    // The handler refers to a local, so the scoped connection ends with the test.
    core::ScopedConnection once = PopupManager::closed.connectOnce([&](Popup*) { b.show(); });
    a.show();
    settle();
    a.close();
    settle();
    EXPECT_TRUE(b.isOpened);
    EXPECT_TRUE(containerShown());
    EXPECT_FLOAT_EQ(overlayAlpha(), 0.5f);
    EXPECT_EQ(PopupManager::current(), (std::vector<Popup*>{&b}));
}

TEST_F(PopupManagerTest, ClosedListenersAllRunWhenTheEntityIsDisposedInTheFirst) {
    Popup& a = make("a");
    int heard = 0;
    // make has already connected the log to this signal, so this is a further listener, and it
    // must be called exactly once.
    a.closed.connect([&](Popup* p) {
        ++heard;
        EXPECT_EQ(p->id, "a") << "the popup is still readable after its entity was disposed";
    });
    a.show();
    settle();
    a.close(true);
    settle();
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace plimora
