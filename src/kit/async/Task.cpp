#include "kit/async/Task.h"

namespace Kit::Detail {
namespace {

std::exception_ptr MakeCancellation() {
    return std::make_exception_ptr(OperationCanceledException("A task was canceled."));
}

} // namespace

void TaskState::ThrowUnlessSucceeded() const {
    if (!_isDone) {
        throw InvalidOperationException("The task has not completed.");
    }
    if (_failure) {
        std::rethrow_exception(_failure);
    }
}

bool TaskState::Finish(std::exception_ptr failure) {
    if (std::exchange(_isDone, true)) {
        return false;
    }
    _failure = std::move(failure);
    _isCanceled = _failure && dynamic_cast<const OperationCanceledException*>(&ExceptionOf(_failure));
    for (const Ref<TaskState>& waiter : std::exchange(_waiters, {})) {
        waiter->Run();
    }
    _done.RaiseAndClear();
    return true;
}

bool TaskState::Cancel() {
    return Finish(MakeCancellation());
}

void TaskState::Abandon() {
    if (std::exchange(_isDone, true)) {
        return;
    }
    _failure = MakeCancellation();
    _isCanceled = true;
    _frame.Stop();
    _done.Clear();
    for (const Ref<TaskState>& waiter : std::exchange(_waiters, {})) {
        waiter->Abandon();
    }
}

void TaskState::WhenDone(const Callback& callback) {
    if (_isDone) {
        callback();
    } else {
        _done += callback;
    }
}

void TaskState::Run() {
    if (_frame.IsFinished()) {
        // The owner is gone. Those who wait may well be alive, so they hear of it.
        _frame.Stop();
        Cancel();
    } else if (!_frame.Resume()) {
        if (_frame.HasReturned()) {
            Finish(_failure);
        } else {
            Cancel();
        }
    }
}

} // namespace Kit::Detail
