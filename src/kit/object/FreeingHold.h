#pragma once

#include <cstdint>

namespace Kit {

namespace Detail {

/// The holds in place; main thread only, like the objects.
inline std::uint32_t freeingHolds = 0;

} // namespace Detail

/// Keeps every object alive while it is in place: `FreeUnreferencedObjects` frees nothing meanwhile, and what lost its
/// last owner waits for the first call after the last hold has gone. For a call that keeps plain pointers to objects
/// while it calls out to code that may let go of them and then free what nobody holds, as the publication of a
/// property change does with the object that changed and the links that the change runs through.
class FreeingHold {
public:
    FreeingHold() { ++Detail::freeingHolds; }
    FreeingHold(const FreeingHold&) = delete;
    FreeingHold& operator=(const FreeingHold&) = delete;
    ~FreeingHold() { --Detail::freeingHolds; }
};

/// Whether a hold is in place.
inline bool IsFreeingHeld() {
    return Detail::freeingHolds != 0;
}

} // namespace Kit
