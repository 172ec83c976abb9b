#pragma once

#include <utility>

namespace Kit {

namespace Detail {
void AddReset(void (*reset)());
}

/// The one T of the process, made at first use and dropped by ResetGlobals. All mutable process-wide state
/// lives here, so that each test starts clean. The first use must be on the main thread.
template <class T>
T& Global() {
    static T* instance = nullptr;
    if (!instance) {
        instance = new T();
        Detail::AddReset([] { delete std::exchange(instance, nullptr); });
    }
    return *instance;
}

/// Drops every Global, the youngest first, and frees the objects that only they kept alive.
void ResetGlobals();

} // namespace Kit
