/*
 * Holds the seed of the run, the shared generator and a counter for each salt in one global state.
 * A new seed mixes the global seed, the salt's counter and the salt's checksum, so the same global
 * seed and the same number of earlier calls for a salt give the same stream again.
 */
#include "foundation/random/RandomFactory.h"

#include "foundation/text/HashHelper.h"
#include "kit/Kit.h"
#include "kit/io/Digest.h"

#include <unordered_map>

namespace Zemra::Zarar::Helpers::RandomFactory {
namespace {

struct RandomState {
    int GlobalSeed = 0;
    Random Randomizer;
    std::unordered_map<std::string, int> SaltToCounter;
};

} // namespace

int GetGlobalSeed() {
    return Global<RandomState>().GlobalSeed;
}

void SetGlobalSeed(int seed) {
    Global<RandomState>().GlobalSeed = seed;
    GetRandomizer() = Random{seed};
}

Random& GetRandomizer() {
    return Global<RandomState>().Randomizer;
}

Random MakeQuintorRandom(std::string_view salt) {
    return Random{MakeNewSeed(salt)};
}

std::mt19937 MakeSystemRandom(std::string_view salt) {
    return std::mt19937{static_cast<std::uint32_t>(MakeNewSeed(salt))};
}

int MakeNewSeed(std::string_view salt) {
    return HashHelper::Combine(GetGlobalSeed(), GetAndIncrement(salt), static_cast<int>(Digest::Crc32(salt)));
}

int GetAndIncrement(std::string_view salt) {
    // An unknown salt is entered with 0, so its first call returns 0 and the next returns 1.
    return Global<RandomState>().SaltToCounter[std::string{salt}]++;
}

} // namespace Zemra::Zarar::Helpers::RandomFactory
