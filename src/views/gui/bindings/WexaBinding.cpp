/*
 * Connects a component to a value of a view model and reports each change through OnChange.
 * UpdateBinding drops the old connection, makes a new one and calls OnChange; Bind picks the data
 * context by the depth prefix of Path and has the engine's factory make the binding from the rest.
 * The contexts found are kept by depth until the object's parents change.
 */
#include "views/gui/bindings/WexaBinding.h"

#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "viewmodels/progression/engine/Engine.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaUtils.h"

namespace Zemra::Zarar::Helpers::Ploma {

using Core::MarkupExtensions::Bindings::Binding;

void WexaBaseBinding::Describe(TypeBuilder<WexaBaseBinding>& type) {
    // The methods are registered under text names, so renaming one in the code does not change the
    // name by which it is called.
    type.Method("OnContextChange", &WexaBaseBinding::OnContextChange)
        .Method("OnParentHierachyChanged", &WexaBaseBinding::OnParentHierachyChanged);
}

Ptr<WexaDataContext> WexaBaseBinding::GetContext(std::string_view path) {
    const int depth = WexaUtils::GetPathDepth(path);
    // The key is the depth and not the path, so "#1.A" and "#1.B" share an entry. A context that
    // has been destroyed is searched for again.
    if (const Weak<WexaDataContext>* cached = _contexts.Find(depth); cached && IsAlive(*cached)) {
        return *cached;
    }
    const Ptr<WexaDataContext> context = WexaUtils::FindRootContext(&GetGameObject(), depth);
    // A failed search is not stored, so a context added later is found at the next call.
    if (context) {
        _contexts[depth] = context;
    }
    return context;
}

Ptr<WexaDataContext> WexaBaseBinding::GetContext() {
    DebugHelper::LogWarning(LogCategory::General,
                            "GetContext without arguments is deprecated,\nyou should use GetContext(Path) instead,\n"
                            "otherwise your binding will not support context scope modifiers.");
    return GetContext("#0");
}

void WexaBaseBinding::UpdateBinding() {
    // Unbinding comes first, because Bind overwrites the old binding. OnChange runs even when Bind
    // found no context, so overrides have to cope with an empty value.
    Unbind();
    Bind();
    OnChange();
}

void WexaBaseBinding::OnParentHierachyChanged() {
    // The old contexts may still be alive though they are no longer above the object, so the check
    // in GetContext would not discard them.
    _contexts.Clear();
    UpdateBinding();
}

void WexaBinding::Describe(TypeBuilder<WexaBinding>& type) {
    type.Field("Path", &WexaBinding::Path);
}

Ptr<IEngine> WexaBinding::FindEngineRoot() const {
    // The reference is weak: once the engine that was set is gone, the default one answers.
    if (const Ptr<IEngine> engine = _engineRoot) {
        return engine;
    }
    return ViewModels::Engine::HasDefault() ? &ViewModels::Engine::GetDefault() : nullptr;
}

IEngine& WexaBinding::GetEngineRoot() const {
    if (const Ptr<IEngine> engine = FindEngineRoot()) {
        return *engine;
    }
    throw Exception("Failed to access Engine's default from {0}.{1}, because it's not instantiated yet",
                    Extensions::KelvoExtensions::GetFullName(GetGameObject()), RuntimeType().GetName());
}

void WexaBinding::SetEngineRoot(Ptr<IEngine> engine) {
    _engineRoot = engine;
}

void WexaBinding::RepositionUITableNow() const {
    if (const Ptr<Kelvo::UITable> table = WexaUtils::GetComponentInParents<Kelvo::UITable>(GetGameObject())) {
        table->RequestReposition();
    }
}

void WexaBinding::Bind() {
    const Ptr<WexaDataContext> context = GetContext(Path);
    if (!context) {
        return;
    }
    const Ptr<Interfaces::IContextElement> source = Cast<Interfaces::IContextElement>(context->GetDataContext());
    const auto factory = GetEngineRoot().GetMarkupExtensionFactory();
    // The depth prefix has served its purpose in GetContext, so the factory gets the path without
    // it.
    _binding = factory->CreateBindingFromPath(source, WexaUtils::GetCleanPath(Path));
    _binding->Changed += {this, &WexaBinding::BindingChangedHandler};
}

void WexaBinding::Unbind() {
    // A binding that nobody tears down keeps listening to its source; ours is never shared.
    if (const Ref<Binding> binding = std::exchange(_binding, nullptr)) {
        binding->Changed -= {this, &WexaBinding::BindingChangedHandler};
        binding->TearDown();
    }
}

Value WexaBinding::GetBoundValue() const {
    return _binding ? _binding->GetValue() : Value();
}

void WexaBinding::SetBoundValue(const Value& value) const {
    if (_binding) {
        _binding->SetValue(value);
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
