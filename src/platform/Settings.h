// The phone's own facts for one run, read from a JSON settings file; every field has a default.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Json.h"
#include "platform/ServiceBehaviours.h"

namespace platform {

// A settings file that cannot be used; field() names the offending member ("http.timeoutMs"), empty when the
// file itself is unreadable or not JSON.
class SettingsError : public std::runtime_error {
  public:
    SettingsError(std::string field, const std::string& message)
        : std::runtime_error(field.empty() ? "settings: " + message : "settings: " + field + ": " + message),
          field_(std::move(field)),
          message_(message) {}
    [[nodiscard]] const std::string& field() const { return field_; }
    [[nodiscard]] const std::string& message() const { return message_; }

  private:
    std::string field_;
    std::string message_;
};

struct WindowSettings {
    int width = 540;
    int height = 960;
};

struct HeadlessSettings {
    bool enabled = false;
    int frames = 0;          // 0: no frame limit
    double seconds = 0;      // 0: no time limit
    std::string screenshot;  // file written at the end of a headless run; empty: none
};

struct LiveOpsSettings {
    std::string serverUrl;  // scheme, host and trailing "/"; empty: no server, requests fail as unreachable
    // Start-up gives up on the configuration request after this long and plays on the kept configuration.
    milliseconds configTimeout{10000};
};

// Ids and keys of outside services the game ships with; each goes only to its own service or check.
struct ServiceIds {
    std::string adPublisherId = "7ac3e91f04bd2865f1a09ce3d7b54f8b";
    std::string attributionDevKey = "Tq8ZmWn4vKoLyP1sRdXa7G";
    std::string attributionAppId;  // empty: the app id the live-ops server reports
    // The store's RSA public key for the app (base64 DER); the simulated store signs with a key of its own,
    // so a desktop run that buys pairs the two in its settings.
    std::string billingPublicKey =
        "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA1tw6ZYSagasYCCYh2epa6Hqh0zEUg7sIQomqz878a18U4JKMhZvL4W5m"
        "vd+vsvDxz30Sn00Fkswhmo0LO6eYBgiRZjYcdP8R+m3GsMkynvrDZeCF8fNlHy37ZYf/2jehe55efEB/"
        "NHgdFbOKtkpPDsccvtle0bqPlUlXWa9eSdVuXHeBHeS5AeFiA+AX7g3U/VS2NDSeeO/"
        "186ZinVt3ZAJM5GcKMuX5lurDE6z8TsjPv6bR0r2jBjtWN5DquH8Ivwzts7Jn2RVSoa7PmIiWP3PU3gBKM8WtQZwIpGooRnZR851"
        "9ORmuSOcbk/r5ENQFMyZdZGKxwnWLKiJmTIU3FQIDAQAB";
    std::string appStoreReviewBase =
        "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
        "viewContentsUserReviews?onlyLatestVersion=false&type=Purple+Software&id=";
    std::string feedbackMail = "feedback@brambix.example";
    std::string analyticsPropertyId = "UA-10293847-5";
};

// How long the game waits for a service that may never answer before it goes on as after a failure.
struct WaitTimeouts {
    milliseconds crossPromotion{30000};  // a shown cross-promotion ad to end
    milliseconds signIn{30000};          // the store's game-services sign-in
    milliseconds billing{30000};         // billing's start (ready, unsupported or failed)
    milliseconds share{300000};          // the share sheet's answer (the player may take a while to pick)
};

struct Settings {
    std::filesystem::path dataDir;
    WindowSettings window;
    HeadlessSettings headless;
    LiveOpsSettings liveOps;
    milliseconds httpTimeout{15000};
    ServiceIds ids;
    WaitTimeouts timeouts;
    std::optional<int> timeZoneOffsetMinutes;  // none: the system's zone
    std::string platformMaker = "Android (Plimora desktop)";
    ServiceBehaviours services;
    // The member "game": the game's own ids and version, which the platform does not read; the app
    // hands it to the game, which checks it. Null when the file has none.
    Json game;

    // Every default; the data directory under XDG_DATA_HOME, else ~/.local/share/plimora.
    [[nodiscard]] static Settings defaults();
    // Reads a settings file over the defaults. Throws SettingsError naming the field for anything invalid:
    // a wrong type, a value out of range, an unknown member (a misspelt name would otherwise be ignored).
    // A relative dataDir is taken from the file's folder.
    [[nodiscard]] static Settings load(const std::filesystem::path& path);
    // The same from a document already parsed; baseDir resolves a relative dataDir.
    [[nodiscard]] static Settings fromJson(const Json& document, const std::filesystem::path& baseDir = {});
    [[nodiscard]] static Settings parse(std::string_view text, const std::filesystem::path& baseDir = {});
    // The default catalogue of the simulated store: the game's four star packs.
    [[nodiscard]] static std::vector<BillingProduct> defaultProducts();
};

}  // namespace platform
