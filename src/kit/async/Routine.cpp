/*
 * Runs coroutines step by step: MoveNext resumes the frame up to its next co_yield, where
 * yield_value leaves in the shared state what the caller then reads as the current yield. An
 * exception in the body is kept in that same state until MoveNext rethrows it. The frame is
 * destroyed by Stop, or by the step that finds the body at its end or its owner gone.
 */
#include "kit/async/Routine.h"

#include "kit/Exception.h"

namespace Kit {

Yield::Yield(const Routine& nested) : Kind(nested ? YieldKind::Routine : YieldKind::Nothing), Payload(nested._state) {}

Routine Yield::GetRoutine() const {
    Routine routine;
    routine._state = Payload.As<Detail::RoutineState&>();
    return routine;
}

void Yield::Classify() {
    if (!Payload.IsNull()) {
        Kind = Payload.Is<AsyncOperation>() ? YieldKind::Operation : YieldKind::Value;
    }
}

void Detail::CoroutineFrame::Attach(std::coroutine_handle<> handle, const Object* owner) {
    _handle = handle;
    _owner = WeakShare(owner);
    _hasOwner = owner != nullptr;
}

bool Detail::CoroutineFrame::Resume() {
    if (_isRunning) {
        throw InvalidOperationException("A routine cannot step itself.");
    }
    if (!IsFinished()) {
        _isRunning = true;
        _handle.resume();
        _isRunning = false;
        _hasReturned = _handle.done();
    }
    if (IsFinished() || _hasReturned) {
        Stop();
    }
    return !_isStopped;
}

void Detail::CoroutineFrame::Stop() {
    _isStopped = true;
    // A frame must not be destroyed during its own step, so a routine that stops itself is only
    // marked here, and Resume calls Stop again after the suspension.
    if (_handle && !_isRunning) {
        std::exchange(_handle, nullptr).destroy();
    }
}

Routine Routine::Promise::get_return_object() {
    Routine routine;
    routine._state = Make<Detail::RoutineState>();
    _state = routine._state.Get();
    _state->Frame.Attach(std::coroutine_handle<Promise>::from_promise(*this), _owner);
    return routine;
}

std::suspend_always Routine::Promise::yield_value(Yield yield) {
    _state->Current = std::move(yield);
    return {};
}

bool Routine::MoveNext() const {
    // The step may overwrite this very handle.
    const Ptr<Detail::RoutineState> state = _state;
    if (state && state->Frame.Resume()) {
        return true;
    }
    if (state) {
        state->Current = {};
        // Taken out as it is thrown, so a failure surfaces once and later steps just return false.
        if (state->Failure) {
            std::rethrow_exception(std::exchange(state->Failure, nullptr));
        }
    }
    return false;
}

void Routine::Stop() const {
    if (_state) {
        _state->Frame.Stop();
        _state->Current = {};
    }
}

} // namespace Kit
