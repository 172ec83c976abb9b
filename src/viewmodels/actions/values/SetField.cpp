/*
 * Writes a value into a field found by its id. The search starts at the given scope, or else at
 * the nearest scopeable parent, and goes on through the lookup when that scope has no such field
 * itself. A field found nowhere is an error, not a silent no-op.
 */
#include "viewmodels/actions/values/SetField.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "foundation/Exceptions.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/Scopeable.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<std::string> SetField::FieldIdProperty{{.Flags = Flag::EditorChangeable}};
const Property<Value> SetField::ValueProperty{{.Flags = Flag::EditorChangeable}};
const Property<Weak<Scopeable>> SetField::ScopeProperty{{.Flags = Flag::EditorChangeable}};

void SetField::Describe(TypeBuilder<SetField>& type) {
    type.Property("FieldId", FieldIdProperty).Property("Value", ValueProperty).Property("Scope", ScopeProperty);
}

void SetField::DoInvoke() {
    Super::DoInvoke();
    const Ptr<Scopeable> scope = GetScope() ? GetScope() : GetParent<Scopeable>();
    const Ptr<Field> field = FindField(scope);
    if (!field) {
        throw ElementException(this, "Cannot find field '{0}' for scope element with Id '{1}'", GetFieldId(),
                               scope ? scope->GetId() : "");
    }
    field->SetValue(GetValue());
}

Ptr<Field> SetField::FindField(Ptr<Scopeable> scope) const {
    // The scope's own fields win over a field of the same id reached through the lookup.
    if (const Ptr<Field> own = scope && scope->GetFields() ? scope->GetFields()->GetItem(GetFieldId()) : nullptr) {
        return own;
    }
    // Without a scope the action's own lookup serves. The cast gives null when the id belongs to
    // something other than a field.
    return Cast<Field>((scope ? scope->GetLookup() : GetLookup())->Find(GetFieldId()));
}

} // namespace Zemra::Zarar::ViewModels::Actions
