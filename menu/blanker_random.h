// The blanker's pseudo-random numbers: a 15-bit generator of the classic C
// library shape, seeded once per blanker run.
#pragma once

#include <cstdint>

void Seed_Blanker_Random(std::uint32_t seed);
int Blanker_Rand();              // 0 to 32767
int Blanker_Random(int n);       // 0 to n - 1, as rand * n / 32768
