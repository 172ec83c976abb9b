#pragma once

// What the source files of DependencyObject share. Nothing else includes it.

#include "core/markup/MarkupExtension.h"
#include "core/properties/DependencyObject.h"
#include "core/properties/DependencyPropertyRegistry.h"
#include "core/properties/HandlerList.h"
#include "core/properties/HeldValue.h"

namespace Zemra::Zarar::Core {

using PropertyChangedEvent = Event<DependencyObject&, const DependencyPropertyChangedEventArgs&>;

/// Where a chain of plain bindings that feeds a property begins; valid for one version only.
struct Forwarding {
    PropertyReference Source;
    std::uint64_t Version = 0;
    /// The source takes any value, so a value read there is used only when the property takes it too.
    bool IsLoose = false;
};

/// All that one object keeps for one property. It stays where it is for the life of the object.
struct DependencyObject::Slot {
    Value GetStoredValue(const DependencyProperty& property) const {
        return IsSet ? Stored.Get() : property.GetDefaultValue();
    }

    bool IsSet = false;
    bool IsInherited = false;
    /// A coerce callback is running.
    bool IsFrozen = false;
    bool IsInvokingChangedHandlers = false;
    bool IsReadingExpression = false;
    bool IsBeingMade = false;
    HeldValue Stored;
    HandlerList<DependencyObject&, const DependencyPropertyChangedEventArgs&> Changed;
    Ref<MarkupExtensions::MarkupExtension> Expression;
    /// Read only while an expression is attached. Kept in place, since a hop along a chain of bindings reads it.
    Forwarding Forwarded;
    /// Counts the stores, so that publication can tell that a handler stored nothing.
    std::uint32_t StoreCount = 0;
    std::unique_ptr<DependencyPropertyCoerceCallback> CoerceCallback;
};

struct DependencyObject::QueuedChange {
    const DependencyProperty* Property;
    Value OldValue;
    Value NewValue;
};

struct DependencyObject::ModelAttachment {
    Ref<Object> Model;
    PropertyTable::ModelLinks& Links;
    /// The properties after this one are still to be loaded.
    int LastLinkedIndex = -1;
};

struct GlobalPropertyHandlers {
    PropertyChangedEvent Changed;
    PropertyChangedEvent ModelWritten;
};

/// Values of one property are equal when they are equal themselves, or are lists with equal items.
bool AreListsEqual(const Value& first, const Value& second);

inline bool AreValuesEqual(const Value& first, const Value& second) {
    return first == second || (first.GetObject() && AreListsEqual(first, second));
}

inline void DependencyObject::Validate(const DependencyProperty& property) const {
    if (!HasProperty(property)) [[unlikely]] {
        ThrowInvalidProperty(property);
    }
}

inline DependencyObject::Slot* DependencyObject::FindSlot(const DependencyProperty& property) const {
    Validate(property);
    return _slots[property.GetIndex()].get();
}

inline Value DependencyObject::ApplyConverter(const DependencyProperty& property, const Value& value) const {
    return property._behaviour.Converter ? property._behaviour.Converter(*this, value) : value;
}

// The store step and its publication make one frame wherever they are used. Along a chain of bindings every
// hop nests one store inside the one before, so each frame that a hop adds costs a return that the
// processor no longer predicts.

[[gnu::always_inline]] inline void DependencyObject::RunPublicationPass(
    Slot& slot, const DependencyPropertyChangedEventArgs& change) {
    const bool wasInvoking = std::exchange(slot.IsInvokingChangedHandlers, true);
    const Finally finish{[&] { slot.IsInvokingChangedHandlers = wasInvoking; }};
    if (const ClassCallback<void>& classHandler = change.Property._behaviour.Changed) {
        classHandler(*this, change);
    }
    slot.Changed(*this, change);
    Global<GlobalPropertyHandlers>().Changed(*this, change);
}

[[gnu::always_inline]] inline void DependencyObject::Publish(Slot& slot, const DependencyProperty& property,
                                                             Value oldValue, Value newValue) {
    const bool isConverted = static_cast<bool>(property._behaviour.Converter);
    // A change that a handler makes is left to the loop that called the handler.
    while (!slot.IsInvokingChangedHandlers) {
        const std::uint32_t storeCount = slot.StoreCount;
        DependencyPropertyChangedEventArgs change{
            property, std::move(oldValue), isConverted ? ApplyConverter(property, newValue) : std::move(newValue)};
        RunPublicationPass(slot, change);
        // Unless a handler stored a value, the slot holds what was just published; an object held weakly may
        // have gone meanwhile, though.
        if (slot.StoreCount == storeCount && !slot.Stored.IsLost()) [[likely]] {
            break;
        }
        if (!isConverted) {
            newValue = std::move(change.NewValue);
        }
        Value stored = slot.Stored.Get();
        if (AreValuesEqual(newValue, stored)) {
            break;
        }
        oldValue = std::exchange(newValue, std::move(stored));
    }
    if (property.IsInheritable()) {
        InvokeInheritance(property);
    }
}

[[gnu::always_inline]] inline void DependencyObject::StoreValue(const DependencyProperty& property, Value value,
                                                                bool isInherited) {
    Slot* existing = FindSlot(property);
    if (!existing) {
        if (!property._behaviour.Coerce && AreValuesEqual(property.GetDefaultValue(), value)) {
            return;
        }
        existing = (_slots[property.GetIndex()] = std::make_unique<Slot>()).get();
    }
    Slot& slot = *existing;
    if (slot.IsFrozen) {
        throw DependencyPropertyException("Trying to set a value of a frozen property: {0}", property.GetName());
    }
    Value oldValue = slot.GetStoredValue(property);
    if (property._behaviour.Coerce || slot.CoerceCallback) {
        value = Coerce(property, slot, oldValue, std::move(value));
    }
    if (AreValuesEqual(oldValue, value)) {
        return;
    }
    slot.Stored.Set(value, property._typed.IsWeak);
    ++slot.StoreCount;
    slot.IsSet = true;
    slot.IsInherited = isInherited;
    if (!isInherited && property.IsPersistent() && !(slot.Expression && _modelAttachment)) {
        SetModelValue(property, value);
    }
    if (slot.IsBeingMade) {
        return;
    }
    if (_isPublishingChanges) {
        Publish(slot, property, std::move(oldValue), std::move(value));
    } else {
        SaveChange({&property, std::move(oldValue), std::move(value)});
    }
}

} // namespace Zemra::Zarar::Core
