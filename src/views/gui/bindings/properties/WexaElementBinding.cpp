/*
 * Watches a path through a second binding, created on the parent of the given context, and reports
 * when its value changes. Bind creates and subscribes that binding, and Unbind releases it.
 */
#include "views/gui/bindings/properties/WexaElementBinding.h"

#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "viewmodels/base/Scopeable.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaElementBinding::Bind() {
    WexaBinding::Bind();
    if (const Ptr<ViewModels::Triggable> context = Context) {
        const auto factory = GetEngineRoot().GetMarkupExtensionFactory();
        _elementBinding = factory->CreateBindingFromPath(context->GetParentContext(), Path);
    }
    if (_elementBinding) {
        _elementBinding->Changed += {this, &WexaElementBinding::OnChange};
    }
}

void WexaElementBinding::Unbind() {
    WexaBinding::Unbind();
    // The field is emptied first, so an OnChange during the teardown would find no binding.
    if (const Ref<Core::MarkupExtensions::Bindings::Binding> binding = std::exchange(_elementBinding, nullptr)) {
        binding->Changed -= {this, &WexaElementBinding::OnChange};
        binding->TearDown();
    }
}

void WexaElementBinding::OnChange() {
    const Ptr<ViewModels::Triggable> value =
        _elementBinding ? Cast<ViewModels::Triggable>(_elementBinding->GetValue()) : nullptr;
    if (!_ignoreValueChange) {
        ApplyNewValue(value);
    }
}

void WexaElementBinding::ApplyNewValue(Ptr<ViewModels::Triggable> /*newValue*/) {
    // Listeners may cause another change while they run; OnChange drops it, and the guard resets
    // the flag even if one throws.
    _ignoreValueChange = true;
    const Finally reset([this] { _ignoreValueChange = false; });
    // The values A, B and C in turn raise two announcements, for B and C.
    if (_hasInit) {
        OnContextChanged();
    }
    _hasInit = true;
}

} // namespace Zemra::Zarar::Helpers::Ploma
