#include "core/properties/DependencyObjectState.h"

#include "foundation/logging/DebugHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Zemra::Zarar::Core {

using MarkupExtensions::MarkupExtension;

namespace {

struct Relays {
    bool AreAllowed = true;
};

/// Only counts up, so it needs no reset.
std::uint64_t relayedChanges = 0;

/// Hops in flight at once; a hop past them goes on in a frame of its own.
constexpr std::size_t RelayedHopsInFlight = 1024;

bool HaveSameValues(const DependencyProperty& first, const DependencyProperty& second) {
    return first.GetValueType() == second.GetValueType() && first.GetZeroValue() == second.GetZeroValue();
}

} // namespace

bool DependencyObject::HasMarkupExtensionForProperty(const DependencyProperty& property) const {
    const Slot* slot = FindMadeSlot(property);
    return slot && slot->HasExpression;
}

Ptr<MarkupExtension> DependencyObject::GetMarkupExtension(const DependencyProperty& property) const {
    const Slot* slot = FindMadeSlot(property);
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
    slot.IsValueRefused = false;
    // The value is the expression's from now on, even where it equals the one that was inherited.
    slot.IsInherited = false;
    ListPropertyWithMarkupExtension(property);
    InvalidateForwardedProperties();
    SetValueFromMarkupExtension(property, slot, true);
}

void DependencyObject::RemoveMarkupExtension(const DependencyProperty& property) {
    Slot* slot = FindMadeSlot(property);
    if (!slot || !slot->HasExpression) {
        return;
    }
    if (slot->IsFrozen) {
        throw DependencyPropertyException("Trying to remove markup extension from a frozen property: {0}",
                                          property.GetName());
    }
    const Ref<MarkupExtension> markupExtension = std::exchange(slot->GetExpressionExtras().Expression, nullptr);
    slot->HasExpression = false;
    slot->IsValueRefused = false;
    markupExtension->Changed -= {this, &DependencyObject::OnMarkupExtensionChanged};
    UnlistPropertyWithMarkupExtension(property);
    InvalidateForwardedProperties();
    markupExtension->TearDown();
    if (property.IsPersistent()) {
        SetModelValue(property, GetValueAnyType(property));
    }
}

// An object with one expression keeps its property as the only one; the list is made once a second one comes, and is
// where they are listed from then on.

std::span<const DependencyProperty* const> DependencyObject::GetPropertiesWithMarkupExtensions() const {
    if (_occasional && !_occasional->PropertiesWithMarkupExtensions.empty()) {
        return _occasional->PropertiesWithMarkupExtensions;
    }
    if (_onlyPropertyWithMarkupExtension) {
        return {&_onlyPropertyWithMarkupExtension, 1};
    }
    return {};
}

void DependencyObject::ListPropertyWithMarkupExtension(const DependencyProperty& property) {
    if (_occasional && !_occasional->PropertiesWithMarkupExtensions.empty()) {
        _occasional->PropertiesWithMarkupExtensions.push_back(&property);
    } else if (const DependencyProperty* only = _onlyPropertyWithMarkupExtension) {
        GetOccasional().PropertiesWithMarkupExtensions = {only, &property};
    } else {
        _onlyPropertyWithMarkupExtension = &property;
    }
    OnPropertiesWithMarkupExtensionsChanged();
}

void DependencyObject::UnlistPropertyWithMarkupExtension(const DependencyProperty& property) {
    if (_occasional && !_occasional->PropertiesWithMarkupExtensions.empty()) {
        std::erase(_occasional->PropertiesWithMarkupExtensions, &property);
        if (_occasional->PropertiesWithMarkupExtensions.empty()) {
            _onlyPropertyWithMarkupExtension = nullptr;
        }
    } else if (_onlyPropertyWithMarkupExtension == &property) {
        _onlyPropertyWithMarkupExtension = nullptr;
    }
    OnPropertiesWithMarkupExtensionsChanged();
}

void DependencyObject::OnPropertiesWithMarkupExtensionsChanged() {
    const std::span<const DependencyProperty* const> properties = GetPropertiesWithMarkupExtensions();
    _onlyPropertyWithMarkupExtension = properties.size() == 1 ? properties.front() : nullptr;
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
    if (!_occasional) {
        return;
    }
    const std::vector<const DependencyProperty*>& properties = _occasional->PropertiesWithMarkupExtensions;
    for (std::size_t index = properties.size(); index-- > 0;) {
        if (index >= properties.size()) {
            continue;
        }
        const DependencyProperty& property = *properties[index];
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
    Value value;
    try {
        value = ReadMarkupExtension(property, slot, fits);
    } catch (const Exception&) {
        RefuseWhatTheExpressionGives(property, slot);
    }
    if (!fits && !value.IsNull() && !property.Accepts(value)) {
        RefuseValueOfAnotherType(property, slot, value);
    }
    return StoreChange(property, slot, value, false);
}

// The failure reaches whatever brought the value, which may be the start of the lab, a setter of another element or
// the registration of the element that the expression waited for: what it says must lead the author here on its own.
void DependencyObject::RefuseValueOfAnotherType(const DependencyProperty& property, Slot& slot,
                                                const Value& value) const {
    const std::string place = PlaceForMessage();
    throw DependencyPropertyException(
        "{0}{1}the {2} of {3} cannot take {4} from {5}. Setting value of {2} property with incompatible type. Trying "
        "to set with type {6} when the property's type is {7}.",
        place, place.empty() ? "" : ": ", property.GetName(), OwnerForMessage(place), ToText(value),
        slot.GetExpression()->GetText(), value.GetType()->GetFullName(), property.GetValueType().GetFullName());
}

void DependencyObject::RefuseWhatTheExpressionGives(const DependencyProperty& property, Slot& slot) const {
    const std::string place = PlaceForMessage();
    throw DependencyPropertyException(
        Format("{0}{1}the {2} of {3} cannot take what {4} gives.", place, place.empty() ? "" : ": ", property.GetName(),
               OwnerForMessage(place), slot.GetExpression()->GetText()),
        std::current_exception());
}

void DependencyObject::SetValueFromMarkupExtension(const DependencyProperty& property, Slot& slot, bool isAttached) {
    const MarkupExtension& markupExtension = *slot.GetExpression();
    if (PendingChange pending = TakeRefusing(property, slot, isAttached); pending.IsToPublish) {
        Publish(slot, pending.Change);
    }
    if (markupExtension.IsOneTime() && slot.GetExpression() == &markupExtension && !slot.IsValueRefused &&
        markupExtension.HasValue() && !markupExtension.GetValue().IsNull()) {
        RemoveMarkupExtension(property);
    }
}

// What refuses the value, a value of another type or a converter that cannot make one, leaves the property with what
// it held, and it reads as that, not as what it refused, until its expression gives a value that it takes. Where
// refusals are told, the refusal is this object's, not that of whatever changed what the expression reads, nor of
// the element whose coming it heard of, and the change goes on to all the others.
DependencyObject::PendingChange DependencyObject::TakeRefusing(const DependencyProperty& property, Slot& slot,
                                                               bool isAttached) {
    try {
        PendingChange pending = TakeMarkupExtensionValue(property, slot);
        slot.IsValueRefused = false;
        return pending;
    } catch (const Exception&) {
        slot.IsValueRefused = true;
        const ToldRefusals told = GetToldRefusals();
        const bool isTold = told == ToldRefusals::OfChangesAndAttachments ||
                            (told == ToldRefusals::OfChanges && !isAttached && IsMadeWhole());
        if (!isTold) {
            throw;
        }
        const std::string_view held =
            isAttached ? "takes what an expression without a value gives" : "keeps what it held";
        DebugHelper::LogError(
            LogCategory::ContentOrArt,
            Format("The {0} of '{1}' {2}.", property.GetName(), ToText(GetValueAnyType(IdProperty)), held),
            std::current_exception());
    } catch (...) {
        slot.IsValueRefused = true;
        throw;
    }
    if (!isAttached) {
        return {{property, {}, {}}};
    }
    // Nothing was taken from the expression yet: it leaves the property as an expression without a value would.
    Value zero = property.GetZeroValue();
    PendingChange pending = StoreChange(property, slot, zero, false);
    slot.IsValueRefused = true;
    return pending;
}

// A change along a chain of relays is taken hop by hop in one frame, where each hop in a frame of its own would
// keep the frames of all the hops before it on the stack. A hop stores into its target and, where the next relay
// takes the change further, turns its handlers' bit on, as publication does; what each hop has left to do once the
// hops after it are done is then done from the last hop back to the first, in the order in which the frames would
// have returned. The last hop publishes as any change is published. What the hops leave to do lies off the stack,
// in a list that the runs nested in one another share, each past the hops of the run that called it, so that a chain
// split into many short runs by the links that others hear takes no more of the stack than it takes the whole way.
[[gnu::noinline]] bool DependencyObject::TakeRelayedValue(const PropertyRelay& first) {
    auto* firstSlot = static_cast<Slot*>(first.TargetSlot);
    const auto* start = static_cast<const Slot*>(first.Source);
    // Whether the start of a relay's chain holds a value that the relay may read where it lies.
    const auto holdsValue = [](const Slot& at) { return at.IsSet && !at.IsWeak; };
    if (!holdsValue(*start) || !TakesRelayedValue(*first.TargetProperty, *firstSlot, *start)) [[unlikely]] {
        return false;
    }
    if (firstSlot->_owned.GetKind() != ValueKind::Double || start->_owned.GetKind() != ValueKind::Double ||
        !first.Next || first.Next->Version != listenersVersion) [[unlikely]] {
        // Other values, and a change that goes no further than this hop, are published the whole way, which then
        // takes a frame of its own, so that this frame stays small.
        ++relayedChanges;
        if (PendingChange pending = StoreDirectly(*first.TargetProperty, *firstSlot, start->_owned);
            pending.IsToPublish) {
            Publish(*firstSlot, pending.Change);
        }
        return true;
    }
    const auto takeNumbers = [&]() __attribute__((noinline)) {
        DependencyObject* target = this;
        Slot* slot = firstSlot;
        const Slot* source = start;
        const DependencyProperty* property = first.TargetProperty;
        // Nothing but the hops runs until the last of them publishes, so the listeners are the same for all.
        const std::uint64_t listeners = listenersVersion;
        // The hops whose handlers' bits are on lie past the first of this run; a run nested in a handler that
        // this one calls adds its own and takes them off before it returns.
        static std::array<RelayedHop, RelayedHopsInFlight> hops;
        static std::size_t inFlight = 0;
        const std::size_t firstHop = inFlight;
        // Each relay taken but the last leaves a hop in flight.
        const auto countTaken = [firstHop] { relayedChanges += inFlight - firstHop + 1; };
        bool isCounted = false;
        try {
            // The count of hops in flight is kept here while the hops run, where nothing else reads it, and stored
            // before anything is called that may start a run of its own.
            std::size_t taken = inFlight;
            // The number at the start is read again only where a relay starts elsewhere: nothing stores into a start
            // while the hops run, since no expression feeds it.
            const Slot* read = nullptr;
            double next = 0;
            // Another value, at the start or in the slot, is stored and published the whole way.
            const auto storeTheWholeWay = [&](DependencyObject& at, const DependencyProperty& fed, Slot& into,
                                              const Value& value) {
                inFlight = taken;
                if (PendingChange pending = at.StoreDirectly(fed, into, value); pending.IsToPublish) {
                    at.Publish(into, pending.Change);
                }
            };
            for (const PropertyRelay* relay = &first;;) {
                Value& held = slot->_owned;
                if (source != read) [[unlikely]] {
                    if (source->_owned.GetKind() != ValueKind::Double) {
                        storeTheWholeWay(*target, *property, *slot, source->_owned);
                        break;
                    }
                    read = source;
                    next = source->_owned.GetNumber();
                }
                if (held.GetKind() != ValueKind::Double) [[unlikely]] {
                    storeTheWholeWay(*target, *property, *slot, source->_owned);
                    break;
                }
                const double old = held.GetNumber();
                if (old == next || (std::isnan(old) && std::isnan(next))) {
                    inFlight = taken;
                    break;
                }
                // A number owns nothing, so the one held is written over where it lies.
                std::construct_at(&held, next);
                const std::uint32_t storeCount = ++slot->StoreCount;
                // The one handler of the slot is the binding of the next relay, the same as when this relay was filled
                // in, since the listeners' version holds.
                const PropertyRelay* following = relay->Next;
                if (!following || !slot->IsRelayed || slot->IsInvokingChangedHandlers || taken == hops.size() ||
                    following->Version != listeners || !following->Target ||
                    // Along a chain the start is mostly the same for every relay, and holds a value for the next once
                    // it does for the first.
                    (following->Source != source && !holdsValue(*static_cast<const Slot*>(following->Source))) ||
                    !following->Target->TakesRelayedValue(*following->TargetProperty,
                                                          *static_cast<const Slot*>(following->TargetSlot),
                                                          *static_cast<const Slot*>(following->Source))) [[unlikely]] {
                    slot->IsInherited = false;
                    inFlight = taken;
                    target->PublishRelayed(*property, *slot, old, next);
                    break;
                }
                slot->IsInherited = false;
                slot->IsInvokingChangedHandlers = true;
                // The test above keeps it within the list.
                hops.data()[taken++] = {target, slot, property, old, next, storeCount};
                relay = following;
                target = relay->Target;
                slot = static_cast<Slot*>(relay->TargetSlot);
                source = static_cast<const Slot*>(relay->Source);
                property = relay->TargetProperty;
            }
            countTaken();
            isCounted = true;
            // Global handlers hear the hops only where a handler further on added one, since the relays held: the
            // question is asked again only after a hop's finishing has called out.
            const auto isHeardByAll = [listeners] {
                return listenersVersion != listeners && Global<GlobalPropertyHandlers>().Changed.HasHandlers();
            };
            bool isHeard = isHeardByAll();
            // As in the hops' run, the count of hops in flight is stored only before a call out, which may start a
            // run of its own past it and leaves it as it found it, even when it fails.
            for (std::size_t at = inFlight; at != firstHop;) {
                const RelayedHop& hop = hops.data()[--at];
                if (isHeard) [[unlikely]] {
                    // The hop is still in flight while they hear it, and a run that they call lies past it.
                    inFlight = at + 1;
                    DependencyPropertyChangedEventArgs change{*hop.Property, hop.OldValue, hop.NewValue};
                    Global<GlobalPropertyHandlers>().Changed(*hop.Target, change);
                    isHeard = isHeardByAll();
                }
                Slot& hopSlot = *hop.TargetSlot;
                const bool isStoredAgain = hopSlot.StoreCount != hop.StoreCount;
                const bool isInherited = hop.Property->IsInheritable();
                hopSlot.IsInvokingChangedHandlers = false;
                if (isStoredAgain || isInherited) [[unlikely]] {
                    inFlight = at;
                    // Copied, since a run that the hop's finishing calls takes its place.
                    const RelayedHop finishing = hop;
                    // The slot holds no object, so nothing it holds can have gone.
                    if (isStoredAgain) {
                        DependencyPropertyChangedEventArgs change{*finishing.Property, finishing.OldValue,
                                                                  finishing.NewValue};
                        finishing.Target->PublishWhatHandlersStored(hopSlot, change);
                    }
                    if (isInherited) {
                        finishing.Target->InvokeInheritance(*finishing.Property);
                    }
                    isHeard = isHeardByAll();
                }
            }
            inFlight = firstHop;
        } catch (...) {
            if (!isCounted) {
                countTaken();
            }
            // As a pass's bit does where a handler fails, those of the hops still running go off.
            for (; inFlight != firstHop; --inFlight) {
                hops[inFlight - 1].TargetSlot->IsInvokingChangedHandlers = false;
            }
            throw;
        }
    };
    takeNumbers();
    return true;
}

// What a relay checks before it stores: what can change without a change of the listeners' version. The rest was
// found when the relay was filled in.
[[gnu::always_inline]] inline bool DependencyObject::TakesRelayedValue(const DependencyProperty& property,
                                                                       const Slot& slot, const Slot& source) const {
    // Each byte of bits is read once.
    if (!slot.IsSet) [[unlikely]] {
        return false;
    }
    if (slot.IsReadingExpression || slot.IsWeak || slot.IsFrozen || slot.IsBeingMade) [[unlikely]] {
        return false;
    }
    if (slot.HasCoerceCallback || slot.IsForwardedLoose) [[unlikely]] {
        // A start that takes any value passes on only a value that the property takes as well.
        if (slot.HasCoerceCallback || !IsOfPlainKind(source._owned, property.GetZeroValue())) {
            return false;
        }
    }
    return _isPublishingChanges && !IsExpired();
}

[[gnu::noinline]] void DependencyObject::PublishRelayed(const DependencyProperty& property, Slot& slot, double oldValue,
                                                        double newValue) {
    DependencyPropertyChangedEventArgs change{property, oldValue, newValue};
    Publish(slot, change);
}

void DependencyObject::OfferRelay(const DependencyProperty& property, MarkupExtension& binding, const Handler& heard,
                                  PropertyRelay& relay) {
    relay = {.Version = listenersVersion};
    Slot* source = FindMadeSlot(property);
    if (!source || !source->Extras) {
        return;
    }
    source->IsRelayed = false;
    const HandlerList<MarkupExtension&>& listeners = binding.Changed;
    const Ptr<DependencyObject> target = Cast<DependencyObject>(Ptr<Object>(listeners.GetLoneTarget()));
    // The binding hears the property alone, hands the value on as it is, and is heard by its target alone, which it
    // feeds alone; the global handlers, which a relay leaves out, hear nothing.
    if (!Global<Relays>().AreAllowed || !binding.HasValue() || binding.IsOneTime() ||
        binding.GetForwardedProperty() != PropertyReference{this, &property} ||
        source->Extras->Changed.GetLoneTarget() != &binding || !source->Extras->Changed.Contains(heard) || !target ||
        !listeners.Contains({target, &DependencyObject::OnMarkupExtensionChanged}) ||
        target->_onlyMarkupExtension != &binding || Global<GlobalPropertyHandlers>().Changed.HasHandlers()) {
        return;
    }
    // The target takes the value where its chain begins, where that lies in a slot as the target stores it and no
    // expression feeds it; a property that holds its objects weakly has no such place.
    const DependencyProperty& fed = *target->_onlyPropertyWithMarkupExtension;
    Slot& fedSlot = *target->_onlySlotWithMarkupExtension;
    target->GetForwardedProperty(fed, fedSlot);
    const Slot* start = fedSlot.GetExpressionExtras().ForwardedSlot;
    if (!start || start->HasExpression || fed._behaviour.Coerce || (fed.IsPersistent() && !target->IsModelAttached())) {
        return;
    }
    relay.Target = target.Get();
    relay.TargetProperty = &fed;
    relay.TargetSlot = &fedSlot;
    relay.Source = start;
    // A change of the target goes on to the next relay only where nothing but its handlers hears it.
    if (fedSlot.Extras && !fed._behaviour.Converter && !fed._behaviour.Changed) {
        const auto next =
            Cast<MarkupExtensions::Bindings::Binding>(Ptr<Object>(fedSlot.Extras->Changed.GetLoneTarget()));
        relay.Next = next ? &next->GetRelay() : nullptr;
    }
    source->IsRelayed = true;
}

void DependencyObject::SetRelaysAllowed(bool areAllowed) {
    Global<Relays>().AreAllowed = areAllowed;
    ++listenersVersion;
}

std::uint64_t DependencyObject::GetRelayedChanges() {
    return relayedChanges;
}

Value DependencyObject::ReadOwnMarkupExtension(const DependencyProperty& property, Slot& slot) const {
    const MarkupExtension& expression = *slot.GetExpression();
    if (!expression.HasValue()) {
        expression.ThrowWhyItHasNoValue();
        return property.GetZeroValue();
    }
    Value value = expression.GetValue();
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
    ++listenersVersion;
}

} // namespace Zemra::Zarar::Core
