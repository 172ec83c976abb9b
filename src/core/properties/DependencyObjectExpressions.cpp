#include "core/properties/DependencyObjectState.h"

#include <algorithm>

namespace Zemra::Zarar::Core {

using MarkupExtensions::MarkupExtension;

namespace {

bool HaveSameValues(const DependencyProperty& first, const DependencyProperty& second) {
    return first.GetValueType() == second.GetValueType() && first.GetZeroValue() == second.GetZeroValue();
}

} // namespace

bool DependencyObject::HasMarkupExtensionForProperty(const DependencyProperty& property) const {
    const Slot* slot = FindSlot(property);
    return slot && slot->HasExpression;
}

Ptr<MarkupExtension> DependencyObject::GetMarkupExtension(const DependencyProperty& property) const {
    const Slot* slot = FindSlot(property);
    return slot ? slot->GetExpression() : nullptr;
}

void DependencyObject::AddMarkupExtension(const DependencyProperty& property, Ptr<MarkupExtension> markupExtension) {
    Require(markupExtension, "markupExtension");
    MakeValueBeforeItsFirstStore(property);
    Slot& slot = GetOrCreateSlot(property);
    if (slot.IsFrozen) {
        throw DependencyPropertyException("Trying to add markup extension to a frozen property: {0}",
                                          property.GetName());
    }
    RemoveMarkupExtension(property);
    markupExtension->Changed += {this, &DependencyObject::OnMarkupExtensionChanged};
    slot.MakeExpressionExtras().Expression = markupExtension;
    slot.HasExpression = true;
    // The value is the expression's from now on, even where it equals the one that was inherited.
    slot.IsInherited = false;
    _propertiesWithMarkupExtensions.push_back(&property);
    OnPropertiesWithMarkupExtensionsChanged();
    InvalidateForwardedProperties();
    SetValueFromMarkupExtension(property, slot);
}

void DependencyObject::RemoveMarkupExtension(const DependencyProperty& property) {
    Slot* slot = FindSlot(property);
    if (!slot || !slot->HasExpression) {
        return;
    }
    if (slot->IsFrozen) {
        throw DependencyPropertyException("Trying to remove markup extension from a frozen property: {0}",
                                          property.GetName());
    }
    const Ref<MarkupExtension> markupExtension = std::exchange(slot->GetExpressionExtras().Expression, nullptr);
    slot->HasExpression = false;
    markupExtension->Changed -= {this, &DependencyObject::OnMarkupExtensionChanged};
    std::erase(_propertiesWithMarkupExtensions, &property);
    OnPropertiesWithMarkupExtensionsChanged();
    InvalidateForwardedProperties();
    markupExtension->TearDown();
    if (property.IsPersistent()) {
        SetModelValue(property, GetValueAnyType(property));
    }
}

void DependencyObject::OnPropertiesWithMarkupExtensionsChanged() {
    _onlyPropertyWithMarkupExtension =
        _propertiesWithMarkupExtensions.size() == 1 ? _propertiesWithMarkupExtensions.front() : nullptr;
    _onlySlotWithMarkupExtension =
        _onlyPropertyWithMarkupExtension ? _slots.Find(_onlyPropertyWithMarkupExtension->GetIndex()) : nullptr;
    _onlyMarkupExtension = _onlySlotWithMarkupExtension ? _onlySlotWithMarkupExtension->GetExpression() : nullptr;
}

void DependencyObject::OnMarkupExtensionChanged(MarkupExtension& markupExtension) {
    if (const DependencyProperty* only = _onlyPropertyWithMarkupExtension) [[likely]] {
        if (_onlyMarkupExtension == &markupExtension) {
            SetValueFromMarkupExtension(*only, *_onlySlotWithMarkupExtension);
        }
        return;
    }
    OnMarkupExtensionOfSeveralChanged(markupExtension);
}

[[gnu::noinline]] void DependencyObject::OnMarkupExtensionOfSeveralChanged(MarkupExtension& markupExtension) {
    // Backwards and checked, because taking a value can remove entries.
    for (std::size_t index = _propertiesWithMarkupExtensions.size(); index-- > 0;) {
        if (index >= _propertiesWithMarkupExtensions.size()) {
            continue;
        }
        const DependencyProperty& property = *_propertiesWithMarkupExtensions[index];
        if (Slot& slot = *_slots.Find(property.GetIndex()); slot.GetExpression() == &markupExtension) {
            SetValueFromMarkupExtension(property, slot);
        }
    }
}

[[gnu::always_inline]] inline DependencyObject::PendingChange DependencyObject::TakeMarkupExtensionValue(
    const DependencyProperty& property, Slot& slot) {
    if (const Value* value = FindForwardedValue(property, slot); value && CanStoreDirectly(property, slot)) [[likely]] {
        return StoreDirectly(property, slot, *value);
    }
    return ReadAndStoreMarkupExtensionValue(property, slot);
}

[[gnu::noinline]] DependencyObject::PendingChange DependencyObject::ReadAndStoreMarkupExtensionValue(
    const DependencyProperty& property, Slot& slot) {
    bool fits = false;
    Value value = ReadMarkupExtension(property, slot, fits);
    if (!fits && !value.IsNull() && !property.Accepts(value)) {
        throw DependencyPropertyException(
            "Setting value of {0} property with incompatible type. Trying to set with type "
            "{1} when the property's type is {2}.",
            property.GetName(), value.GetType()->GetFullName(), property.GetValueType().GetFullName());
    }
    return StoreChange(property, slot, value, false);
}

void DependencyObject::SetValueFromMarkupExtension(const DependencyProperty& property, Slot& slot) {
    const MarkupExtension& markupExtension = *slot.GetExpression();
    if (PendingChange pending = TakeMarkupExtensionValue(property, slot); pending.IsToPublish) {
        Publish(slot, pending.Change);
    }
    if (markupExtension.IsOneTime() && slot.GetExpression() == &markupExtension && markupExtension.HasValue() &&
        !markupExtension.GetValue().IsNull()) {
        RemoveMarkupExtension(property);
    }
}

Value DependencyObject::ReadOwnMarkupExtension(const DependencyProperty& property, Slot& slot) const {
    Value value = slot.GetExpression()->HasValue() ? slot.GetExpression()->GetValue() : Value();
    return value.IsNull() ? property.GetZeroValue() : value;
}

// A bound property is read live from its source. Without this short cut every read, and so every hop of a
// change, would walk the whole chain of bindings behind it.
PropertyReference DependencyObject::GetForwardedProperty(const DependencyProperty& property, Slot& slot) const {
    ExpressionExtras& extras = slot.GetExpressionExtras();
    PropertyReference& source = extras.ForwardedSource;
    if (extras.ForwardedVersion == forwardingVersion) [[likely]] {
        return source;
    }
    source = {};
    extras.ForwardedSlot = nullptr;
    extras.ForwardedVersion = forwardingVersion;
    slot.IsForwardedLoose = false;
    const PropertyReference next = slot.GetExpression()->GetForwardedProperty();
    if (!next.Object) {
        return {};
    }
    // A value read in its place is stored as it lies, which a property that holds its objects weakly may not do: its
    // source may hold them strongly.
    const bool isHeldWeakly = property._typed.IsWeak;
    if (!HaveSameValues(property, *next.Property)) {
        if (next.Property->GetValueType() != TypeOf<Value>()) {
            return {};
        }
        source = next;
        extras.ForwardedSlot = isHeldWeakly ? nullptr : FindSlotReadAsStored(next);
        slot.IsForwardedLoose = true;
        return next;
    }
    PropertyReference further;
    bool isFurtherLoose = false;
    if (Slot* nextSlot = next.Object->FindSlot(*next.Property);
        nextSlot && nextSlot->HasExpression && !next.Property->_behaviour.Converter) {
        further = next.Object->GetForwardedProperty(*next.Property, *nextSlot);
        isFurtherLoose = nextSlot->IsForwardedLoose;
    }
    source = further.Object ? further : next;
    extras.ForwardedSlot = isHeldWeakly ? nullptr : FindSlotReadAsStored(source);
    slot.IsForwardedLoose = further.Object && isFurtherLoose;
    return source;
}

const DependencyObject::Slot* DependencyObject::FindSlotReadAsStored(const PropertyReference& source) {
    return source.Property->_behaviour.Converter ? nullptr : source.Object->FindSlot(*source.Property);
}

void DependencyObject::InvalidateForwardedProperties() {
    ++forwardingVersion;
}

} // namespace Zemra::Zarar::Core
