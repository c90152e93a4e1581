/*
 * Draws the program's random numbers from one shared Mersenne Twister and, separately, from a
 * small linear congruential generator. Each integer or float helper takes exactly one draw from
 * the shared generator per call, whatever its arguments, so the sequence position depends on the
 * number of calls alone. Seeding leaves index_ at 624, which makes the next draw refill the whole
 * state before reading it.
 */
#include "engine/base/Random.h"

namespace kovolib {

void Mt19937::Seed(uint32_t seed) {
    state_[0] = seed;
    for (uint32_t i = 1; i < 624; ++i) state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    index_ = 624;
}

uint32_t Mt19937::Next() {
    if (index_ >= 624) {
        if (index_ == kUnseeded) Seed(8104);
        // The refill works in place: from k = 227 on, k + 397 wraps round to words already renewed
        // in this pass.
        for (uint32_t k = 0; k < 624; ++k) {
            const uint32_t y = (state_[k] & 0x80000000u) | (state_[(k + 1) % 624] & 0x7FFFFFFFu);
            state_[k] = state_[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        index_ = 0;
    }
    uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

Mt19937& GlobalRandom() {
    static Mt19937 generator;
    return generator;
}

uint32_t RandomInt(uint32_t n) {
    const uint32_t u = GlobalRandom().Next();
    return n == 0 ? 0 : u % n;
}

int32_t RandomIntRange(int32_t a, int32_t b) {
    if (b <= a) {
        GlobalRandom().Next();  // keep the sequence moving as a real draw would
        return a;
    }
    // Unsigned arithmetic holds spans too wide for int32_t: -2000000000 to 2000000000 gives
    // 4000000000, and the sum wraps back into range.
    const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
    return static_cast<int32_t>(static_cast<uint32_t>(a) + RandomInt(span));
}

float DrawToUnitFloat(uint32_t u) {
    // u x 2^-32 is exact in double; the one rounding to float maps the 128 largest draws to 1.0.
    return static_cast<float>(static_cast<double>(u) * (1.0 / 4294967296.0));
}

float RandomFloat() { return DrawToUnitFloat(GlobalRandom().Next()); }

float RandomFloatScaled(float s) {
    const float r = RandomFloat();
    return r * s;
}

float RandomFloatRange(float a, float b) {
    const float span = b - a;
    const float scaled = RandomFloatScaled(span);
    return a + scaled;
}

namespace {
uint32_t g_crandState = 1;
}

void CSrand(uint32_t seed) { g_crandState = seed; }

int CRand() {
    g_crandState = g_crandState * 1103515245u + 12345u;
    // Returns bits 16 to 30, as the low bits repeat quickly; state 1 becomes 1103527590 and yields
    // 16838.
    return static_cast<int>((g_crandState / 65536u) % 32768u);
}

void SeedAllRandom(uint32_t seed) {
    CSrand(seed);
    GlobalRandom().Seed(seed);
}

}  // namespace kovolib
