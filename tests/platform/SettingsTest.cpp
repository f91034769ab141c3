/*
 * Builds Settings from the defaults, from JSON text, from a parsed document and from a file, and
 * checks what each field ends up holding. Input that is refused must throw a SettingsError that
 * names the offending field by its dotted path, or the file when no field is to blame. Tests that
 * depend on the environment change it through a scoped override, and tests that need files write
 * them to a temporary directory. The last tests tie the billing key in the desktop settings file
 * to the simulated store and check the wait timeouts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/JsonRead.h"
#include "platform/PurchaseSignature.h"
#include "platform/Settings.h"
#include "platform/SimulatedBilling.h"
#include "support/TempDir.h"

using platform::Settings;
using platform::SettingsError;

namespace {

// Restores an environment variable when the test ends.
class EnvOverride {
  public:
    // A null value removes the variable for the scope. The old value is copied into a string
    // before setenv runs, because the buffer getenv returns may be overwritten by the next change
    // to the environment.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was unset before is unset again rather than set to an empty string.
    // Overrides of the same name must be destroyed in reverse order of creation, which block scope
    // ensures.
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // Disengaged means the variable did not exist, which differs from existing with an empty
    // value.
    std::optional<std::string> old_;
};

// Turns the outcome of a parse into one comparable string. A document that is wrong as a whole has
// an empty field name, so acceptance needs a marker of its own that no field path can equal.
std::string errorField(const std::string& text) {
    try {
        (void)Settings::parse(text, "/base");
    } catch (const SettingsError& error) {
        return error.field();
    }
    return "(accepted)";
}

}  // namespace

TEST(Settings, DefaultsCoverEveryFieldAndFollowXdg) {
    {
        // The inner block restores XDG_DATA_HOME before the second case changes it again.
        EnvOverride xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Settings::defaults().dataDir, "/xdg/data/plimora");
    }
    {
        // With XDG_DATA_HOME absent, the data directory falls back to .local/share under HOME, so
        // both variables must be controlled to get a fixed answer.
        EnvOverride xdg("XDG_DATA_HOME", nullptr);
        EnvOverride home("HOME", "/home/player");
        EXPECT_EQ(Settings::defaults().dataDir, "/home/player/.local/share/plimora");
    }
    const auto settings = Settings::defaults();
    EXPECT_TRUE(settings.liveOps.serverUrl.empty()) << "no server by default";
    EXPECT_EQ(settings.ids.adPublisherId, "7ac3e91f04bd2865f1a09ce3d7b54f8b");
    EXPECT_EQ(settings.ids.attributionDevKey, "Tq8ZmWn4vKoLyP1sRdXa7G");
    // The length counts base64 characters: 392 / 4 * 3 gives the 294 bytes that the desktop key
    // test finds after decoding.
    EXPECT_EQ(settings.ids.billingPublicKey.size(), 392u);
    EXPECT_TRUE(settings.game.is_null()) << "the game's own part is the game's to default";
    EXPECT_NE(settings.platformMaker.find("Android"), std::string::npos);
    EXPECT_EQ(settings.services.billing.products.size(), 4u);
    // Only the sign is checked, so a default timeout can be tuned without touching this test, but
    // a zero would fail it.
    EXPECT_GT(settings.httpTimeout.count(), 0);
    EXPECT_GT(settings.liveOps.configTimeout.count(), 0);
    // An empty file changes nothing.
    EXPECT_EQ(Settings::parse("{}").ids.adPublisherId, settings.ids.adPublisherId);
}

TEST(Settings, FileOverridesWhatItNamesAndResolvesRelativePaths) {
    support::TempDir dir;
    const auto keys = platform::PurchaseSignature::generate();
    ASSERT_TRUE(keys);
    // The key must be on disk before the load, since signingKeyFile is opened while the settings
    // are read and its content, not its path, ends up in signingKeyPem.
    dir.write("store-key.pem", keys->privateKeyPem);
    const auto file = dir.write("settings.json", R"({
        "dataDir": "saves",
        "window": {"width": 720, "height": 1280},
        "headless": {"enabled": true, "frames": 120, "seconds": 2.5, "screenshot": "shot.png"},
        "liveOps": {"serverUrl": "http://127.0.0.1:8080/", "configTimeoutMs": 750},
        "http": {"timeoutMs": 2500},
        "ids": {"adPublisherId": "0123456789abcdef0123456789abcdef"},
        "game": {"gameVersion": "1.2.7", "perkPlayerId": "", "anything": [1]},
        "timeZoneOffsetMinutes": 60,
        "services": {
            "ads": {"rewarded": {"show": "closedEarly", "fetch": {"answer": "fail", "delayMs": 10}}},
            "billing": {"purchase": "cancel", "purchaseDelayByProductMs": {"stars_pack_1": 5},
                        "products": [{"id": "p", "price": "$1", "currency": "USD"}],
                        "signingKeyFile": "store-key.pem"},
            "attribution": {"answer": "never"},
            "notifications": {"permission": "refused", "launchedFrom": {"key": "24hOffline"}},
            "gameServices": {"signIn": {"answer": "never"}, "playerName": "Tess"},
            "share": {"outcome": "cancelled"},
            "nativeExtension": {"present": false, "answersAdvertisingId": false},
            "tracker": {"supported": false},
            "urlOpener": {"opens": false}
        }
    })");
    const auto s = Settings::load(file);
    // A relative path is taken from the directory of the settings file, not from the working
    // directory of the process. The signing key's bare file name is found by the same rule.
    EXPECT_EQ(s.dataDir, dir.path() / "saves");
    EXPECT_EQ(s.window.width, 720);
    EXPECT_TRUE(s.headless.enabled);
    EXPECT_EQ(s.headless.frames, 120);
    EXPECT_DOUBLE_EQ(s.headless.seconds, 2.5);
    EXPECT_EQ(s.liveOps.serverUrl, "http://127.0.0.1:8080/");
    EXPECT_EQ(s.liveOps.configTimeout.count(), 750);
    EXPECT_EQ(s.httpTimeout.count(), 2500);
    EXPECT_EQ(s.ids.adPublisherId, "0123456789abcdef0123456789abcdef");
    // The whole "game" value is compared as JSON, so even its empty string and its array must
    // arrive unchanged.
    EXPECT_EQ(s.game,
              (platform::Json{
                  {"gameVersion", "1.2.7"}, {"perkPlayerId", ""}, {"anything", platform::Json::array({1})}}))
        << "handed over unread";
    EXPECT_EQ(s.ids.attributionDevKey, "Tq8ZmWn4vKoLyP1sRdXa7G") << "unnamed fields keep their defaults";
    EXPECT_EQ(s.timeZoneOffsetMinutes, 60);
    EXPECT_EQ(s.services.ads.rewarded.show, platform::AdShowOutcome::ClosedEarly);
    EXPECT_EQ(s.services.ads.rewarded.fetch.answer, platform::Answer::Fail);
    EXPECT_EQ(s.services.ads.rewarded.fetch.delay.count(), 10);
    EXPECT_EQ(s.services.billing.purchase, platform::PurchaseOutcome::Cancel);
    EXPECT_EQ(s.services.billing.purchaseDelayByProduct.at("stars_pack_1").count(), 5);
    ASSERT_EQ(s.services.billing.products.size(), 1u);
    EXPECT_EQ(s.services.billing.signingKeyPem, keys->privateKeyPem);
    // Attribution has no separate answer field to look at here: "never" shows up as conversion
    // data that is absent.
    EXPECT_FALSE(s.services.attribution.conversionData);
    EXPECT_EQ(s.services.notifications.permission, platform::PushPermission::Refused);
    EXPECT_EQ((*s.services.notifications.launchedFrom)["key"], "24hOffline");
    EXPECT_EQ(s.services.gameServices.signIn.answer, platform::Answer::Never);
    EXPECT_EQ(s.services.gameServices.playerName, "Tess");
    EXPECT_EQ(s.services.share.outcome, platform::ShareOutcome::Cancelled);
    EXPECT_FALSE(s.services.nativeExtension.present);
    // The JSON key is answersAdvertisingId while the field it sets is advertisingId.
    EXPECT_FALSE(s.services.nativeExtension.advertisingId);
    EXPECT_FALSE(s.services.tracker.supported);
    EXPECT_FALSE(s.services.urlOpener.opens);
}

TEST(Settings, InvalidSettingsNameTheirField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each row holds one mistake and the path it must be reported under. Text that does not parse,
    // or whose root is no object, gives an empty path. An unknown key is an error under its own
    // name, so a typo such as "widht" cannot pass silently. A bad value inside an array element is
    // named with its index, as in products[0].currency, while a missing member is blamed on the
    // element, products[0]. The number rows cover wrong types, values just out of range such as 63
    // and 8193, and values too large for the target type: 18446744073709551615 would turn into -1
    // if narrowed to a signed 64-bit integer.
    const Case cases[] = {
        {"not json", ""},
        {"[1, 2]", ""},
        {R"({"dataDir": 5})", "dataDir"},
        {R"({"dataDir": ""})", "dataDir"},
        {R"({"dataDir": "saves\u0000elsewhere"})", "dataDir"},
        {R"({"window": {"width": "wide"}})", "window.width"},
        {R"({"window": {"height": 10}})", "window.height"},
        {R"({"window": {"height": 1e99}})", "window.height"},
        {R"({"window": {"widht": 540}})", "window.widht"},
        {R"({"window": {"width": 8193}})", "window.width"},
        {R"({"window": {"height": 16384}})", "window.height"},
        {R"({"window": {"width": 63}})", "window.width"},
        {R"({"headless": {"frames": -1}})", "headless.frames"},
        {R"({"headless": {"enabled": "yes"}})", "headless.enabled"},
        {R"({"liveOps": {"serverUrl": "ftp://host/"}})", "liveOps.serverUrl"},
        {R"({"liveOps": {"serverUrl": "http://host"}})", "liveOps.serverUrl"},
        {R"({"liveOps": {"domain": "../etc"}})", "liveOps.domain"},  // the game's now, under "game"
        {R"({"http": {"timeoutMs": 0}})", "http.timeoutMs"},
        {R"({"liveOps": {"configTimeoutMs": 0}})", "liveOps.configTimeoutMs"},
        {R"({"liveOps": {"configTimeoutMs": "5s"}})", "liveOps.configTimeoutMs"},
        {R"({"http": {"timeoutMs": 18446744073709551615}})", "http.timeoutMs"},
        {R"({"ids": {"adPublisherId": "ABC"}})", "ids.adPublisherId"},
        {R"({"ids": {"attributionDevKey": "short"}})", "ids.attributionDevKey"},
        {R"({"ids": {"billingPublicKey": "***"}})", "ids.billingPublicKey"},
        {R"({"ids": {"perkPlayerId": "12ab"}})", "ids.perkPlayerId"},  // likewise
        {R"({"ids": {"feedbackMail": "x@y?cc=z"}})", "ids.feedbackMail"},
        {R"({"timeZoneOffsetMinutes": 100000})", "timeZoneOffsetMinutes"},
        {R"({"timeouts": {"signInMs": 0}})", "timeouts.signInMs"},
        {R"({"timeouts": {"shareMs": "long"}})", "timeouts.shareMs"},
        {R"({"timeouts": {"billingMs": 0}})", "timeouts.billingMs"},
        {R"({"timeouts": {"adMs": 10}})", "timeouts.adMs"},
        {R"({"services": {"ads": {"rewarded": {"show": "maybe"}}}})", "services.ads.rewarded.show"},
        {R"({"services": {"ads": {"rewarded": {"fetch": {"answer": "ok", "delayMs": -5}}}}})",
         "services.ads.rewarded.fetch.delayMs"},
        {R"({"services": {"billing": {"products": [{"id": "p", "price": "1", "currency": "EURO"}]}}})",
         "services.billing.products[0].currency"},
        {R"({"services": {"billing": {"products": [{"id": "p"}]}}})", "services.billing.products[0]"},
        {R"({"services": {"billing": {"signingKeyFile": "/no/such/key.pem"}}})",
         "services.billing.signingKeyFile"},
        {R"({"services": {"attribution": {"answer": "fail"}}})", "services.attribution.answer"},
        {R"({"services": {"attribution": {"conversionData": 5}}})", "services.attribution.conversionData"},
        {R"({"services": {"telepathy": {}}})", "services.telepathy"},
        {R"({"mystery": true})", "mystery"},
    };
    // The JSON text is printed on a mismatch, since the rows have no names.
    for (const auto& c : cases) EXPECT_EQ(errorField(c.text), c.field) << c.text;
    try {
        (void)Settings::parse(R"({"http": {"timeoutMs": 0}})");
        FAIL() << "accepted";
    } catch (const SettingsError& error) {
        // The path must also appear in what(), so a caller that prints only the message still
        // tells the user which field to correct.
        EXPECT_NE(std::string(error.what()).find("http.timeoutMs"), std::string::npos);
    }
}

TEST(Settings, MissingFileIsAnErrorThatNamesIt) {
    try {
        (void)Settings::load("/no/such/settings.json");
        // Reached only when load() returns normally; without it, a load that throws nothing would
        // pass the test.
        FAIL() << "accepted";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find("/no/such/settings.json"), std::string::npos);
    }
}

// Values kept whole are copied and dumped later, recursing once per level: deep ones must be refused first.
TEST(Settings, DeepNestingIsRefusedWithTheFileOrFieldNamed) {
    // The prefix opens three objects, then 70,000 more are nested inside and closed again, and the
    // final three braces close the prefix. The text is therefore valid JSON, and depth is the only
    // reason to refuse it.
    std::string deepText = R"({"services": {"attribution": {"conversionData": )";
    for (int i = 0; i < 70'000; ++i) deepText += R"({"a":)";
    deepText += "1" + std::string(70'000, '}') + "}}}";
    try {
        (void)Settings::parse(deepText);
        FAIL() << "accepted";
    } catch (const SettingsError& error) {
        // Text that is too deep is refused as a whole, before any field is known, so the path is
        // empty. The documents further down skip the text stage and must name their field.
        EXPECT_EQ(error.field(), "");
        EXPECT_NE(error.message().find("deeper than"), std::string::npos) << error.message();
    }

    // Wraps the number 1 in one object per pass, which makes it MAX_DEPTH + 1 levels deep, just
    // past the limit. Moving the value in and out keeps each pass from copying all the levels
    // built so far.
    const auto deepValue = [] {
        platform::Json value = 1;
        for (int i = 0; i < platform::JsonRead::MAX_DEPTH + 1; ++i) {
            platform::Json outer = platform::Json::object();
            outer["a"] = std::move(value);
            value = std::move(outer);
        }
        return value;
    };
    const std::pair<const char*, const char*> members[] = {
        {"attribution", "conversionData"},
        {"notifications", "launchedFrom"},
    };
    for (const auto& [service, member] : members) {
        platform::Json document = platform::Json::object();
        // Indexing creates the missing objects on the way. A fresh document for each pair leaves a
        // single member that can be at fault.
        document["services"][service][member] = deepValue();
        const std::string field = std::string("services.") + service + "." + member;
        try {
            (void)Settings::fromJson(document);
            // ADD_FAILURE lets the loop go on to the next member, where FAIL would leave the test.
            ADD_FAILURE() << field << " accepted";
        } catch (const SettingsError& error) {
            EXPECT_EQ(error.field(), field);
        }
    }
}

// Files the settings name are read only when regular and small: a device would fill the memory, a pipe
// would hang the start.
TEST(Settings, NamedFilesMustBeSmallRegularFiles) {
    support::TempDir dir;
    const auto pipe = dir.path() / "key.pipe";
    // The pipe has no writer, so an ordinary blocking open for reading would wait forever. A
    // reader that opens before it checks the file type shows up here as a hang rather than a
    // failed expectation.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // 64 << 10 is 65,536, so this file has 65,537 bytes, one more than 64 KiB.
    const auto large = dir.write("large.pem", std::string((64 << 10) + 1, 'k'));
    // The four paths are a device that never ends, a pipe, a regular file that is too large and a
    // directory.
    for (const std::string& key :
         {std::string("/dev/zero"), pipe.string(), large.string(), dir.path().string()}) {
        // The path is pasted into the JSON unescaped, so it must contain no quotes or backslashes.
        try {
            (void)Settings::parse(R"({"services": {"billing": {"signingKeyFile": ")" + key + R"("}}})");
            ADD_FAILURE() << key << " accepted";
        } catch (const SettingsError& error) {
            EXPECT_EQ(error.field(), "services.billing.signingKeyFile") << key;
            EXPECT_NE(error.message().find(key), std::string::npos) << error.message();
        }
    }
    // The settings file itself falls under the same rule. No field is involved in that case, so
    // the path is looked for in what() instead.
    for (const std::filesystem::path& file : {std::filesystem::path("/dev/zero"), pipe}) {
        try {
            (void)Settings::load(file);
            ADD_FAILURE() << file << " accepted";
        } catch (const SettingsError& error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
        }
    }
}

TEST(Settings, NullMembersKeepTheirDefaults) {
    // A null counts as a member that was not given, for a single value as well as for a whole
    // section. The time zone offset has no default to fall back on, so it stays empty, while the
    // null window keeps its width of 540.
    const auto s =
        Settings::parse(R"({"liveOps": {"serverUrl": null}, "timeZoneOffsetMinutes": null, "window": null})");
    EXPECT_TRUE(s.liveOps.serverUrl.empty());
    EXPECT_FALSE(s.timeZoneOffsetMinutes);
    EXPECT_EQ(s.window.width, 540);
}

TEST(Settings, DesktopRunPairsTheSimulatedStoreWithTheBillingKeyWhileTheShippedKeyStays) {
    // Two key pairs are in play: the shipped public key in the defaults, and the pair built into
    // the simulated store. The defaults must keep the former, and only the desktop settings file
    // switches to the latter.
    const auto shipped = Settings::defaults().ids.billingPublicKey;
    const auto& storeKey = platform::SimulatedBilling::builtInPublicKey();
    EXPECT_NE(shipped, storeKey) << "the shipped key is the app's, not the desktop store's";
    const auto der = platform::PurchaseSignature::base64Decode(shipped);
    ASSERT_TRUE(der);
    EXPECT_EQ(der->size(), 294u) << "a 2048-bit RSA public key";

    const char* source = std::getenv("PLIMORA_SOURCE_DIR");
    // The test run has to set this variable. Stopping here matters, because building a path from a
    // null pointer is undefined behaviour.
    ASSERT_NE(source, nullptr);
    const auto desktop = Settings::load(std::filesystem::path(source) / "scripts" / "desktop-settings.json");
    // The public key is derived from the private key that signs, so replacing the store's signing
    // key without updating desktop-settings.json fails here.
    EXPECT_EQ(platform::PurchaseSignature::publicKeyOf(platform::SimulatedBilling::builtInSigningKey()),
              desktop.ids.billingPublicKey)
        << "the play command's settings must let the simulated store's receipts verify";
}

TEST(Settings, WaitTimeoutsHaveDefaultsAndAreRead) {
    const auto defaults = Settings::defaults().timeouts;
    EXPECT_GT(defaults.crossPromotion.count(), 0);
    EXPECT_GT(defaults.signIn.count(), 0);
    EXPECT_GT(defaults.share.count(), 0);
    EXPECT_GT(defaults.billing.count(), 0);
    // The JSON names carry an Ms suffix that the fields lack. Four different values make sure that
    // two timeouts read into each other's place are noticed.
    const auto read = Settings::parse(
        R"({"timeouts": {"crossPromotionMs": 5, "signInMs": 6, "shareMs": 7, "billingMs": 8}})");
    EXPECT_EQ(read.timeouts.crossPromotion.count(), 5);
    EXPECT_EQ(read.timeouts.signIn.count(), 6);
    EXPECT_EQ(read.timeouts.share.count(), 7);
    EXPECT_EQ(read.timeouts.billing.count(), 8);
}
