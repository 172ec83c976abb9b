#pragma once

// What the source files of DependencyObject share. Nothing else includes it.

#include "core/bindings/Binding.h"
#include "core/markup/MarkupExtension.h"
#include "core/properties/DependencyObject.h"
#include "core/properties/DependencyPropertyRegistry.h"
#include "core/properties/HandlerList.h"
#include "kit/object/FreeingHold.h"

#include <cmath>

namespace Zemra::Zarar::Core {

using PropertyChangedEvent = Event<DependencyObject&, const DependencyPropertyChangedEventArgs&>;

/// What a slot needs only once it has a handler: it is made then, so that the slots of an object lie close together.
/// Most slots that have one have handlers alone, so what an expression or a coerce callback needs lies in larger
/// extras, which take the place of these when the slot is first given one.
struct DependencyObject::SlotExtras {
    SlotExtras() = default;
    SlotExtras(const SlotExtras&) = delete;

    HandlerList<DependencyObject&, const DependencyPropertyChangedEventArgs&> Changed;
    /// These are the larger extras below.
    bool IsForExpressions = false;
};

/// What a slot needs once it has had an expression or a coerce callback. What a hop along a chain of bindings reads
/// lies first after the handlers: the place that feeds the chain, then the expression.
struct DependencyObject::ExpressionExtras : SlotExtras {
    ExpressionExtras() { IsForExpressions = true; }

    // Where the chain of plain bindings that feeds the property begins, valid while `ForwardedVersion` is the
    // forwarding version. Only a slot with an expression has one, so it lies here rather than in every slot.
    std::uint64_t ForwardedVersion = 0;
    /// Where the start keeps its value, once it has a place for it, unless a converter reads it or the property
    /// holds its objects weakly; it stays where it is for the life of the start, which ends the version.
    const Slot* ForwardedSlot = nullptr;
    PropertyReference ForwardedSource;
    Ref<MarkupExtensions::MarkupExtension> Expression;
    std::unique_ptr<DependencyPropertyCoerceCallback> CoerceCallback;
};

struct DependencyObject::SlotExtrasDeleter {
    void operator()(SlotExtras* extras) const {
        if (extras->IsForExpressions) {
            delete static_cast<ExpressionExtras*>(extras);
        } else {
            delete extras;
        }
    }
};

/// All that one object keeps for one property. It stays where it is for the life of the object. The value is
/// owned, or held weakly where the property holds dependency objects (which then read as null once they are
/// gone). A weakly held object's link lies where an owned value would, as a number that the slot counts as a share
/// of the link itself, so that the bits and the count below fill the room that a value leaves at its end.
struct DependencyObject::Slot {
    Slot() = default;
    Slot(const Slot&) = delete;
    ~Slot() {
        if (IsWeak) {
            ReleaseLink();
        }
    }

    [[gnu::always_inline]] Value GetStoredValue(const DependencyProperty& property) const {
        return IsSet ? GetHeld() : property.GetDefaultValue();
    }

    [[gnu::always_inline]] Value GetHeld() const { return IsWeak ? Value(GetObserved()) : _owned; }

    /// The value where it is owned, so that it can be compared without a copy; null where it is held weakly.
    const Value* PeekHeld() const { return IsWeak ? nullptr : &_owned; }

    /// True once a weakly held object is gone.
    bool IsHeldLost() const { return IsWeak && !GetObserved(); }

    /// The object held, owned or weakly, or null where none is, nor anything else.
    [[gnu::always_inline]] Object* PeekObject(bool& isObject) const {
        if (IsWeak) {
            isObject = true;
            return GetObserved();
        }
        isObject = _owned.GetKind() == ValueKind::Object || _owned.IsNull();
        return _owned.GetObject().Get();
    }

    /// Decides about ownership whatever the class of the object.
    [[gnu::always_inline]] void Hold(const Value& value, bool isWeak) {
        if (!(isWeak && value.GetObject())) [[likely]] {
            if (IsWeak) [[unlikely]] {
                HoldOwned(value);
            } else {
                _owned = value;
            }
            return;
        }
        HoldWeakly(value);
    }

    /// Stores a value and gives the one held before, without a copy where it was owned.
    [[gnu::always_inline]] Value ExchangeHeld(const Value& value, bool isWeak) {
        Value old = IsWeak ? Value(GetObserved()) : std::move(_owned);
        Hold(value, isWeak);
        return old;
    }

    void DropHeld() { Hold(Value(), false); }

    MarkupExtensions::MarkupExtension* GetExpression() const {
        return HasExpression ? GetExpressionExtras().Expression.Get() : nullptr;
    }

    SlotExtras& GetExtras() {
        if (!Extras) [[unlikely]] {
            Extras.reset(new SlotExtras());
        }
        return *Extras;
    }

    /// The extras of a slot that has, or has had, an expression or a coerce callback.
    ExpressionExtras& GetExpressionExtras() const { return static_cast<ExpressionExtras&>(*Extras); }

    /// Makes the extras an expression or a coerce callback needs, keeping the handlers. A handler of the slot's own
    /// publication may call for them: the call in progress reads nothing of the extras it was found in once it
    /// has begun.
    ExpressionExtras& MakeExpressionExtras() {
        if (!Extras || !Extras->IsForExpressions) [[unlikely]] {
            std::unique_ptr<SlotExtras, SlotExtrasDeleter> made(new ExpressionExtras());
            if (Extras) {
                made->Changed.TakeFrom(Extras->Changed);
            }
            // The extras replaced go with `made`.
            Extras.swap(made);
        }
        return GetExpressionExtras();
    }

    /// The owned value; where the value is held weakly, the number of its link.
    [[no_unique_address]] Value _owned;
    // Bits of one byte, so that a hop along a chain of bindings tests those it needs at once. One byte, not more:
    // a hop writes a bit and then reads them all, and a read wider than the write before it waits for that write
    // to reach the cache.
    bool IsSet : 1 = false;
    bool IsInherited : 1 = false;
    /// A coerce callback is running.
    bool IsFrozen : 1 = false;
    bool IsInvokingChangedHandlers : 1 = false;
    bool IsReadingExpression : 1 = false;
    bool IsBeingMade : 1 = false;
    /// The extras hold an expression.
    bool HasExpression : 1 = false;
    /// The value is held weakly: `_owned` gives its link.
    bool IsWeak : 1 = false;
    // A byte of its own, so that the bits above are written apart from these.
    bool : 0;
    /// The extras hold a coerce callback.
    bool HasCoerceCallback : 1 = false;
    /// The start of the chain of plain bindings that feeds the property takes any value, so a value read there is
    /// used only when the property takes it too. It lies here, where a bit is free, rather than in the extras.
    bool IsForwardedLoose : 1 = false;
    /// A read of the expression came round to it again while it was read.
    bool IsReadInCircle : 1 = false;
    /// The one handler is that of a binding that was found to hand the value on as it is, whose relay may then hold:
    /// any change of the handlers turns this off.
    bool IsRelayed : 1 = false;
    /// No property has the slot: its room waits for the next slot made.
    bool IsGivenUp : 1 = false;
    /// The property's value is still to be made when needed, as the code of a property without a slot says.
    bool IsLeftToMake : 1 = false;
    /// The property refused the last value of its expression, and reads as what it holds until it takes another.
    bool IsValueRefused : 1 = false;
    /// Counts the stores, so that publication can tell that a handler stored nothing.
    std::uint32_t StoreCount = 0;
    std::unique_ptr<SlotExtras, SlotExtrasDeleter> Extras;

private:
    Kit::Detail::WeakLink* GetLink() const {
        return reinterpret_cast<Kit::Detail::WeakLink*>(static_cast<std::uintptr_t>(_owned.GetInteger()));
    }

    Object* GetObserved() const {
        const Kit::Detail::WeakLink* link = GetLink();
        return link ? link->Target : nullptr;
    }

    void ReleaseLink() {
        if (Kit::Detail::WeakLink* link = GetLink(); link && --link->Count == 0) {
            delete link;
        }
    }

    [[gnu::noinline]] void HoldOwned(const Value& value) {
        // Copied first: the copy may fail, and the link must then still be there to be let go of.
        Value owned = value;
        ReleaseLink();
        IsWeak = false;
        _owned = std::move(owned);
    }

    [[gnu::noinline]] void HoldWeakly(const Value& value) {
        // Taken first, since the value may be the one that is let go of.
        Kit::Detail::WeakLink* link = value.GetObject()->AcquireWeakLink();
        if (IsWeak) {
            ReleaseLink();
        }
        _owned = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(link));
        IsWeak = true;
    }
};

struct DependencyObject::QueuedChange {
    const DependencyProperty* Property;
    Value OldValue;
    Value NewValue;
};

/// What an object keeps only once it needs it: the list of its properties with expressions while more than one has
/// one, the changes kept while it is paused, its attached values and a factory of expressions other than its engine's.
struct DependencyObject::Occasional {
    std::vector<const DependencyProperty*> PropertiesWithMarkupExtensions;
    std::vector<QueuedChange> UnpublishedChanges;
    Ref<AttachedPropertyStorages::AttachedValues> AttachedValues;
    Weak<MarkupExtensions::IMarkupExtensionFactory> MarkupExtensionFactory;
};

inline DependencyObject::Occasional& DependencyObject::GetOccasional() {
    if (!_occasional) [[unlikely]] {
        _occasional.reset(new Occasional());
    }
    return *_occasional;
}

struct GlobalPropertyHandlers {
    PropertyChangedEvent Changed;
    PropertyChangedEvent ModelWritten;
};

/// Counts up whenever a property that a chain of bindings may read from could have become another; it needs
/// no reset.
inline std::uint64_t forwardingVersion = 1;

/// Values of one property are equal when they are equal themselves, or are lists with equal items.
bool AreListsEqual(const Value& first, const Value& second);

[[gnu::always_inline]] inline bool AreValuesEqual(const Value& first, const Value& second) {
    // Numbers, the most common by far, are told apart here.
    if (first.GetKind() == ValueKind::Double && second.GetKind() == ValueKind::Double) {
        const double a = first.GetNumber();
        const double b = second.GetNumber();
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return first == second || (first.GetObject() && AreListsEqual(first, second));
}

/// Whether a value is of the kind of a property's zero value, where that is a truth value or a number: for such
/// a property that is all that `Accepts` asks, and it is asked at every hop along a chain of bindings.
[[gnu::always_inline]] inline bool IsOfPlainKind(const Value& value, const Value& zero) {
    const ValueKind kind = value.GetKind();
    return kind == zero.GetKind() && kind >= ValueKind::Bool && kind <= ValueKind::Double;
}

inline void DependencyObject::Validate(const DependencyProperty& property) const {
    if (!HasProperty(property)) [[unlikely]] {
        ThrowInvalidProperty(property);
    }
}

struct DependencyObject::SlotStore::FurtherBlock {
    FurtherBlock* Next = nullptr;
    std::uint8_t Size = 0;

    Slot* GetSlots() { return reinterpret_cast<Slot*>(this) - Size; }
};

inline DependencyObject::Slot& DependencyObject::SlotStore::GetFurther(std::size_t number) const {
    std::size_t further = number - _capacity;
    FurtherBlock* block = _further;
    while (further >= block->Size) {
        further -= block->Size;
        block = block->Next;
    }
    return block->GetSlots()[further];
}

inline DependencyObject::Slot& DependencyObject::SlotStore::operator[](std::size_t number) const {
    if (number < _capacity) [[likely]] {
        return _first[number];
    }
    return GetFurther(number);
}

[[gnu::always_inline]] inline DependencyObject::Slot* DependencyObject::SlotStore::Find(int index) const {
    // One test for the slots of the first block, and one for those of the others: no code, which wraps around to the
    // largest number, and the two codes above the numbers are past every slot made.
    const std::size_t number = std::size_t{GetCode(index)} - 1;
    if (number < _capacity) [[likely]] {
        return _first + number;
    }
    return number < _count ? &GetFurther(number) : nullptr;
}

inline DependencyObject::Slot* DependencyObject::FindMadeSlot(const DependencyProperty& property) const {
    Validate(property);
    return _slots.Find(property.GetIndex());
}

inline DependencyObject::Slot* DependencyObject::FindSlot(const DependencyProperty& property) const {
    Validate(property);
    if (Slot* slot = _slots.Find(property.GetIndex())) [[likely]] {
        return slot;
    }
    if (property._isFlag) {
        return FindSlotOfFlag(property);
    }
    return _slots.HasCellsHeld() ? FindSlotOfCell(property) : nullptr;
}

inline Value DependencyObject::ApplyConverter(const DependencyProperty& property, const Value& value) const {
    return property._behaviour.Converter ? property._behaviour.Converter(*this, value) : value;
}

[[gnu::always_inline]] inline Value DependencyObject::GetValueQuickly(const DependencyProperty& property) const {
    // The property is known to be the object's: a binding made its reference from the object's class.
    if (const Slot* slot = _slots.Find(property.GetIndex());
        slot && slot->IsSet && !slot->HasExpression && !property._behaviour.Converter) [[likely]] {
        return slot->GetHeld();
    }
    return GetValueAnyType(property);
}

[[gnu::always_inline]] inline Value DependencyObject::ReadMarkupExtension(const DependencyProperty& property,
                                                                          Slot& slot, bool& fits) const {
    // Expressions that read each other in a circle end at the value that was taken last.
    if (slot.IsReadingExpression) {
        slot.IsReadInCircle = true;
        return slot.GetStoredValue(property);
    }
    slot.IsReadingExpression = true;
    const Finally finish{[&] { slot.IsReadingExpression = false; }};
    const ExpressionExtras& extras = slot.GetExpressionExtras();
    const PropertyReference source =
        extras.ForwardedVersion == forwardingVersion ? extras.ForwardedSource : GetForwardedProperty(property, slot);
    // What the bindings in between would have given: nothing reads as zero, a fitting value as it is. Every
    // return in the scope of the value read gives that value, so that it is made where the caller wants it.
    bool isNothing = false;
    if (source.Object) {
        // A value stored for a property of the same type fits as it is.
        const Slot* sourceSlot = extras.ForwardedSlot;
        const bool isStored = sourceSlot && sourceSlot->IsSet && !sourceSlot->HasExpression;
        Value value = isStored ? sourceSlot->GetHeld() : source.Object->GetValueQuickly(*source.Property);
        if (!slot.IsForwardedLoose) [[likely]] {
            fits = isStored;
            return value;
        }
        isNothing = value.IsNull();
        if (!isNothing && (IsOfPlainKind(value, property.GetZeroValue()) || property.Accepts(value))) {
            fits = true;
            return value;
        }
    }
    return isNothing ? property.GetZeroValue() : ReadOwnMarkupExtension(property, slot);
}

// Along a chain of bindings every hop nests one store inside the one before, so the frame that waits for a hop's
// handlers stays on the stack until the change has reached the end of the chain: it holds the change and little
// else. What comes before publication runs in a frame of its own that has returned by then, and the rare turns
// of publication (a read converter, a handler that stores again) run in frames of their own too.

[[gnu::always_inline]] inline void DependencyObject::RunPublicationPass(
    Slot& slot, const DependencyPropertyChangedEventArgs& change) {
    const bool wasInvoking = slot.IsInvokingChangedHandlers;
    slot.IsInvokingChangedHandlers = true;
    const Finally finish{[&] { slot.IsInvokingChangedHandlers = wasInvoking; }};
    if (const ClassCallback<void>& classHandler = change.Property._behaviour.Changed) {
        classHandler(*this, change);
    }
    if (slot.Extras) {
        if (!slot.IsRelayed || !RelayChange(slot)) [[unlikely]] {
            slot.Extras->Changed(*this, change);
        }
    }
    Global<GlobalPropertyHandlers>().Changed(*this, change);
}

[[gnu::always_inline]] inline void DependencyObject::Publish(Slot& slot, DependencyPropertyChangedEventArgs& change) {
    // Handlers may let go of the object, of the links that the change runs through and of those that inherit it, all of
    // which are read again on the way back: nothing is freed until the publication is over.
    const FreeingHold hold;
    const DependencyProperty& property = change.Property;
    if (!property._behaviour.Converter && !slot.IsInvokingChangedHandlers) [[likely]] {
        const std::uint32_t storeCount = slot.StoreCount;
        RunPublicationPass(slot, change);
        // Unless a handler stored a value, the slot holds what was just published; an object held weakly may
        // have gone meanwhile, though.
        if (slot.StoreCount != storeCount || slot.IsHeldLost()) [[unlikely]] {
            PublishWhatHandlersStored(slot, change);
        }
    } else {
        RunPublicationLoop(slot, change);
    }
    if (property.IsInheritable()) {
        InvokeInheritance(property);
    }
}

/// Stores the value and gives the one that the property had.
[[gnu::always_inline]] inline Value DependencyObject::TakeStoredValue(const DependencyProperty& property, Slot& slot,
                                                                      const Value& value) {
    if (slot.IsSet) {
        return slot.ExchangeHeld(value, property._typed.IsWeak);
    }
    slot.Hold(value, property._typed.IsWeak);
    return property.GetDefaultValue();
}

/// A change that the store step leaves to be published. It is made where the caller keeps it, so that its
/// values are not moved once more.
struct DependencyObject::PendingChange {
    DependencyPropertyChangedEventArgs Change;
    bool IsToPublish = false;
};

/// The value that the expression merely passes on from the property at the start of its chain, where that
/// value can be stored as it is: it lies in its slot, with no converter or expression in the way, and it is of
/// the property's type. Null where the expression must be read.
[[gnu::always_inline]] inline const Value* DependencyObject::FindForwardedValue(const DependencyProperty& property,
                                                                                const Slot& slot) {
    const ExpressionExtras& extras = slot.GetExpressionExtras();
    const Slot* source = extras.ForwardedSlot;
    if (slot.IsReadingExpression || extras.ForwardedVersion != forwardingVersion || !source || !source->IsSet ||
        source->HasExpression) [[unlikely]] {
        return nullptr;
    }
    const Value* value = source->PeekHeld();
    // A source that takes any value passes on only a value that the property takes as well.
    if (slot.IsForwardedLoose && value && !IsOfPlainKind(*value, property.GetZeroValue())) {
        return nullptr;
    }
    return value;
}

// A relay does what the binding and its target would do with a change: the binding tells its one listener, the
// target, which takes the value where its chain of bindings begins and stores it as it lies. What it checks here is
// what can change without a change of the listeners' version; the rest was found when the relay was filled in.

[[gnu::always_inline]] inline bool DependencyObject::RelayChange(const Slot& slot) {
    const Object* listener = slot.Extras->Changed.GetLoneTarget();
    if (!listener) [[unlikely]] {
        return false;
    }
    const PropertyRelay& relay = static_cast<const MarkupExtensions::Bindings::Binding*>(listener)->GetRelay();
    if (relay.Version != listenersVersion || !relay.Target) [[unlikely]] {
        return false;
    }
    return relay.Target->TakeRelayedValue(relay);
}

/// What a hop along a chain of relays has left to do once the hops after it are done.
struct DependencyObject::RelayedHop {
    DependencyObject* Target;
    Slot* TargetSlot;
    const DependencyProperty* Property;
    double OldValue;
    double NewValue;
    std::uint32_t StoreCount;
};

/// Whether the store step would do no more with the value of the slot's expression than compare, store and
/// publish it. Nothing is written back while an expression feeds the property, but a persistent property of an
/// object without a model refuses every store.
[[gnu::always_inline]] inline bool DependencyObject::CanStoreDirectly(const DependencyProperty& property,
                                                                      const Slot& slot) const {
    return slot.IsSet && !slot.IsWeak && !slot.IsFrozen && !slot.HasCoerceCallback && !slot.IsBeingMade &&
           !property._behaviour.Coerce && _isPublishingChanges &&
           (!property.IsPersistent() || (slot.HasExpression && IsModelAttached()));
}

/// The store step for a value that `CanStoreDirectly` allows: the values are copied where they end up, and held as
/// they are, since a property that holds its objects weakly has no place of its source's to read them from.
[[gnu::always_inline]] inline DependencyObject::PendingChange DependencyObject::StoreDirectly(
    const DependencyProperty& property, Slot& slot, const Value& value) {
    Value& held = slot._owned;
    // Numbers, the most common by far, hold nothing to share or let go of: each value is made anew from its number.
    if (held.GetKind() == ValueKind::Double && value.GetKind() == ValueKind::Double) [[likely]] {
        const double old = held.GetNumber();
        const double next = value.GetNumber();
        if (old == next || (std::isnan(old) && std::isnan(next))) {
            return {{property, {}, {}}};
        }
        PendingChange pending{{property, old, next}, true};
        held = next;
        ++slot.StoreCount;
        slot.IsInherited = false;
        return pending;
    }
    if (AreValuesEqual(held, value)) {
        return {{property, {}, {}}};
    }
    PendingChange pending{{property, held, value}, true};
    held = value;
    ++slot.StoreCount;
    slot.IsInherited = false;
    return pending;
}

[[gnu::always_inline]] inline DependencyObject::PendingChange DependencyObject::StoreChange(
    const DependencyProperty& property, Slot& slot, Value& value, bool isInherited) {
    if (slot.IsFrozen) {
        throw DependencyPropertyException("Trying to set a value of a frozen property: {0}", property.GetName());
    }
    if (property._behaviour.Coerce || slot.HasCoerceCallback) [[unlikely]] {
        value = Coerce(property, slot, slot.GetStoredValue(property), std::move(value));
    }
    // The held value is compared where it lies, and moved out rather than copied.
    const Value* held = slot.IsSet ? slot.PeekHeld() : &property.GetDefaultValue();
    if (held ? AreValuesEqual(*held, value) : AreValuesEqual(slot.GetHeld(), value)) {
        return {{property, {}, {}}};
    }
    Value oldValue = TakeStoredValue(property, slot, value);
    ++slot.StoreCount;
    slot.IsSet = true;
    slot.IsInherited = isInherited;
    if (!isInherited && property.IsPersistent() && !(slot.HasExpression && IsModelAttached())) {
        SetModelValue(property, value);
    }
    if (slot.IsBeingMade) {
        return {{property, {}, {}}};
    }
    if (!_isPublishingChanges) {
        SaveChange({&property, std::move(oldValue), std::move(value)});
        return {{property, {}, {}}};
    }
    return {{property, std::move(oldValue), std::move(value)}, true};
}

[[gnu::always_inline]] inline void DependencyObject::StoreValue(const DependencyProperty& property, Value value,
                                                                bool isInherited) {
    if (Slot* existing = FindMadeSlot(property)) [[likely]] {
        StoreValue(property, *existing, value, isInherited);
        return;
    }
    if (_slots.HoldsCell(property.GetIndex())) [[unlikely]] {
        StoreValue(property, *FindSlotOfCell(property), value, isInherited);
        return;
    }
    // A default stores nothing where nothing can make another value of it, or hold the other value as a bit.
    if (!property._behaviour.Coerce && !property._isFlag && AreValuesEqual(property.GetDefaultValue(), value)) {
        return;
    }
    StoreValueInNewSlot(property, value, isInherited);
}

[[gnu::always_inline]] inline void DependencyObject::StoreValue(const DependencyProperty& property, Slot& slot,
                                                                Value& value, bool isInherited) {
    if (PendingChange pending = Store(property, slot, value, isInherited); pending.IsToPublish) {
        Publish(slot, pending.Change);
    }
}

} // namespace Zemra::Zarar::Core
