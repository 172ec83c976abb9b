#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core::Templates {

/// The options of one instantiation of a template, and the events through which it reports. It has one outcome.
class TemplateSettings : public Object {
    PLAIN_OBJECT(TemplateSettings, Object)

public:
    /// The item is null for a template of dependencies alone.
    void OnInstantiationSucceeded(Ptr<ViewModels::Base> item);
    /// After an outcome, when a handler of it has failed, the failure is only logged.
    void OnInstantiationFailed(const std::exception_ptr& error);
    void OnDependencyInstantiated(ViewModels::Base& object) const { DependencyInstantiated(object); }

    /// Null unless the instantiation has failed.
    const std::exception_ptr& GetFailure() const { return _failure; }

    /// With whether it succeeded, the item and the error; before the next two.
    Event<bool, Ptr<ViewModels::Base>, std::exception_ptr> Callback;
    Event<Ptr<ViewModels::Base>> SuccessCallback;
    Event<std::exception_ptr> FailCallback;
    /// For each object that is added to the engine, the item last.
    Event<ViewModels::Base&> DependencyInstantiated;

    /// The item takes its place.
    Ref<ViewModels::Base> BaseElementToReplace;
    /// The item is made only once assets and quiz blocks have loaded.
    bool WaitForLoading = true;
    /// The item takes the id of the element that it replaces, too.
    bool UseBaseElementId = true;
    bool IsFromExternalXml = false;
    bool AllowIdDuplication = true;

private:
    std::exception_ptr _failure;
    bool _hasOutcome = false;
};

} // namespace Zemra::Zarar::Core::Templates
