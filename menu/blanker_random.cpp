#include "menu/blanker_random.h"

namespace {
std::uint32_t Blanker_Seed = 1;
}

void Seed_Blanker_Random(std::uint32_t seed) { Blanker_Seed = seed; }

int Blanker_Rand() {
    Blanker_Seed = Blanker_Seed * 1103515245u + 12345u;
    return static_cast<int>((Blanker_Seed >> 16) & 0x7FFF);
}

int Blanker_Random(int n) {
    return static_cast<int>(static_cast<std::int32_t>(Blanker_Rand()) * n / 32768);
}
