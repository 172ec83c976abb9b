/*
 * Looks a field up in two places at once and follows both. CalculateValue makes one binding into
 * "Fields" and one into "Lookup"; UpdateValue merges them, and any change in either repeats the
 * merge. The translated kind differs only in the property at the end of the path.
 */
#include "core/expressions/FieldValue.h"

#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

namespace {

ExtensionType DeclareFieldKind(std::string_view name, ExtensionType::Creator create) {
    return {.Name = name,
            .Create = create,
            .DefaultParameter = "FieldId",
            .Parameters = {{"FieldId", ParameterType::Text}, {"Scope"}}};
}

} // namespace

const ExtensionType& FieldValue::Declaration() {
    static const ExtensionType type = DeclareFieldKind("FieldValue", &ExtensionType::Construct<FieldValue>);
    return type;
}

const ExtensionType& FieldTranslatedValue::Declaration() {
    static const ExtensionType type =
        DeclareFieldKind("FieldTranslatedValue", &ExtensionType::Construct<FieldTranslatedValue>);
    return type;
}

void FieldValue::CalculateValue() {
    // Without this a recalculation would add two more bindings to the old ones.
    TearDown();
    const Value nearest = GetOwner() ? Value(GetOwner()) : GetContext().GetParameter();
    // A given Scope wins even if its value is null; the owner, or else the context's parameter,
    // serves only when none was given.
    const Value scope = HasParameter("Scope") ? GetParameter("Scope") : nearest;
    for (const std::string_view collection : {"Fields", "Lookup"}) {
        // For FieldId "volume" the paths are "Fields.volume.Value" and "Lookup.volume.Value".
        const std::string path =
            Format("{0}.{1}.{2}", collection, GetParameter<std::string>("FieldId"), GetTargetPropertyName());
        _bindings.emplace_back(GetFactory().CreateBindingFromPath(scope, path));
        _bindings.back()->Changed += {this, &FieldValue::OnBindingChanged};
    }
    UpdateValue();
}

void FieldValue::UpdateValue() {
    Value value;
    bool hasValue = false;
    for (const Ref<MarkupExtension>& binding : _bindings) {
        hasValue = hasValue || binding->HasValue();
        // The first non-null value wins, so the order of creation sets the priority. If Fields
        // gives null and Lookup gives 5, the result is 5.
        if (value.IsNull()) {
            value = binding->GetValue();
        }
    }
    SetResult(value);
    SetHasValue(hasValue);
}

void FieldValue::OnBindingChanged(MarkupExtension& /*binding*/) {
    UpdateValue();
    OnChanged();
}

void FieldValue::TearDown() {
    for (const Ref<MarkupExtension>& binding : _bindings) {
        // The handler goes first, so that tearing the binding down cannot call back into this
        // object.
        binding->Changed -= {this, &FieldValue::OnBindingChanged};
        binding->TearDown();
    }
    _bindings.clear();
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
