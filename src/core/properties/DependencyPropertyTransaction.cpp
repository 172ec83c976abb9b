/*
 * Pauses change publishing on a group of objects when constructed and resumes it in the same order
 * on disposal. The destructor disposes too, and lets a handler's failure out only when no newer
 * exception is unwinding the stack.
 */
#include "core/properties/DependencyPropertyTransaction.h"

#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Core {

DependencyPropertyTransaction::DependencyPropertyTransaction(
    std::initializer_list<Ptr<Interfaces::IDependencyObject>> objects) {
    for (const Ptr<Interfaces::IDependencyObject> object : objects) {
        if (object) {
            _objects.emplace_back(object->AsDependencyObject())->PauseChangePublishing();
        }
    }
}

DependencyPropertyTransaction::~DependencyPropertyTransaction() noexcept(false) {
    if (std::uncaught_exceptions() == _exceptionsAtStart) {
        Dispose();
        return;
    }
    try {
        Dispose();
    } catch (const std::exception&) {
        DebugHelper::LogHandlerError(LogCategory::Platform, "DependencyPropertyTransaction", std::current_exception());
    }
}

void DependencyPropertyTransaction::Dispose() {
    std::exception_ptr firstFailure;
    // The list is emptied before the first handler runs, so a second call, such as the
    // destructor's after an explicit one, finds nothing to resume.
    for (const Ref<DependencyObject>& object : std::exchange(_objects, {})) {
        try {
            object->ResumeChangePublishing();
        } catch (const std::exception&) {
            firstFailure = firstFailure ? firstFailure : std::current_exception();
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

} // namespace Zemra::Zarar::Core
