#include "kit/Global.h"

#include <mutex>
#include <vector>

#include "kit/object/Object.h"

namespace Kit {
namespace {

std::mutex resetsMutex;

std::vector<void (*)()>& Resets() {
    static auto* resets = new std::vector<void (*)()>();
    return *resets;
}

bool ResetYoungest() {
    std::unique_lock lock(resetsMutex);
    if (Resets().empty()) {
        return false;
    }
    auto reset = Resets().back();
    Resets().pop_back();
    lock.unlock();
    reset();
    return true;
}

} // namespace

void Detail::AddReset(void (*reset)()) {
    std::lock_guard lock(resetsMutex);
    Resets().push_back(reset);
}

void ResetGlobals() {
    // A destructor may bring a global back to life, so go on until both are exhausted.
    do {
        FreeUnreferencedObjects();
    } while (ResetYoungest());
}

} // namespace Kit
