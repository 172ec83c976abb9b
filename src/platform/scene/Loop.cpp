/*
 * Runs a frame as a fixed sequence, from clock, input and scene operations through fixed steps,
 * updates and drawing to the end of the frame. In each tick the scheduler's components come before
 * the subscribers of the phase, and routines resume at set points between. Due destructions run
 * twice, before drawing and at the very end.
 */
#include "platform/scene/Loop.h"

#include "platform/input/Input.h"
#include "platform/scene/ComponentScheduler.h"
#include "platform/scene/FrameClock.h"
#include "platform/scene/RoutineRunner.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Debug.h"

namespace Kelvo::Loop {
namespace {

using Tick = ComponentScheduler::Tick;
using Moment = RoutineRunner::Moment;

/// An event that goes on to the next handler after a failure.
class PhaseEvent : public Event<> {
public:
    void RaiseGuarded() const {
        ForEach([](const auto& handler) { Debug::Guard([&] { handler.template Call<void>(); }); });
    }
};

struct LoopState {
    std::array<PhaseEvent, static_cast<std::size_t>(Phase::Count)> Phases;
    bool IsInFrame = false;
    /// Nothing is drawn before the first frame, which is the first to show anything.
    bool IsDrawn = true;
};

PhaseEvent& EventOf(Phase phase) {
    return Global<LoopState>().Phases.at(static_cast<std::size_t>(phase));
}

void Run(Tick tick, Phase phase) {
    ComponentScheduler::Current().Run(tick);
    EventOf(phase).RaiseGuarded();
}

void BeginFrame(double realSeconds) {
    Global<LoopState>().IsDrawn = false;
    FrameClock::Current().BeginFrame(realSeconds);
    InputFeed::BeginFrame();
    Debug::DeliverQueuedMessages();
    SceneManager::RunPendingOperations();
    EventOf(Phase::BeginFrame).RaiseGuarded();
    ComponentScheduler::Current().RunStarts();
}

void RunFixedSteps() {
    // May run no step or several: from zero, a frame of 0.05 seconds with steps of 0.02 runs two,
    // and the remaining 0.01 counts towards the next frame.
    while (FrameClock::Current().TryBeginFixedStep()) {
        Run(Tick::FixedUpdate, Phase::FixedUpdate);
        EventOf(Phase::Physics).RaiseGuarded();
        RoutineRunner::Current().Resume(Moment::FixedStep);
    }
}

void EndFrame() {
    RoutineRunner::Current().Resume(Moment::EndOfFrame);
    Run(Tick::EndOfFrame, Phase::EndOfFrame);
    // Takes what was marked since the destructions before drawing, for instance by overlay or
    // end-of-frame hooks.
    ComponentScheduler::Current().RunDestructions();
    FreeUnreferencedObjects();
}

} // namespace

bool IsFrameDrawn() {
    return Global<LoopState>().IsDrawn;
}

void Subscribe(Phase phase, Callback handler) {
    EventOf(phase) += handler;
}

void Unsubscribe(Phase phase, const Callback& handler) {
    EventOf(phase) -= handler;
}

void RunFrame(double realSeconds) {
    bool& isInFrame = Global<LoopState>().IsInFrame;
    // A nested call throws before `leave` exists, so it does not clear the flag of the outer
    // frame.
    if (std::exchange(isInFrame, true)) {
        throw InvalidOperationException("A frame cannot run inside another.");
    }
    // Also runs when a step throws; otherwise all later frames would be refused.
    const Finally leave{[&] { isInFrame = false; }};

    BeginFrame(realSeconds);
    RunFixedSteps();
    Run(Tick::Update, Phase::Update);
    RoutineRunner::Current().Resume(Moment::Frame);
    Run(Tick::Animate, Phase::Animate);
    Run(Tick::LateUpdate, Phase::LateUpdate);
    // What was destroyed in this frame is not drawn once more.
    ComponentScheduler::Current().RunDestructions();
    EventOf(Phase::Render).RaiseGuarded();
    Run(Tick::Overlay, Phase::Overlay);
    Global<LoopState>().IsDrawn = true;
    EndFrame();
}

} // namespace Kelvo::Loop
