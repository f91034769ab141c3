// Easing curves: pure functions from normalised time t in [0, 1] to progress (0 at t = 0, 1 at t = 1).
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

// A null EaseFunction means linear everywhere it is accepted.
using EaseFunction = float (*)(float);

// The polynomial curves do not clamp t, so callers must keep it in 0 to 1: quadOut(2), for one, is
// back at 0.
struct Easing {
    static float linear(float t) { return t; }

    static float quadIn(float t) { return t * t; }
    static float quadOut(float t) { return t * (2 - t); }
    // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    static float quadInOut(float t) { return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1; }

    static float cubeIn(float t) { return t * t * t; }
    static float cubeOut(float t) {
        const float u = t - 1;
        return 1 + u * u * u;
    }
    // The second half mirrors the first: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
    static float cubeInOut(float t) {
        if (t < 0.5f) return 4 * t * t * t;
        const float u = t - 1;
        return 1 + 4 * u * u * u;
    }

    static float sineIn(float t) { return 1 - std::cos(pi() / 2 * t); }
    static float sineOut(float t) { return std::sin(pi() / 2 * t); }
    static float sineInOut(float t) { return 0.5f - 0.5f * std::cos(pi() * t); }

    // Overshoots below 0 (in) or above 1 (out) before settling.
    static float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
    static float backOut(float t) {
        const float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    static float backInOut(float t) {
        // A larger overshoot than kBack, since each half of the curve is scaled by 0.5. At t =
        // 0.25 the result is about -0.1.
        constexpr float s = kBack * 1.525f;
        const float u = 2 * t;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        const float v = u - 2;
        return 0.5f * (v * v * ((s + 1) * v + s) + 2);
    }

    // The power alone would give about 0.001 at t = 0, so the start is pinned to exactly 0;
    // expoOut() pins its end likewise.
    static float expoIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
    static float expoOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

    // A sine wave whose swing grows by powers of two. The quarter-period shift puts a peak at t =
    // 1, where the curve reaches 1.
    static float elasticIn(float t) {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        const float u = t - 1;
        return -(std::pow(2.0f, 10 * u) * std::sin((u - kElasticPeriod / 4) * 2 * pi() / kElasticPeriod));
    }
    static float elasticOut(float t) {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return std::pow(2.0f, -10 * t) * std::sin((t - kElasticPeriod / 4) * 2 * pi() / kElasticPeriod) + 1;
    }
    static float elasticInOut(float t) {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        constexpr float p = kElasticPeriod * 1.5f;
        const float u = 2 * t - 1;
        // At t = 0.5 the wave is -1, so both branches below give 0.5 and the halves join without a
        // jump.
        const float wave = std::sin((u - p / 4) * 2 * pi() / p);
        if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
        return 0.5f * std::pow(2.0f, -10 * u) * wave + 1;
    }

    // Four arcs of one parabola, each lifted so that it meets its neighbour at 1. At t = 1 / 2.75
    // the first gives k * t * t = 1, and the second gives 0.25 + 0.75 = 1.
    static float bounceOut(float t) {
        constexpr float k = 7.5625f;
        if (t < 1 / 2.75f) return k * t * t;
        if (t < 2 / 2.75f) {
            const float u = t - 1.5f / 2.75f;
            return k * u * u + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            const float u = t - 2.25f / 2.75f;
            return k * u * u + 0.9375f;
        }
        const float u = t - 2.625f / 2.75f;
        return k * u * u + 0.984375f;
    }
    static float bounceIn(float t) { return 1 - bounceOut(1 - t); }
    static float bounceInOut(float t) {
        // Each half runs bounceOut() at double speed and half height: t = 0.25 gives (1 -
        // 0.765625) / 2, about 0.117.
        return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    }

    // Applies `ease`, treating null as linear.
    static float apply(EaseFunction ease, float t) { return ease ? ease(t) : t; }

  private:
    static constexpr float pi() { return std::numbers::pi_v<float>; }
    static constexpr float kBack = 1.70158f;
    static constexpr float kElasticPeriod = 0.4f;
};

}  // namespace engine
