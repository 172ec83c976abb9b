/*
 * Raises the events for the outcome of an instantiation and remembers that there was one.
 */
#include "content/templates/TemplateSettings.h"

#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Core::Templates {

void TemplateSettings::OnInstantiationSucceeded(Ptr<ViewModels::Base> item) {
    _hasOutcome = true;
    Callback(true, item, nullptr);
    SuccessCallback(item);
}

void TemplateSettings::OnInstantiationFailed(const std::exception_ptr& error) {
    // The flag is set before the events are raised, so an error from a success handler that
    // arrives here is logged and GetFailure stays null.
    if (std::exchange(_hasOutcome, true)) {
        DebugHelper::LogHandlerError(LogCategory::General, "TemplateSettings.Callback", error);
        return;
    }
    _failure = error;
    Callback(false, nullptr, error);
    FailCallback(error);
}

} // namespace Zemra::Zarar::Core::Templates
