#include "foundation/scheduling/CoroutineManager.h"

#include "foundation/Exceptions.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <iostream>

namespace Zemra::Zarar::Core {
namespace {

struct NativeHost {
    Weak<Kelvo::Component> Component;
};

void Advance(const Routine& routine) {
    try {
        routine.MoveNext();
    } catch (const std::exception& failure) {
        std::cout << FullTextOf(failure) << std::endl;
        throw;
    }
}

} // namespace

void CoroutineManager::Describe(TypeBuilder<CoroutineManager>& type) {
    type.Implements<ICoroutineManager>();
}

void CoroutineManager::CoroutineManagerKelvoStrategy::StartCoroutineNative(Routine routine) {
    const Ptr<Kelvo::Component> host = Global<NativeHost>().Component;
    if (!host) {
        throw InvalidOperationException("There is no component to run native routines on.");
    }
    static_cast<void>(host->StartRoutine(std::move(routine)));
}

bool CoroutineManager::CoroutineManagerTestStrategy::IsAsyncOperationDone(const AsyncOperation&) const {
    throw NotSupportedException("The routine manager runs without the platform.");
}

void CoroutineManager::CoroutineManagerTestStrategy::StartCoroutineNative(Routine) {
    throw NotSupportedException("The routine manager runs without the platform.");
}

void CoroutineManager::Init(bool isKelvoAvailable) {
    Super::Init();
    if (isKelvoAvailable) {
        _strategy = std::make_unique<CoroutineManagerKelvoStrategy>();
    } else {
        _strategy = std::make_unique<CoroutineManagerTestStrategy>();
    }
}

void CoroutineManager::SetNativeHost(Ptr<Kelvo::Component> host) {
    Global<NativeHost>().Component = host;
}

bool CoroutineManager::IsWaitingForTime(const Routine& routine) {
    const YieldKind kind = routine.GetCurrent().Kind;
    return kind == YieldKind::Seconds || kind == YieldKind::FixedUpdate || kind == YieldKind::EndOfFrame;
}

double CoroutineManager::GetSecondsToWait(const Routine& routine) {
    if (!IsWaitingForTime(routine) && routine.GetCurrent().Kind != YieldKind::Operation) {
        throw PlatformException("Coroutine is not waiting for time to pass.");
    }
    return routine.GetCurrent().Seconds;
}

void CoroutineManager::StartCoroutineNative(Routine routine) {
    _strategy->StartCoroutineNative(std::move(routine));
}

void CoroutineManager::StartCoroutine(Routine routine) {
    _coroutines[routine.GetSerial()] = routine;
    Advance(routine);
}

// A routine that is no longer run keeps no account: the manager lives for the process, and the routines that tasks,
// dialogues and views stop by the hundred would each leave theirs behind.
void CoroutineManager::StopCoroutine(const Routine& routine) {
    if (routine) {
        _coroutines.Remove(routine.GetSerial());
        ForgetWaitingTimes(routine);
    }
}

// The routines that it waits on were stepped under it, and are not run by themselves.
void CoroutineManager::ForgetWaitingTimes(const Routine& routine) {
    for (Routine held = routine; held;
         held = held.GetCurrent().Kind == YieldKind::Routine ? held.GetCurrent().GetRoutine() : Routine{}) {
        _waitingTimeDictionary.erase(held.GetSerial());
    }
}

void CoroutineManager::UpdateMultipleIterations(int iterationsCount, double deltaTime) {
    for (int pass = 0; pass < iterationsCount && !_coroutines.IsEmpty(); ++pass) {
        Update(deltaTime);
    }
}

void CoroutineManager::Update(double deltaTime) {
    // One stopped earlier in the pass is still stepped in it, and leaves no account after, even if a step fails.
    const Finally forget{[this] { ForgetWaitingTimesOfRoutinesGone(); }};
    for (const Routine& routine : GetPassOrder(deltaTime)) {
        Step(routine, deltaTime);
        if (routine.IsFinished()) {
            StopCoroutine(routine);
        }
    }
}

// What a stopped or ended routine waited on may no longer be found from it.
void CoroutineManager::ForgetWaitingTimesOfRoutinesGone() {
    if (_waitingTimeDictionary.empty()) {
        return;
    }
    // Every pass comes here: the list of those that run keeps its room from one pass to the next.
    _runningSerials.clear();
    for (const auto& [serial, routine] : _coroutines) {
        for (Routine held = routine; held && !held.IsFinished();
             held = held.GetCurrent().Kind == YieldKind::Routine ? held.GetCurrent().GetRoutine() : Routine{}) {
            _runningSerials.push_back(held.GetSerial());
        }
    }
    std::ranges::sort(_runningSerials);
    std::erase_if(_waitingTimeDictionary,
                  [&](const auto& account) { return !std::ranges::binary_search(_runningSerials, account.first); });
}

void CoroutineManager::ReleaseReferences() {
    _coroutines.Clear();
    _waitingTimeDictionary.clear();
}

/// Routines whose whole wait fits into this pass go first, by the time they still have to wait; of
/// equal ones the later started leads.
std::vector<Routine> CoroutineManager::GetPassOrder(double deltaTime) const {
    struct Finishing {
        double Remaining;
        std::size_t Position;
    };
    std::vector<Routine> started;
    std::vector<Finishing> finishing;
    started.reserve(_coroutines.GetCount());
    for (const auto& [serial, routine] : _coroutines) {
        if (IsWaitingForTime(routine) && GetSecondsToWait(routine) <= deltaTime) {
            const auto account = _waitingTimeDictionary.find(serial);
            const double waited = account != _waitingTimeDictionary.end() ? account->second : 0;
            const double remaining = GetSecondsToWait(routine) - waited;
            finishing.push_back({remaining, started.size()});
        }
        started.push_back(routine);
    }
    if (finishing.size() < 2) {
        return started;
    }

    std::ranges::reverse(finishing);
    std::ranges::stable_sort(finishing, {}, &Finishing::Remaining);
    std::vector<Routine> order;
    order.reserve(started.size());
    for (const Finishing& entry : finishing) {
        order.push_back(std::exchange(started[entry.Position], nullptr));
    }
    std::ranges::copy_if(started, std::back_inserter(order), [](const Routine& other) { return bool(other); });
    return order;
}

void CoroutineManager::Step(const Routine& routine, double deltaTime) {
    // A routine may run passes itself, and cannot be stepped by them.
    if (!routine.IsFinished() && !routine.IsStepping() && UpdateWait(routine, deltaTime)) {
        Advance(routine);
    }
    if (routine.IsFinished()) {
        _waitingTimeDictionary.erase(routine.GetSerial());
    }
}

/// Lets one pass go by for what the routine waits on, and tells whether the wait is over.
bool CoroutineManager::UpdateWait(const Routine& routine, double deltaTime) {
    const Yield& current = routine.GetCurrent();
    switch (current.Kind) {
    case YieldKind::Nothing:
        return true;
    case YieldKind::Seconds:
    case YieldKind::FixedUpdate:
    case YieldKind::EndOfFrame:
        return UpdateTimeWait(routine, deltaTime);
    case YieldKind::Operation:
        return _strategy->IsAsyncOperationDone(current.GetOperation());
    case YieldKind::Routine:
        return UpdateNested(routine, deltaTime);
    case YieldKind::Value:
        break;
    }
    throw NotSupportedException("Type is not supported in coroutines: {0}", current.Payload.GetType()->GetName());
}

bool CoroutineManager::UpdateTimeWait(const Routine& routine, double deltaTime) {
    double& account = _waitingTimeDictionary[routine.GetSerial()];
    account += deltaTime;
    const double seconds = GetSecondsToWait(routine);
    if (seconds > account) {
        return false;
    }
    account -= seconds;
    return true;
}

/// The outer routine waits for the whole of the nested one, its time waits included: holding it for good
/// on a time wait, or leaving the nested one unfinished, would lose work that content asked for.
bool CoroutineManager::UpdateNested(const Routine& outer, double deltaTime) {
    const Routine nested = outer.GetCurrent().GetRoutine();
    if (_coroutines.Contains(nested.GetSerial())) {
        throw PlatformException("Unhandled case in CoroutineManager.");
    }
    try {
        Step(nested, deltaTime);
        // The outer routine goes on in the pass in which the nested one reaches a finished operation; the
        // nested one runs past it first, so that what it does with the result is not lost.
        if (!nested.IsFinished() && nested.GetCurrent().Kind == YieldKind::Operation &&
            _strategy->IsAsyncOperationDone(nested.GetCurrent().GetOperation())) {
            Step(nested, deltaTime);
        }
    } catch (...) {
        // The outer routine must not go on as if the nested one had done its work.
        if (nested.IsFinished()) {
            outer.Stop();
        }
        throw;
    }
    return nested.IsFinished();
}

} // namespace Zemra::Zarar::Core
