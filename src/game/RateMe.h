// Asks the player once, after enough play, to rate the game with one to five stars: four or five open the
// store's review page, three only close the question, one or two offer a feedback mail.
#pragma once

#include <string>

namespace plimora {

class RateMe {
  public:
    RateMe() = delete;

    static inline const std::string PLAY_STORE_BASE_URI = "market://details?id=";
    static inline const std::string PLAY_REVIEW = "&reviewId=0";
    static inline const std::string APP_STORE_REVIEW_PAGE =
        "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?onlyLatestVersion=false&type=Purple+Software&id=";
    static inline const std::string MAIL = "mailto:";
    static inline const std::string MAIL_SUBJECT = "?Subject=Plimora feedback";
    // Seconds of play-scene frames in this run before the question may come by itself.
    static constexpr double MIN_SESSION_SECONDS = 60;
    // The store ids and the mail address are settings (GameContext::settings).
    [[nodiscard]] static std::string PLAY_APP_ID();
    [[nodiscard]] static std::string APP_STORE_BASE_URI();
    [[nodiscard]] static std::string APPLE_APP_ID();
    [[nodiscard]] static std::string MAIL_ADDRESS();

    // Whether the question is due now; a due answer grants it (once per game-state document).
    [[nodiscard]] static bool isShowPopup();
    // Shows the dialog "rate". Unforced, it first waits for the popups to close and for a world change to
    // end, then 1000 ms more; an answer given meanwhile (to a forced showing) drops the wait.
    static void showPopup(bool force = false);
    // The popup "feedback", with its feedback button when asked.
    static void showFeedbackPopup(bool withFeedbackButton);
    static void openRatePage();
    static void openMail();
    [[nodiscard]] static bool isAndroid();
    [[nodiscard]] static std::string ratePageUrl();
    [[nodiscard]] static std::string mailUrl();

    // Drops a waiting automatic showing (a new run; tests).
    static void reset();
};

}  // namespace plimora
