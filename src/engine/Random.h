// The one seeded random generator of a run; a test passes a seed to replay a game exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed) : seed_(seed), generator_(seed) {}

    [[nodiscard]] std::uint64_t seed() const { return seed_; }
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        generator_.seed(seed);
    }
    // [0, 1)
    double nextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); }
    float nextFloat() { return static_cast<float>(nextDouble()) * 0.99999994f; }
    // [low, high], both included; low when high < low.
    int nextInt(int low, int high) {
        if (high <= low) return low;
        return std::uniform_int_distribution<int>(low, high)(generator_);
    }
    bool nextBool() { return nextDouble() < 0.5; }
    std::mt19937_64& generator() { return generator_; }

  private:
    std::uint64_t seed_;
    std::mt19937_64 generator_;
};

}  // namespace engine
