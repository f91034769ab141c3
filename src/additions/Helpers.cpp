#include "additions/Helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <span>
#include <utility>

#include "engine/DrawingSurface.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/RenderError.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace plimora {

namespace {

constexpr double kInt32Max = static_cast<double>(std::numeric_limits<std::int32_t>::max());
constexpr double kInt32Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());

// Scaled values are held in 32 bits; more than 9 decimals could never fit.
int clampDigits(int digits) { return digits < 0 ? 0 : (digits > 9 ? 9 : digits); }

std::int32_t saturate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= kInt32Max) return std::numeric_limits<std::int32_t>::max();
    if (v <= kInt32Min) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

const std::array<std::pair<double, const char*>, 10> kSuffixes{{
    {1e30, "YZ"},
    {1e27, "YY"},
    {1e24, "Y"},
    {1e21, "Z"},
    {1e18, "E"},
    {1e15, "P"},
    {1e12, "T"},
    {1e9, "B"},
    {1e6, "M"},
    {1e3, "k"},
}};

}  // namespace

std::int32_t Helpers::roundToInt32(double v) { return saturate(std::floor(v + 0.5)); }

std::int32_t Helpers::truncToInt32(double v) { return saturate(std::trunc(v)); }

const char* Helpers::nonFiniteText(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

std::string Helpers::formatNumber(double n, int digits) {
    if (const char* text = nonFiniteText(n)) return text;
    const double a = std::fabs(n);
    for (const auto& [magnitude, suffix] : kSuffixes) {
        if (magnitude <= a) return floatToStringPrecision(n / magnitude, digits) + suffix;
    }
    // Below 1000 a whole value is written as it stands (and -0 as 0).
    if (n == std::trunc(n)) return std::to_string(static_cast<std::int32_t>(n));
    return floatToStringPrecision(n, digits);
}

std::string Helpers::floatToStringPrecision(double n, int digits) {
    if (const char* text = nonFiniteText(n)) return text;
    digits = clampDigits(digits);
    if (digits == 0) return std::to_string(roundToInt32(n));
    const std::int64_t v = roundToInt32(n * std::pow(10.0, digits));
    // The sign stays in front of the whole text: -0.05 reads "-0.05", never "0.-5".
    const bool negative = v < 0;
    std::string s = std::to_string(negative ? -v : v);
    const auto width = static_cast<std::size_t>(digits);
    if (s.size() <= width) {
        s = "0." + std::string(width - s.size(), '0') + s;
    } else {
        s.insert(s.size() - width, ".");
    }
    return negative ? "-" + s : s;
}

std::string Helpers::floatToRoundedCommasString(double n) {
    if (const char* text = nonFiniteText(n)) return text;
    const std::int32_t v = roundToInt32(n);
    if (v < 0) return "-" + stringRoundedNumberToCommaString(std::to_string(-static_cast<std::int64_t>(v)));
    return stringRoundedNumberToCommaString(std::to_string(v));
}

std::string Helpers::stringRoundedNumberToCommaString(std::string_view s) {
    // A leading minus is kept out of the grouping: "-1234" gives "-1,234", not "-,1234".
    std::string_view sign;
    if (!s.empty() && s.front() == '-') {
        sign = s.substr(0, 1);
        s.remove_prefix(1);
    }
    std::string result;
    result.reserve(s.size() + s.size() / 3 + 1);
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (k > 0 && k % 3 == 0) result.insert(result.begin(), ',');
        result.insert(result.begin(), s[s.size() - 1 - k]);
    }
    return std::string(sign) + result;
}

std::string Helpers::getClockString(double seconds) {
    // Non-finite or negative durations show as zero; fmod keeps huge values away from integer casts.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto part = [](double v, double mod) {
        return addZeros(static_cast<std::int32_t>(std::fmod(std::floor(v), mod)), 2);
    };
    return part(seconds / 3600, 24) + ":" + part(seconds / 60, 60) + ":" + part(seconds, 60);
}

std::string Helpers::getHoursClockString(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const double whole = std::floor(seconds);
    // More hours than 32 bits hold would be a broken clock, not a wait.
    const double hours =
        std::min(std::floor(whole / 3600), static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    const auto part = [](double v, double mod) {
        return addZeros(static_cast<std::int32_t>(std::fmod(std::floor(v), mod)), 2);
    };
    return addZeros(static_cast<std::int32_t>(hours), 2) + ":" + part(whole / 60, 60) + ":" + part(whole, 60);
}

std::string Helpers::addZeros(std::int32_t n, int width) {
    // Zeros go after a minus sign: -5 with width 3 reads "-05".
    std::string digitsText = std::to_string(n < 0 ? -static_cast<std::int64_t>(n) : n);
    const int signWidth = n < 0 ? 1 : 0;
    while (static_cast<int>(digitsText.size()) + signWidth < width)
        digitsText.insert(digitsText.begin(), '0');
    return n < 0 ? "-" + digitsText : digitsText;
}

}  // namespace plimora

// ---- tinted copies

namespace plimora {

namespace {

engine::Renderer& rendererOf(const engine::Texture& texture) {
    engine::Renderer* renderer = texture.renderer() ? texture.renderer() : engine::Renderer::current();
    if (!renderer) throw engine::RenderError("Cannot tint a texture without a renderer");
    return *renderer;
}

// One step of a tint: the source drawn again, or its box filled with the colour, in a blend mode.
struct TintStep {
    engine::BlendMode mode;
    bool fill;
};

// The colour multiplied in, then cut back to the source's shape.
constexpr TintStep kTint[] = {{engine::BlendMode::Normal, false},
                              {engine::BlendMode::Multiply, true},
                              {engine::BlendMode::Mask, false}};
// The source covered with the colour, cut to its shape, then the source added back over it.
constexpr TintStep kReverseTint[] = {{engine::BlendMode::Normal, false},
                                     {engine::BlendMode::Normal, true},
                                     {engine::BlendMode::Mask, false},
                                     {engine::BlendMode::Add, false}};

// Draws the steps on a fresh render texture of the source's size, then registers the copy so it comes back
// after a loss of the GPU context (the caller only ever holds this texture).
std::shared_ptr<engine::Texture> tinted(const engine::Texture& source, std::uint32_t color,
                                        std::span<const TintStep> steps) {
    engine::Renderer& renderer = rendererOf(source);
    auto target = renderer.createRenderTexture(std::max(1, source.width()), std::max(1, source.height()));
    if (!target) throw engine::RenderError("Cannot create a render texture for a tint");
    const engine::Color fill = engine::Color::fromRgb(color);
    const auto w = static_cast<float>(source.width()), h = static_cast<float>(source.height());
    engine::DrawingSurface& surface = target->surface();
    surface.save();
    for (const TintStep& step : steps) {
        surface.setBlendMode(step.mode);
        if (step.fill) {
            surface.fillRect(fill, 0, 0, w, h);
        } else {
            surface.drawTexture(source, 0, 0);
        }
    }
    surface.restore();
    renderer.flush();
    renderer.saveTexture(*target);
    return target;
}

}  // namespace

std::shared_ptr<engine::Texture> Helpers::getTintedTexture(const engine::Texture& texture,
                                                           std::uint32_t color) {
    return tinted(texture, color, kTint);
}

std::shared_ptr<engine::Texture> Helpers::getReverseTintedTexture(const engine::Texture& texture,
                                                                  std::uint32_t color) {
    return tinted(texture, color, kReverseTint);
}

}  // namespace plimora

// ---- randomness and dates

namespace plimora {

double Helpers::random01() { return engine::Engine::current().random().nextDouble(); }

std::int32_t Helpers::getRandRange(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    // The span is taken in 64 bits (max - min overflows int for wide ranges) and the rounding of r * span
    // can never reach max.
    const auto span = static_cast<std::int64_t>(max) - min;
    auto offset = static_cast<std::int64_t>(std::floor(random01() * static_cast<double>(span)));
    offset = std::clamp<std::int64_t>(offset, 0, span - 1);
    return static_cast<std::int32_t>(min + offset);
}

double Helpers::getRandRangeFloat(double min, double max) { return random01() * (max - min) + min; }

bool Helpers::chanceTest(std::int32_t percent) { return std::floor(random01() * 100) < percent; }

std::string Helpers::getCurrentDateString() {
    const double seconds = engine::Engine::current().wallClock().seconds();
    const auto t = static_cast<std::time_t>(std::isfinite(seconds) ? std::floor(seconds) : 0);
    std::tm local{};
    localtime_r(&t, &local);
    return addZeros(local.tm_year + 1900, 4) + addZeros(local.tm_mon + 1, 2) + addZeros(local.tm_mday, 2);
}

}  // namespace plimora
