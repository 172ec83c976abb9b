#pragma once

#include "views/gui/bindings/WexaBinding.h"

namespace Zemra::Zarar::ViewModels {
class Triggable;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Announces when a path, read from the context around `Context`, comes to name another view model.
class WexaElementBinding : public WexaBinding {
    PLAIN_OBJECT(WexaElementBinding, WexaBinding)

public:
    Weak<ViewModels::Triggable> Context;

    /// Not for the first value.
    Event<WexaElementBinding&> ContextChanged;

protected:
    virtual void ApplyNewValue(Ptr<ViewModels::Triggable> newValue);
    virtual void OnContextChanged() { ContextChanged(*this); }

    void Bind() override;
    void Unbind() override;
    void OnChange() override;

private:
    Ref<Core::MarkupExtensions::Bindings::Binding> _elementBinding;
    bool _hasInit = false;
    bool _ignoreValueChange = false;
};

} // namespace Zemra::Zarar::Helpers::Ploma
