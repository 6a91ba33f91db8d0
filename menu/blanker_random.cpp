/*
 * Steps one shared 32-bit seed, which wraps on overflow, and scales bits 16 to 30 into a range:
 * seed 1 first gives 16838, so Blanker_Random(100) returns 51.
 */
#include "menu/blanker_random.h"

namespace {

struct Blanker_Random_State {
    std::uint32_t Seed = 1;
};

Blanker_Random_State g_blanker_random;

}  // namespace

void Seed_Blanker_Random(std::uint32_t seed) { g_blanker_random = {seed}; }

int Blanker_Rand() {
    g_blanker_random.Seed = g_blanker_random.Seed * 1103515245u + 12345u;
    return static_cast<int>((g_blanker_random.Seed >> 16) & 0x7FFF);
}

int Blanker_Random(int n) {
    return static_cast<int>(static_cast<std::int32_t>(Blanker_Rand()) * n / 32768);
}
