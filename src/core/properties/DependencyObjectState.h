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

} // namespace Zemra::Zarar::Core
