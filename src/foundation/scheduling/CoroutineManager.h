#pragma once

#include "foundation/scheduling/ICoroutineManager.h"

#include <memory>
#include <vector>

namespace Kelvo {
class Component;
}

namespace Zemra::Zarar::Core {

/// The fixed-step routine scheduler. Recorded play histories depend on its timing: time left over from
/// one wait counts towards the next, and waits that end in one pass are resumed shortest first.
class CoroutineManager : public Object, public Interfaces::ICoroutineManager {
    OBJECT(CoroutineManager, Object)

public:
    /// Where native routines run, and when an operation counts as done.
    class ICoroutineManagerStrategy {
    public:
        virtual ~ICoroutineManagerStrategy() = default;

        virtual bool IsAsyncOperationDone(const AsyncOperation& operation) const = 0;
        virtual void StartCoroutineNative(Routine routine) = 0;
    };

    /// Runs native routines on the frames of the component that `SetNativeHost` names.
    class CoroutineManagerKelvoStrategy final : public ICoroutineManagerStrategy {
    public:
        bool IsAsyncOperationDone(const AsyncOperation& operation) const override { return operation.IsDone(); }
        void StartCoroutineNative(Routine routine) override;
    };

    /// Without the platform there are no native routines, and operations cannot be waited for.
    class CoroutineManagerTestStrategy final : public ICoroutineManagerStrategy {
    public:
        bool IsAsyncOperationDone(const AsyncOperation& operation) const override;
        void StartCoroutineNative(Routine routine) override;
    };

    /// Takes the platform's strategy or the one for runs without it.
    void Init(bool isKelvoAvailable);

    /// The component that runs native routines; the simulation bootstrap announces itself here.
    static void SetNativeHost(Ptr<Kelvo::Component> host);

    static bool IsWaitingForTime(const Routine& routine);
    /// 0 for every wait but one for seconds; throws when the routine is not waiting at all.
    static double GetSecondsToWait(const Routine& routine);

    void StartCoroutineNative(Routine routine) override;
    void StartCoroutine(Routine routine) override;
    void StopCoroutine(const Routine& routine) override;
    void UpdateMultipleIterations(int iterationsCount, double deltaTime = FrameLength) override;
    void Update(double deltaTime = FrameLength) override;
    /// How many routines the passes step.
    std::size_t GetCount() const { return _coroutines.GetCount(); }

    void ReleaseReferences() override;

    /// How many routines have time towards their waits: those that run, and those that they wait on.
    std::size_t GetWaitingTimeCount() const { return _waitingTimeDictionary.size(); }

private:
    std::vector<Routine> GetPassOrder(double deltaTime) const;
    void Step(const Routine& routine, double deltaTime);
    bool UpdateWait(const Routine& routine, double deltaTime);
    bool UpdateTimeWait(const Routine& routine, double deltaTime);
    bool UpdateNested(const Routine& outer, double deltaTime);
    void ForgetWaitingTimes(const Routine& routine);
    void ForgetWaitingTimesOfRoutinesGone();

    std::unique_ptr<ICoroutineManagerStrategy> _strategy;
    /// Both by the routine's serial.
    OrderedMap<std::uint64_t, Routine> _coroutines;
    std::unordered_map<std::uint64_t, double> _waitingTimeDictionary;
    /// The serials of the routines that run and those they wait on, gathered anew after every pass.
    std::vector<std::uint64_t> _runningSerials;
};

} // namespace Zemra::Zarar::Core
