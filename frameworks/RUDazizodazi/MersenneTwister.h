// The MT19937 Mersenne Twister: one process-wide generator behind the C-style
// calls, and a class for callers that want a generator of their own.
#pragma once

#include <array>
#include <cstdint>

class MersenneTwister {
public:
    static constexpr uint32_t DefaultSeed = 5489;

    explicit MersenneTwister(uint32_t s = DefaultSeed) { seed(s); }

    void seed(uint32_t s);
    // Next 32-bit draw.
    uint32_t int32();
    // Next non-negative 31-bit draw.
    int32_t int31() { return static_cast<int32_t>(int32() >> 1); }
    // Next real in [0, 1).
    double real2() { return int32() * (1.0 / 4294967296.0); }

private:
    void refill();

    static constexpr int N = 624;
    std::array<uint32_t, N> _state{};
    int _index = N;
};

// The process-wide generator; it starts from the default seed unless seeded.
void init_genrand(uint32_t seed);
uint32_t genrand_int32();
int32_t genrand_int31();
double genrand_real2();
