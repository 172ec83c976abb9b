/*
 * Wraps a routine in another one that passes on what it yields and reports its end to one of two
 * optional handlers.
 */
#include "foundation/scheduling/EnumeratorExtensions.h"

namespace Zemra::Zarar::Helpers::Extensions::EnumeratorExtensions {

Routine OnComplete(Routine routine, std::function<void()> onSuccess, FailureHandler onException) {
    // A routine that is found finished here, before it is stepped again, ends the wrapper without
    // a call to either handler.
    while (!routine.IsFinished()) {
        bool hasYielded = false;
        try {
            hasYielded = routine.MoveNext();
        } catch (...) {
            // The wrapper itself ends normally after a failure, with or without a handler, so the
            // exception does not reach whoever steps it.
            if (onException) {
                onException(std::current_exception());
            }
            co_return;
        }
        if (!hasYielded) {
            if (onSuccess) {
                onSuccess();
            }
            co_return;
        }
        co_yield routine.GetCurrent();
    }
}

Routine BreakOnException(Routine routine, FailureHandler onException) {
    return OnComplete(std::move(routine), nullptr, std::move(onException));
}

} // namespace Zemra::Zarar::Helpers::Extensions::EnumeratorExtensions
