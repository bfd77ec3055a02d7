// RandomRange and SeedRandom: the game's own uniform random floats, a 32-bit linear congruential
// generator shared by the particle systems and the minigames, seeded from the global Mersenne twister.
#pragma once

namespace Mivo {

// A value from min to max, both ends included (max < min gives one from max to min).
float RandomRange(float min, float max);
// 0 takes a seed from the global generator.
void SeedRandom(unsigned seed);
// SeedRandom (0) the first time it is called in the process; the particle systems call it as they are made.
void SeedRandomOnce();

// The state as at start (0, not yet seeded once), for tests that check the sequence from the beginning.
void ResetRandomRange();

} // namespace Mivo
