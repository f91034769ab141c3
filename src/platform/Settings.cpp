#include "platform/Settings.h"

#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "platform/BoundedFile.h"
#include "platform/JsonRead.h"
#include "platform/PurchaseSignature.h"

namespace platform {

namespace {

bool isHex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isAlnum(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Reads the members of one object, remembering which were read so that unknown ones can be refused.
class Fields {
  public:
    Fields(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) throw SettingsError(path_, "must be an object");
    }

    [[nodiscard]] std::string name(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    // The member, or null when it is absent or null (both keep the default).
    const Json* member(std::string_view key) {
        seen_.insert(std::string(key));
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void boolean(std::string_view key, bool& out) {
        if (const Json* value = member(key)) {
            if (!value->is_boolean()) throw SettingsError(name(key), "must be true or false");
            out = value->get<bool>();
        }
    }

    void integer(std::string_view key, int& out, long long min, long long max) {
        if (const Json* value = member(key)) out = static_cast<int>(readInteger(key, *value, min, max));
    }

    void millis(std::string_view key, milliseconds& out, long long min = 0, long long max = 86'400'000) {
        if (const Json* value = member(key)) out = milliseconds(readInteger(key, *value, min, max));
    }

    void real(std::string_view key, double& out, double min, double max) {
        if (const Json* value = member(key)) {
            if (!value->is_number()) throw SettingsError(name(key), "must be a number");
            const double number = value->get<double>();
            if (!(number >= min && number <= max)) {
                throw SettingsError(
                    name(key), "must lie between " + std::to_string(min) + " and " + std::to_string(max));
            }
            out = number;
        }
    }

    void text(std::string_view key, std::string& out,
              const std::function<bool(const std::string&)>& valid = {}, std::string_view what = {}) {
        if (const Json* value = member(key)) {
            if (!value->is_string()) throw SettingsError(name(key), "must be a text");
            const auto& candidate = value->get_ref<const std::string&>();
            if (valid && !valid(candidate)) throw SettingsError(name(key), "must be " + std::string(what));
            out = candidate;
        }
    }

    template <typename Enum>
    void choice(std::string_view key, Enum& out,
                std::initializer_list<std::pair<const char*, Enum>> options) {
        if (const Json* value = member(key)) {
            std::string list;
            for (const auto& [word, option] : options) {
                if (value->is_string() && value->get_ref<const std::string&>() == word) {
                    out = option;
                    return;
                }
                list += list.empty() ? "" : ", ";
                list += '"' + std::string(word) + '"';
            }
            throw SettingsError(name(key), "must be one of " + list);
        }
    }

    std::optional<Fields> object(std::string_view key) {
        if (const Json* value = member(key)) return Fields(*value, name(key));
        return std::nullopt;
    }

    // Refuses members that nothing read: a misspelt setting must not pass silently.
    void finish() const {
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.count(key)) throw SettingsError(name(key), "unknown setting");
        }
    }

  private:
    long long readInteger(std::string_view key, const Json& value, long long min, long long max) const {
        if (!value.is_number_integer() && !value.is_number_unsigned()) {
            throw SettingsError(name(key), "must be a whole number");
        }
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(max)) {
            throw SettingsError(name(key), "must be at most " + std::to_string(max));
        }
        const long long number = value.get<long long>();
        if (number < min || number > max) {
            throw SettingsError(name(key),
                                "must lie between " + std::to_string(min) + " and " + std::to_string(max));
        }
        return number;
    }

    const Json& object_;
    std::string path_;
    std::set<std::string> seen_;
};

void readReply(Fields& parent, std::string_view key, Reply& out, bool allowFail = true) {
    auto fields = parent.object(key);
    if (!fields) return;
    if (allowFail) {
        fields->choice("answer", out.answer,
                       {{"ok", Answer::Ok}, {"fail", Answer::Fail}, {"never", Answer::Never}});
    } else {
        fields->choice("answer", out.answer, {{"ok", Answer::Ok}, {"never", Answer::Never}});
    }
    fields->millis("delayMs", out.delay);
    fields->finish();
}

void readAdKind(Fields& ads, std::string_view key, AdKindBehaviour& out) {
    auto fields = ads.object(key);
    if (!fields) return;
    fields->boolean("availableAtStart", out.availableAtStart);
    readReply(*fields, "fetch", out.fetch);
    fields->choice("show", out.show,
                   {{"watched", AdShowOutcome::Watched},
                    {"closedEarly", AdShowOutcome::ClosedEarly},
                    {"fail", AdShowOutcome::Fail},
                    {"never", AdShowOutcome::Never}});
    fields->millis("showDurationMs", out.showDuration);
    fields->boolean("click", out.click);
    fields->boolean("refetchAfterShow", out.refetchAfterShow);
    fields->finish();
}

// Files the settings name are small; the caps only stop a wrong name from eating memory.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
constexpr std::size_t kMaxKeyFileBytes = 64 << 10;

// Window sides beyond this are a typo, not a screen; the smallest still shows the game.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

std::string readFile(const std::filesystem::path& path, std::size_t maxBytes, const std::string& field) {
    std::string error;
    auto bytes = BoundedFile::read(path, maxBytes, error);
    if (!bytes) throw SettingsError(field, error);
    return std::move(*bytes);
}

// A value kept whole (and later copied or dumped) must not nest deeper than the stack allows.
const Json& shallow(const Json& value, const std::string& field) {
    if (!JsonRead::withinDepth(value)) {
        throw SettingsError(field, "nests deeper than " + std::to_string(JsonRead::MAX_DEPTH) + " levels");
    }
    return value;
}

void readBilling(Fields& services, BillingBehaviour& out, const std::filesystem::path& baseDir) {
    auto fields = services.object("billing");
    if (!fields) return;
    fields->boolean("supported", out.supported);
    readReply(*fields, "start", out.start);
    readReply(*fields, "details", out.details);
    readReply(*fields, "inventory", out.inventory);
    readReply(*fields, "consume", out.consume);
    fields->choice("purchase", out.purchase,
                   {{"ok", PurchaseOutcome::Ok},
                    {"fail", PurchaseOutcome::Fail},
                    {"cancel", PurchaseOutcome::Cancel},
                    {"never", PurchaseOutcome::Never}});
    fields->millis("purchaseDelayMs", out.purchaseDelay);
    if (auto delays = fields->object("purchaseDelayByProductMs")) {
        for (const auto& [id, value] : fields->member("purchaseDelayByProductMs")->items()) {
            milliseconds delay{0};
            delays->millis(id, delay);
            out.purchaseDelayByProduct[id] = delay;
        }
        delays->finish();
    }
    if (const Json* products = fields->member("products")) {
        const std::string name = fields->name("products");
        if (!products->is_array()) throw SettingsError(name, "must be a list");
        out.products.clear();
        for (std::size_t i = 0; i < products->size(); ++i) {
            Fields product((*products)[i], name + "[" + std::to_string(i) + "]");
            BillingProduct item;
            const auto nonEmpty = [](const std::string& s) { return !s.empty(); };
            product.text("id", item.id, nonEmpty, "a product id");
            product.text("price", item.price, nonEmpty, "a formatted price");
            product.text(
                "currency", item.currency, [](const std::string& s) { return s.size() == 3 && isAlnum(s); },
                "a three-letter code");
            if (item.id.empty() || item.price.empty() || item.currency.empty()) {
                throw SettingsError(name + "[" + std::to_string(i) + "]",
                                    "needs \"id\", \"price\" and \"currency\"");
            }
            product.finish();
            out.products.push_back(item);
        }
    }
    fields->text("packageName", out.packageName);
    std::string keyFile;
    fields->text("signingKeyFile", keyFile);
    if (!keyFile.empty()) {
        std::filesystem::path keyPath(keyFile);
        if (keyPath.is_relative() && !baseDir.empty()) keyPath = baseDir / keyPath;
        const std::string field = fields->name("signingKeyFile");
        out.signingKeyPem = readFile(keyPath, kMaxKeyFileBytes, field);
        if (!PurchaseSignature::publicKeyOf(out.signingKeyPem))
            throw SettingsError(field, "is not a PEM private key");
    }
    fields->finish();
}

void readServices(Fields& root, ServiceBehaviours& out, const std::filesystem::path& baseDir) {
    auto services = root.object("services");
    if (!services) return;
    if (auto ads = services->object("ads")) {
        readAdKind(*ads, "interstitial", out.ads.interstitial);
        readAdKind(*ads, "video", out.ads.video);
        readAdKind(*ads, "rewarded", out.ads.rewarded);
        ads->finish();
    }
    readBilling(*services, out.billing, baseDir);
    if (auto fields = services->object("attribution")) {
        Answer answer = out.attribution.conversionData ? Answer::Ok : Answer::Never;
        fields->choice("answer", answer, {{"ok", Answer::Ok}, {"never", Answer::Never}});
        fields->millis("delayMs", out.attribution.delay);
        std::string data = out.attribution.conversionData.value_or("");
        if (const Json* value = fields->member("conversionData")) {
            if (value->is_string()) {
                data = value->get<std::string>();
            } else if (value->is_object()) {
                data = shallow(*value, fields->name("conversionData")).dump();
            } else {
                throw SettingsError(fields->name("conversionData"), "must be a text or an object");
            }
        }
        out.attribution.conversionData =
            answer == Answer::Ok ? std::optional<std::string>(data) : std::nullopt;
        fields->finish();
    }
    if (auto fields = services->object("notifications")) {
        fields->choice("permission", out.notifications.permission,
                       {{"granted", PushPermission::Granted},
                        {"refused", PushPermission::Refused},
                        {"never", PushPermission::Never}});
        fields->text("token", out.notifications.token);
        fields->millis("delayMs", out.notifications.delay);
        if (const Json* launch = fields->member("launchedFrom"))
            out.notifications.launchedFrom = shallow(*launch, fields->name("launchedFrom"));
        fields->finish();
    }
    if (auto fields = services->object("gameServices")) {
        auto& game = out.gameServices;
        fields->boolean("supported", game.supported);
        fields->boolean("signedInAtStart", game.signedInAtStart);
        readReply(*fields, "signIn", game.signIn);
        readReply(*fields, "unlock", game.unlock);
        readReply(*fields, "reveal", game.reveal);
        fields->text(
            "playerId", game.playerId, [](const std::string& s) { return !s.empty(); }, "a player id");
        fields->text("playerName", game.playerName);
        fields->finish();
    }
    if (auto fields = services->object("share")) {
        fields->boolean("supported", out.share.supported);
        fields->boolean("available", out.share.available);
        fields->choice("outcome", out.share.outcome,
                       {{"shared", ShareOutcome::Shared},
                        {"cancelled", ShareOutcome::Cancelled},
                        {"failed", ShareOutcome::Failed},
                        {"never", ShareOutcome::Never}});
        fields->millis("delayMs", out.share.delay);
        fields->finish();
    }
    if (auto fields = services->object("nativeExtension")) {
        auto& ext = out.nativeExtension;
        fields->boolean("present", ext.present);
        bool answers = ext.advertisingId.has_value();
        fields->boolean("answersAdvertisingId", answers);
        std::string id = ext.advertisingId.value_or("");
        fields->text("advertisingId", id);
        ext.advertisingId = answers ? std::optional<std::string>(id) : std::nullopt;
        fields->millis("delayMs", ext.delay);
        readReply(*fields, "adReady", ext.adReady);
        fields->choice("display", ext.display,
                       {{"closed", CrossPromoDisplay::Closed},
                        {"error", CrossPromoDisplay::Error},
                        {"never", CrossPromoDisplay::Never}});
        fields->millis("adDurationMs", ext.adDuration);
        fields->finish();
    }
    if (auto fields = services->object("tracker")) {
        fields->boolean("supported", out.tracker.supported);
        fields->finish();
    }
    if (auto fields = services->object("urlOpener")) {
        fields->boolean("opens", out.urlOpener.opens);
        fields->finish();
    }
    services->finish();
}

}  // namespace

std::vector<BillingProduct> Settings::defaultProducts() {
    return {{"stars_pack_1", "€0.99", "EUR"},
            {"stars_pack_2", "€4.99", "EUR"},
            {"stars_pack_3", "€9.99", "EUR"},
            {"stars_pack_4", "€19.99", "EUR"}};
}

Settings Settings::defaults() {
    Settings settings;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg == '/') {
        settings.dataDir = std::filesystem::path(xdg) / "plimora";
    } else if (home && *home == '/') {
        settings.dataDir = std::filesystem::path(home) / ".local" / "share" / "plimora";
    } else {
        settings.dataDir = std::filesystem::current_path() / "plimora-data";
    }
    settings.services.billing.products = defaultProducts();
    return settings;
}

Settings Settings::fromJson(const Json& document, const std::filesystem::path& baseDir) {
    Settings settings = defaults();
    Fields root(document, "");
    if (const Json* dir = root.member("dataDir")) {
        if (!dir->is_string() || dir->get_ref<const std::string&>().empty()) {
            throw SettingsError("dataDir", "must be a non-empty path");
        }
        // The file system stops a path at its first NUL: "a\u0000b" would save into "a".
        if (dir->get_ref<const std::string&>().find('\0') != std::string::npos) {
            throw SettingsError("dataDir", "must not hold a NUL character");
        }
        std::filesystem::path path(dir->get<std::string>());
        if (path.is_relative() && !baseDir.empty()) path = baseDir / path;
        settings.dataDir = path.lexically_normal();
    }
    if (auto window = root.object("window")) {
        window->integer("width", settings.window.width, kMinWindowSide, kMaxWindowSide);
        window->integer("height", settings.window.height, kMinWindowSide, kMaxWindowSide);
        window->finish();
    }
    if (auto headless = root.object("headless")) {
        headless->boolean("enabled", settings.headless.enabled);
        headless->integer("frames", settings.headless.frames, 0, 100'000'000);
        headless->real("seconds", settings.headless.seconds, 0, 1e7);
        headless->text("screenshot", settings.headless.screenshot);
        headless->finish();
    }
    if (auto live = root.object("liveOps")) {
        live->text(
            "serverUrl", settings.liveOps.serverUrl,
            [](const std::string& s) {
                return s.empty() || ((s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0) &&
                                     s.size() > 8 && s.back() == '/');
            },
            "an http:// or https:// address ending in \"/\" (or empty for none)");
        live->millis("configTimeoutMs", settings.liveOps.configTimeout, 1, 600'000);
        live->finish();
    }
    if (auto http = root.object("http")) {
        http->millis("timeoutMs", settings.httpTimeout, 1, 600'000);
        http->finish();
    }
    if (auto ids = root.object("ids")) {
        auto& out = settings.ids;
        ids->text(
            "adPublisherId", out.adPublisherId,
            [](const std::string& s) { return s.size() == 32 && isHex(s); },
            "32 lowercase hexadecimal digits");
        ids->text(
            "attributionDevKey", out.attributionDevKey,
            [](const std::string& s) { return s.size() == 22 && isAlnum(s); }, "22 letters and digits");
        ids->text("attributionAppId", out.attributionAppId);
        ids->text(
            "billingPublicKey", out.billingPublicKey,
            [](const std::string& s) {
                const auto der = PurchaseSignature::base64Decode(s);
                return der && !der->empty();
            },
            "the store's base64 public key");
        ids->text("appStoreReviewBase", out.appStoreReviewBase);
        ids->text(
            "feedbackMail", out.feedbackMail,
            [](const std::string& s) {
                return s.find('@') != std::string::npos && s.find_first_of("?&/ ") == std::string::npos;
            },
            "a mail address");
        ids->text("analyticsPropertyId", out.analyticsPropertyId);
        ids->finish();
    }
    if (auto timeouts = root.object("timeouts")) {
        timeouts->millis("crossPromotionMs", settings.timeouts.crossPromotion, 1);
        timeouts->millis("signInMs", settings.timeouts.signIn, 1);
        timeouts->millis("billingMs", settings.timeouts.billing, 1);
        timeouts->millis("shareMs", settings.timeouts.share, 1);
        timeouts->finish();
    }
    if (root.member("timeZoneOffsetMinutes")) {
        int minutes = 0;
        root.integer("timeZoneOffsetMinutes", minutes, -14LL * 60, 14LL * 60);
        settings.timeZoneOffsetMinutes = minutes;
    }
    root.text("platformMaker", settings.platformMaker);
    readServices(root, settings.services, baseDir);
    if (const Json* game = root.member("game")) settings.game = *game;
    root.finish();
    return settings;
}

Settings Settings::parse(std::string_view text, const std::filesystem::path& baseDir) {
    if (!JsonRead::textWithinDepth(text)) {
        throw SettingsError("",
                            "the file nests deeper than " + std::to_string(JsonRead::MAX_DEPTH) + " levels");
    }
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) throw SettingsError("", "the file is not valid JSON");
    return fromJson(document, baseDir);
}

Settings Settings::load(const std::filesystem::path& path) {
    const std::string text = readFile(path, kMaxSettingsFileBytes, "");
    try {
        return parse(text, path.parent_path().empty() ? std::filesystem::current_path() : path.parent_path());
    } catch (const SettingsError& error) {
        throw SettingsError(error.field(), error.message() + " (in " + path.string() + ")");
    }
}

}  // namespace platform
