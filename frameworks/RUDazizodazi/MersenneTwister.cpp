/*
 * Produces pseudo-random numbers from a state of 624 words that is renewed in one block and then
 * handed out word by word. The free functions draw from one generator and hold the same mutex for
 * the whole call, so threads share a single sequence but never touch the state at once.
 */
#include "frameworks/RUDazizodazi/MersenneTwister.h"

#include <mutex>

namespace {

constexpr int M = 397;
constexpr uint32_t MatrixA = 0x9908b0dfU;
constexpr uint32_t UpperMask = 0x80000000U;
constexpr uint32_t LowerMask = 0x7fffffffU;

std::mutex sharedMutex;

MersenneTwister& shared()
{
    static MersenneTwister generator;
    return generator;
}

}  // namespace

void MersenneTwister::seed(uint32_t s)
{
    _state[0] = s;
    for (int i = 1; i < N; ++i)
        _state[i] = 1812433253U * (_state[i - 1] ^ (_state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // Marks the seeded words as used up, so the next draw refills before it reads any.
    _index = N;
}

void MersenneTwister::refill()
{
    for (int k = 0; k < N; ++k) {
        const uint32_t y = (_state[k] & UpperMask) | (_state[(k + 1) % N] & LowerMask);
        // Works in place and upward: from k = 227 on, (k + M) % N wraps round to words already
        // renewed in this pass.
        _state[k] = _state[(k + M) % N] ^ (y >> 1) ^ ((y & 1U) ? MatrixA : 0U);
    }
    _index = 0;
}

uint32_t MersenneTwister::int32()
{
    if (_index >= N)
        refill();
    uint32_t y = _state[_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

void init_genrand(uint32_t seed)
{
    const std::lock_guard lock(sharedMutex);
    shared().seed(seed);
}

uint32_t genrand_int32()
{
    const std::lock_guard lock(sharedMutex);
    return shared().int32();
}

int32_t genrand_int31()
{
    const std::lock_guard lock(sharedMutex);
    return shared().int31();
}

double genrand_real2()
{
    const std::lock_guard lock(sharedMutex);
    return shared().real2();
}
