// Number, clock and date texts, random ranges and chance tests, and colour-tinted texture copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace plimora {

class Helpers {
  public:
    Helpers() = delete;

    // The value over the first magnitude suffix it reaches ("1.50k", "12.35M"); below 1000 a whole value
    // as it stands and any other with `digits` decimals. NaN and infinities give "NaN", "Infinity",
    // "-Infinity".
    static std::string formatNumber(double n, int digits = 2);
    // Exactly `digits` decimals, halves rounded upwards; the scaled value saturates at 32 bits.
    static std::string floatToStringPrecision(double n, int digits);
    static std::string floatToRoundedCommasString(double n);
    // Groups a digit text by threes from the right: "1234567" gives "1,234,567".
    static std::string stringRoundedNumberToCommaString(std::string_view s);

    // Uniform in [min, max); min itself when max <= min.
    static std::int32_t getRandRange(std::int32_t min, std::int32_t max);
    static double getRandRangeFloat(double min, double max);
    // Passes `percent` times in a hundred; 0 never, 100 and above always.
    static bool chanceTest(std::int32_t percent);

    // "HH:MM:SS" of a duration, whole days dropped; negative or non-finite durations read "00:00:00".
    static std::string getClockString(double seconds);
    // "HH:MM:SS" of a countdown that may run past a day: the hours count whole (25 hours read
    // "25:00:00", not "01:00:00"). Negative or non-finite durations read "00:00:00".
    static std::string getHoursClockString(double seconds);
    // The local date of the engine's wall clock as eight digits, year first.
    static std::string getCurrentDateString();
    static std::string addZeros(std::int32_t n, int width);

    // A render texture holding the picture multiplied by `color` (alpha S.a * S.a), registered for restore.
    static std::shared_ptr<engine::Texture> getTintedTexture(const engine::Texture& texture,
                                                             std::uint32_t color = 0xFF0000);
    // The picture brightened by a silhouette of itself in `color` (alpha 2 * S.a, clamped), registered too.
    static std::shared_ptr<engine::Texture> getReverseTintedTexture(const engine::Texture& texture,
                                                                    std::uint32_t color = 0xFF0000);

    // Halves upwards / towards zero, saturated to the 32-bit range (NaN gives 0), never an undefined cast.
    static std::int32_t roundToInt32(double v);
    static std::int32_t truncToInt32(double v);

  private:
    static const char* nonFiniteText(double n);
    static double random01();
};

}  // namespace plimora
