/*
 * Decides when the rating question is due, shows it, and sends the player on according to the
 * stars chosen. An unforced showPopup puts itself off while a popup is open or the world changes:
 * a one-time signal connection starts a timer, and the timer calls showPopup again. That wait
 * lives in the file-wide waitingFor and retry, which an answer or reset clears. In the dialog,
 * presses write to a shared Choice, and after a short delay handleAnswer reads it to open the
 * store page, open the feedback popup or just close.
 */
#include "game/RateMe.h"

#include <memory>
#include <utility>

#include "common/Popup.h"
#include "common/PopupAnimation.h"
#include "common/PopupDialog.h"
#include "common/PopupManager.h"
#include "core/Handle.h"
#include "core/Log.h"
#include "engine/Disposer.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/ImageSprite.h"
#include "game/ConfigValue.h"
#include "game/Consts.h"
#include "game/GameContext.h"
#include "game/GameScene.h"
#include "game/PopUpComposer.h"
#include "texturepacker/TexturePackerAssetPack.h"

namespace plimora {

namespace {

using Json = platform::Json;

constexpr core::Milliseconds kAnswerDelay{100};
constexpr core::Milliseconds kRetryDelay{1000};

// The one automatic showing that waits for the popups to close or for a world change to end.
core::ScopedConnection waitingFor;
engine::TimerHandle retry;

engine::TexturePtr picture(const std::string& name) {
    if (!GameContext::atlas) throw std::runtime_error("RateMe: the main atlas is not loaded");
    return GameContext::atlas->getTexture(name);
}

void playClick() {
    if (auto* ctx = GameContext::current()) ctx->playSound("button_click");
}

// The new child belongs to parent; the returned reference is good only while that child lives, so
// later callbacks hold handles instead.
engine::ImageSprite& addCentredImage(engine::Entity& parent, const std::string& name, const std::string& pic,
                                     float x, float y) {
    auto entity = engine::Entity::create(name);
    auto& image = entity->emplace<engine::ImageSprite>(picture(pic));
    image.centerAnchor();
    image.setXY(x, y);
    parent.addChild(std::move(entity));
    return image;
}

// Does nothing once the entity is gone or when its sprite is not an ImageSprite, so late calls
// need no check of their own.
void setPicture(const core::Handle<engine::Entity>& entity, const std::string& pic) {
    if (auto* e = entity.get())
        if (auto* image = dynamic_cast<engine::ImageSprite*>(e->sprite())) image->setTexture(picture(pic));
}

// The timer handle is not kept, so the call cannot be cancelled: what it captures has to cope with
// a popup that has closed meanwhile.
void later(core::Milliseconds delay, std::function<void()> call) {
    engine::Engine::current().timers().delayedCall(delay, std::move(call));
}

// Goes back through showPopup's checks, since another popup or world change may have begun within
// the second. Cancelling first leaves a single timer running.
void retryLater() {
    waitingFor.dispose();
    retry.cancel();
    retry = engine::Engine::current().timers().delayedCall(kRetryDelay, [] { RateMe::showPopup(); });
}

// What the dialog's buttons share: the chosen stars, read again when the answer is handled.
struct Choice {
    int stars = 0;
    bool answered = false;
};

void handleAnswer(bool rate, const std::shared_ptr<Choice>& choice, const core::Handle<Popup>& dialog) {
    if (GameContext::gameState.is_object()) GameContext::gameState["rated"] = rate;
    // Answered, from whichever opening: an automatic showing that still waits must not ask again.
    waitingFor.dispose();
    retry.cancel();
    if (!rate) {
        if (auto* p = dialog.get()) p->close();
        return;
    }
    // At least 1 here, because the rate button ignores presses with no star chosen: 4 or 5 opens
    // the store page, 3 closes, 1 or 2 leads to feedback.
    const int stars = choice->stars;
    GameContext::services.report("rate", Json{{"stars", stars}});
    if (stars >= 4) {
        if (auto* p = dialog.get()) {
            // Emptied first, so that this close has no tvOut to play while the rate page opens.
            p->endAnimation = {};
            p->close();
        }
        RateMe::openRatePage();
    } else if (stars == 3) {
        if (auto* p = dialog.get()) p->close();
    } else {
        // Showing the feedback popup closes the dialog with its own closing animation.
        RateMe::showFeedbackPopup(true);
    }
}

}  // namespace

std::string RateMe::PLAY_APP_ID() { return GameContext::settings.playAppId; }
std::string RateMe::APP_STORE_BASE_URI() {
    return GameContext::settings.appStoreReviewHost + APP_STORE_REVIEW_PAGE;
}
std::string RateMe::APPLE_APP_ID() { return GameContext::settings.appleAppId; }
std::string RateMe::MAIL_ADDRESS() { return GameContext::settings.feedbackMailAddress; }

bool RateMe::isShowPopup() {
    Json& doc = GameContext::gameState;
    if (!doc.is_object()) return false;
    if (!ConfigValue::isPresent(doc, "rateCount")) doc["rateCount"] = 0;
    const bool due = ConfigValue::number(doc, "currentTimePlayed", 0) >= Consts::RATE_TIME &&
                     ConfigValue::integer(doc, "rateCount", 0) == 0 &&
                     GameScene::sessionDT >= MIN_SESSION_SECONDS &&
                     !ConfigValue::isTrue(ConfigValue::member(doc, "rated"));
    if (!due) return false;
    // The grant is recorded here, before anything is on screen: rateCount goes from 0 to 1 and the
    // next call answers false, even if showPopup then waits or cannot open.
    doc["rateLastTime"] = engine::Engine::current().wallClock().seconds();
    doc["rateCount"] = ConfigValue::integer(doc, "rateCount", 0) + 1;
    return true;
}

// force skips the two waits but not the test for a popup stack and atlas. An unforced call runs
// both wait tests afresh on each retry, so it opens only when both are clear in the same call.
void RateMe::showPopup(bool force) {
    if (!force && PopupManager::isShowingPopup()) {
        waitingFor = PopupManager::closed.connectOnce([](Popup*) { retryLater(); });
        return;
    }
    if (!force && GameScene::isWorldChanging) {
        waitingFor = GameScene::worldChanged.connectOnce([](int, int) { retryLater(); });
        return;
    }
    auto* manager = PopupManager::instance();
    if (!manager || !GameContext::atlas) {
        core::Log::error("RateMe: no popup stack or main atlas; the rate question does not open");
        return;
    }
    GameContext::services.report(
        "rate_show", Json{{"count", ConfigValue::integer(GameContext::gameState, "rateCount", 0)}});

    auto entity = engine::Entity::create("rate_popup");
    auto& panel = PopUpComposer::putPanel(*entity, picture("rate_bg"));
    auto& dialog = entity->emplace<PopupDialog>("rate", &PopupAnimation::tvIn, &PopupAnimation::tvOut);
    auto& disposer = engine::Disposer::of(*entity);
    const float c = panel.naturalWidth() / 2;
    const core::Handle<Popup> dialogHandle = dialog.handle();
    // Shared by the closures below and the delayed answer, so it outlives the dialog if that
    // closes first.
    auto choice = std::make_shared<Choice>();

    std::vector<core::Handle<engine::Entity>> stars;
    for (int k = 0; k < 5; ++k) {
        // k - 2 runs from -2 to 2, so the third star sits on the panel's centre line and the
        // others at steps of px(130).
        auto& star = addCentredImage(*entity, "rate_star_" + std::to_string(k), "rate_star_off",
                                     c + static_cast<float>(k - 2) * px(130), px(600));
        stars.push_back(star.owner()->handle());
    }
    for (int k = 0; k < 5; ++k) {
        engine::Sprite* star = stars[static_cast<std::size_t>(k)].get()->sprite();
        disposer.connect(star->pointerDown, [k, stars, choice](const engine::PointerEvent&) {
            choice->stars = k + 1;
            // Pressing the fourth star gives k = 3: stars becomes 4, pictures 0 to 3 turn on and
            // picture 4 turns off. Repainting all five lets a later, lower choice clear stars
            // again.
            for (int i = 0; i < 5; ++i)
                setPicture(stars[static_cast<std::size_t>(i)], i <= k ? "rate_star_on" : "rate_star_off");
        });
    }

    auto answer = [choice, dialogHandle](bool rate) {
        // Only the first answer counts: a second press must not rate twice or open a second page.
        choice->answered = true;
        if (auto* p = dynamic_cast<PopupDialog*>(dialogHandle.get())) p->response(rate, false);
        later(kAnswerDelay, [rate, choice, dialogHandle] { handleAnswer(rate, choice, dialogHandle); });
    };
    auto& rateButton = addCentredImage(*entity, "rate_button", "rate", c + px(180), px(750));
    const core::Handle<engine::Entity> rateHandle = rateButton.owner()->handle();
    disposer.connect(rateButton.pointerDown, [choice, rateHandle, answer](const engine::PointerEvent&) {
        // No star chosen means no answer yet: answered stays false and the dialog stays open. The
        // not_now button needs no stars.
        if (choice->answered || choice->stars == 0) return;
        setPicture(rateHandle, "rate_pressed");
        answer(true);
    });
    auto& notNow = addCentredImage(*entity, "not_now_button", "not_now", c - px(180), px(750));
    const core::Handle<engine::Entity> notNowHandle = notNow.owner()->handle();
    disposer.connect(notNow.pointerDown, [choice, notNowHandle, answer](const engine::PointerEvent&) {
        if (choice->answered) return;
        setPicture(notNowHandle, "not_now_pressed");
        answer(false);
    });

    manager->show(std::move(entity));
}

void RateMe::showFeedbackPopup(bool withFeedbackButton) {
    auto* manager = PopupManager::instance();
    if (!manager || !GameContext::atlas) {
        core::Log::error("RateMe: no popup stack or main atlas; the feedback popup does not open");
        return;
    }
    auto entity = engine::Entity::create("feedback_popup");
    auto content = engine::Entity::create("feedback_content");
    const engine::TexturePtr background = PopUpComposer::getRate3StarsTexture(*content);
    if (!background) {
        core::Log::error("RateMe: the feedback popup has no background; it does not open");
        return;
    }
    auto& panel = PopUpComposer::putPanel(*entity, background);
    auto& popup = entity->emplace<Popup>("feedback", &PopupAnimation::tvIn);
    entity->addChild(std::move(content));
    auto& disposer = engine::Disposer::of(*entity);
    const float w = panel.naturalWidth();
    const float h = panel.naturalHeight();
    const core::Handle<Popup> self = popup.handle();

    auto closeEntity = engine::Entity::create("feedback_close");
    auto& close = closeEntity->emplace<engine::ImageSprite>(picture("close_button"));
    // Fractions of the panel, so the button follows its size: a 1000 by 800 background puts it at
    // 830, 20.
    close.setXY(0.83f * w, 0.025f * h);
    entity->addChild(std::move(closeEntity));
    disposer
        .connect(close.pointerDown,
                 [self](const engine::PointerEvent&) {
                     playClick();
                     if (auto* p = self.get()) p->close();
                 })
        .once();

    if (withFeedbackButton) {
        auto& feedback = addCentredImage(*entity, "feedback_button", "feedback", w / 2, px(700));
        const core::Handle<engine::Entity> feedbackHandle = feedback.owner()->handle();
        disposer
            .connect(feedback.pointerDown,
                     [self, feedbackHandle](const engine::PointerEvent&) {
                         GameContext::services.report("feedback", Json{{"from", "rate"}});
                         setPicture(feedbackHandle, "feedback_pressed");
                         // The popup may close within the delay; the mail still opens and only the
                         // close is skipped.
                         later(kAnswerDelay, [self] {
                             openMail();
                             if (auto* p = self.get()) p->close();
                         });
                     })
            .once();
    }
    manager->show(std::move(entity));
}

std::string RateMe::ratePageUrl() {
    // The App Store page path ends in id=, so the app id has to come last; the Play address takes
    // its id in the middle.
    if (isAndroid()) return PLAY_STORE_BASE_URI + PLAY_APP_ID() + PLAY_REVIEW;
    return APP_STORE_BASE_URI() + APPLE_APP_ID();
}

std::string RateMe::mailUrl() { return MAIL + MAIL_ADDRESS() + MAIL_SUBJECT; }

void RateMe::openRatePage() { static_cast<void>(GameContext::services.open(ratePageUrl())); }

void RateMe::openMail() { static_cast<void>(GameContext::services.open(mailUrl())); }

// Case-sensitive, and matches anywhere in the text; whatever does not contain it is sent to the
// App Store address.
bool RateMe::isAndroid() { return GameContext::services.platformMaker.find("Android") != std::string::npos; }

// Both are needed: waitingFor covers the wait for the signal, retry the second after it.
void RateMe::reset() {
    waitingFor.dispose();
    retry.cancel();
}

}  // namespace plimora
