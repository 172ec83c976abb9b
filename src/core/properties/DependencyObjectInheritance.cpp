/*
 * Passes property values down from an inheritance source to the objects that follow it. Setting a
 * source registers the object among that source's inheritors, then goes through the inheritable
 * properties: each takes the source's value, loses a value inherited earlier, or stays as it is. A
 * later change in the source comes in through its own entry point and ends in the same inheriting
 * step. A value or expression of the object's own wins over an inherited one.
 */
#include "core/properties/DependencyObjectState.h"

namespace Zemra::Zarar::Core {

bool DependencyObject::IsPropertyValueInherited(const DependencyProperty& property) const {
    if (!HasProperty(property)) {
        return false;
    }
    if (_slots.HoldsCell(property.GetIndex())) {
        return _slots.IsCellInherited(property.GetIndex());
    }
    const Slot* slot = FindMadeSlot(property);
    return slot && slot->IsInherited;
}

bool DependencyObject::IsUnsetOrInherited(const DependencyProperty& property) const {
    Validate(property);
    // A value in a cell is set, and has no expression.
    if (_slots.HoldsCell(property.GetIndex())) {
        return _slots.IsCellInherited(property.GetIndex());
    }
    // A slot can exist without a value, so one that is neither set nor fed by an expression still
    // counts as unset.
    const Slot* slot = FindSlot(property);
    return !slot || slot->IsInherited || (!slot->IsSet && !slot->HasExpression);
}

bool DependencyObject::CanInherit(const DependencyProperty& property) const {
    return IsUnsetOrInherited(property) && _inheritanceSource && _inheritanceSource->HasProperty(property);
}

void DependencyObject::SetInheritanceSource(Ptr<Interfaces::IDependencyObject> source) {
    // Null is let through even when there is no source, so the loop below still clears values
    // marked as inherited.
    if (source && source == _inheritanceSource) {
        return;
    }
    if (_inheritanceSource) {
        _inheritanceSource->_inheritors.Remove(*this);
    }
    _inheritanceSource = source ? &source->AsDependencyObject() : nullptr;
    if (_inheritanceSource) {
        _inheritanceSource->_inheritors.Add(*this);
    }
    for (const DependencyProperty* property : _table->GetInheritableProperties()) {
        if (ReadsDefaultsOnBothSides(*property)) {
            continue;
        }
        if (CanInherit(*property)) {
            InheritPropertyValueFrom(*_inheritanceSource, *property);
        } else if (IsPropertyValueInherited(*property)) {
            ClearInheritedValue(*property);
        }
    }
}

bool DependencyObject::ReadsDefaultsOnBothSides(const DependencyProperty& property) const {
    // Neither side has anything of its own for the property, so both read the same default and inheriting
    // would change nothing: most inheritable properties of a new object are of that kind.
    const int index = property.GetIndex();
    const Ptr<DependencyObject> source = _inheritanceSource;
    // Each of these can turn a default into something else: LookupToRegisterSelf, for one, is
    // coerced to the source's own Lookup when the source opens a scope.
    return !_slots.Has(index) && source && source->HasProperty(property) && !source->_slots.Has(index) &&
           !property._isMadeWhenNeeded && !property._behaviour.Converter && !property._behaviour.InheritanceCoerce;
}

void DependencyObject::InheritPropertyValueFrom(Interfaces::IDependencyObject& source,
                                                const DependencyProperty& property) {
    if (!IsUnsetOrInherited(property)) {
        throw DependencyPropertyException("Property cannot inherit a value because value is already set.");
    }
    Value value = source.GetValueAnyType(property);
    if (const auto coerce = property._behaviour.InheritanceCoerce) {
        value = coerce(source.AsDependencyObject(), *this, property, value);
    }
    // An unset property whose default already equals the source's value stays unset, and can still
    // inherit a later change.
    if (GetValueAnyType(property) == value) {
        return;
    }
    if (HasMarkupExtensionForProperty(property)) {
        throw DependencyPropertyException("Setting inherited value to property with markup extension.");
    }
    SetValueInternal(property, property.Normalize(value), true);
    HoldInCellWherePossible(property);
}

void DependencyObject::OnInheritanceSourcePropertyChanged(const DependencyProperty& property) {
    // HasProperty comes first because CanInherit throws for a property that this object does not
    // have.
    if (HasProperty(property) && CanInherit(property)) {
        InheritPropertyValueFrom(*_inheritanceSource, property);
    }
}

void DependencyObject::ClearInheritedValue(const DependencyProperty& property) {
    SetValueInternal(property, property.GetDefaultValue(), false);
    Slot& slot = GetOrCreateSlot(property);
    // The default just stored would otherwise count as the object's own value and block inheriting
    // from the next source.
    slot.IsSet = false;
    slot.IsInherited = false;
}

} // namespace Zemra::Zarar::Core
