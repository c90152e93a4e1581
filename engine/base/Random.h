#pragma once
#include <cstdint>

namespace kovolib {

// The 32-bit Mersenne Twister with the reference initialisation and tempering. A generator that was never
// seeded seeds itself with 8104 on its first draw.
class Mt19937 {
public:
    static constexpr uint32_t kUnseeded = 625;

    void Seed(uint32_t seed);
    uint32_t Next();

private:
    uint32_t state_[624] = {};
    uint32_t index_ = kUnseeded;
};

// The process-wide generator that the game draws from.
Mt19937& GlobalRandom();

// 0 to n - 1. RandomInt(0) gives 0 instead of dividing by zero (script values reach it unchecked).
uint32_t RandomInt(uint32_t n);
// a to b - 1; a when b is not above a.
int32_t RandomIntRange(int32_t a, int32_t b);
// 0.0 to 1.0, both included.
float RandomFloat();
float RandomFloatScaled(float s);
float RandomFloatRange(float a, float b);

// The conversion RandomFloat applies to one draw: u x 2^-32 rounded to the nearest float.
float DrawToUnitFloat(uint32_t u);

// Stand-in for the C library generator (srand / rand): the classic 15-bit linear congruential form,
// seedable so tests and replays are repeatable.
constexpr int kCRandMax = 32767;
void CSrand(uint32_t seed);
int CRand();

// Seeds both generators with one value, as the start-up does with the clock.
void SeedAllRandom(uint32_t seed);

}  // namespace kovolib
