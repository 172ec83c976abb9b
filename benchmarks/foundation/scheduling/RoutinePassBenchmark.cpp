#include "foundation/scheduling/CoroutineManager.h"
#include "support/Ratio.h"

namespace Zemra::Zarar::Core {
namespace {

Routine WaitOnce(float seconds) {
    co_yield WaitForSeconds{seconds};
}

/// The dearest kind of pass: every routine ends its wait, is ordered among the others, and is removed.
double SecondsOfPass(int routineCount) {
    Ref<CoroutineManager> manager;
    return Bench::SecondsOfPrepared([&] {
        manager = Make<CoroutineManager>(false);
        FreeUnreferencedObjects();
        for (int i = 0; i < routineCount; ++i) {
            manager->StartCoroutine(WaitOnce(0.001f * static_cast<float>(i % 20)));
        }
        return [&] { manager->Update(); };
    });
}

} // namespace

RATIO(RoutinePassGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(250, SecondsOfPass);
}

} // namespace Zemra::Zarar::Core
