#pragma once

#include "foundation/random/Random.h"

#include <random>
#include <string_view>

/// The global seed of a run and the generators that derive from it. Main thread only.
namespace Zemra::Zarar::Helpers::RandomFactory {

int GetGlobalSeed();

/// Also restarts the shared generator from that seed. The salts' counters run on.
void SetGlobalSeed(int seed);

/// The engine's shared generator, from which formulas draw.
Random& GetRandomizer();

/// A generator with a stream of its own; each call for a salt gives another.
Random MakeQuintorRandom(std::string_view salt);
std::mt19937 MakeSystemRandom(std::string_view salt);
int MakeNewSeed(std::string_view salt);

/// How many seeds were made for the salt before this call.
int GetAndIncrement(std::string_view salt);

} // namespace Zemra::Zarar::Helpers::RandomFactory
