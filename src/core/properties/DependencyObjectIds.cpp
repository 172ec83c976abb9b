#include "core/ViewModelTypes.h"
#include "core/properties/DependencyObjectState.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "core/scopes/LookupHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/Guid.h"

namespace Zemra::Zarar::Core {

using Helpers::LookupHelper::ShouldBeRegistered;

namespace {

/// An id that is given is kept as the value it came in, which shares its text with the model's.
Value IdCoerceCallback(const Value& id) {
    return id.GetText().empty() ? Value(OptionalText::OfGuid(Guid::NewGuid())) : id;
}

/// The children of an object that opens a scope register in that scope, not in the one around it.
Value LookupToRegisterSelfInheritanceCoerceCallback(DependencyObject& source, DependencyObject& /*target*/,
                                                    const DependencyProperty& /*property*/, const Value& value) {
    return ViewModelTypes::OpensScope(source) ? Value(source.GetLookup()) : value;
}

/// An object that was refused as a duplicate must not take the entry of the first one with it.
void Unregister(HierarchicalDictionary& scope, const std::string& id, const DependencyObject& object) {
    if (scope.FindOwn(id) == &object) {
        scope.Remove(id);
    }
}

struct Refusals {
    DependencyObject::ToldRefusals Told = DependencyObject::ToldRefusals::None;
};

} // namespace

void DependencyObject::SetToldRefusals(ToldRefusals told) {
    Global<Refusals>().Told = told;
}

DependencyObject::ToldRefusals DependencyObject::GetToldRefusals() {
    return Global<Refusals>().Told;
}

const Property<Weak<DependencyObject>> DependencyObject::DataContextProperty{
    {.Flags = Flag::EditorChangeable | Flag::Inheritable | Flag::Reference}};

const Property<Ref<HierarchicalDictionary>> DependencyObject::LookupProperty{
    {.Flags = Flag::NonPersistent | Flag::Inheritable | Flag::NotExposed}};

const Property<Ref<HierarchicalDictionary>> DependencyObject::LookupToRegisterSelfProperty{
    {.Flags = Flag::NonPersistent | Flag::Inheritable | Flag::NotExposed,
     .Changed = &DependencyObject::LookupToRegisterSelfChangedHandler,
     .InheritanceCoerce = &LookupToRegisterSelfInheritanceCoerceCallback}};

const Property<std::string> DependencyObject::IdProperty{{.Default = "",
                                                          .Flags = Flag::EditorChangeable,
                                                          .Changed = &DependencyObject::IdChangedHandler,
                                                          .Coerce = &IdCoerceCallback}};

void DependencyObject::Describe(TypeBuilder<DependencyObject>& type) {
    type.Implements<Interfaces::IDependencyObject>()
        .Property("DataContext", DataContextProperty)
        .Property("Lookup", LookupProperty)
        .Property("LookupToRegisterSelf", LookupToRegisterSelfProperty)
        .Property("Id", IdProperty);
}

void DependencyObject::IdChangedHandler(const std::string& oldId, const std::string& newId) {
    if (const Ptr<HierarchicalDictionary> scope = GetLookupToRegisterSelf();
        scope && ShouldBeRegistered(RuntimeType())) {
        Unregister(*scope, oldId, *this);
        if (!newId.empty()) {
            scope->Add(newId, *this);
        }
    }
    RunFollowerInPlace(IdFollower);
}

void DependencyObject::LookupToRegisterSelfChangedHandler(Ptr<HierarchicalDictionary> oldScope,
                                                          Ptr<HierarchicalDictionary> newScope) {
    // Read without a copy: a generated id is too long for a string's own room, and every object registers.
    const Value idValue = GetValueAnyType(IdProperty);
    const std::string& id = idValue.GetText();
    if (id.empty() || !ShouldBeRegistered(RuntimeType())) {
        return;
    }
    try {
        if (oldScope) {
            Unregister(*oldScope, id, *this);
        }
        // The scope shares the id's text.
        if (newScope && !newScope->AddUnlessHeld(idValue, *this)) {
            ThrowNotRegisteredException(
                Format("Cannot register object with Id '{0}' because object with same Id already exists", id));
        }
    } catch (const Exception&) {
        throw DebugHelper::LogAndWrap(LogCategory::Platform,
                                      Format("An error occurred while registering object [{0}].", id),
                                      std::current_exception());
    }
}

void DependencyObject::ThrowNotRegisteredException(const std::string& message) {
    throw DependencyPropertyException(message);
}

} // namespace Zemra::Zarar::Core
