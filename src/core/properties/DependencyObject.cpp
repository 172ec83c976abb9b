// Reading, storing and publishing values. Expressions, inheritance, the model and ids have files of their own.

#include "core/properties/DependencyObject.h"

#include "core/IEngineContext.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/properties/DependencyObjectState.h"
#include "core/properties/GlobalPropertyHandlers.h"

#include <algorithm>

namespace Zemra::Zarar::Core {

bool AreListsEqual(const Value& first, const Value& second) {
    const Ptr<ListBase> firstList = Cast<ListBase>(first);
    const Ptr<ListBase> secondList = Cast<ListBase>(second);
    return firstList && secondList &&
           std::ranges::equal(firstList->GetValues(), secondList->GetValues(), AreValuesEqual);
}

DependencyObject::DependencyObject() = default;

DependencyObject::~DependencyObject() {
    InvalidateForwardedProperties();
}

void DependencyObject::Init(Ptr<MarkupExtensions::IMarkupExtensionFactory> markupExtensionFactory) {
    _table = DependencyPropertyRegistry::GetTable(RuntimeType());
    if (_table->HasDuplicateNames()) {
        throw DependencyPropertyException("Cannot fill dependency properties.");
    }
    const std::span<const DependencyProperty* const> properties = _table->GetProperties();
    if (properties.size() > std::numeric_limits<decltype(_propertyCount)>::max()) {
        throw DependencyPropertyException("A class of {0} properties has more than an object can number.",
                                          std::to_string(properties.size()));
    }
    _propertyCount = static_cast<std::uint16_t>(properties.size());
    _slots.Reserve(properties.size(), _table->GetSlotsToReserve());
    if (markupExtensionFactory) {
        GetOccasional().MarkupExtensionFactory = markupExtensionFactory;
    }
}

void DependencyObject::OccasionalDeleter::operator()(Occasional* occasional) const {
    delete occasional;
}

Ref<AttachedPropertyStorages::AttachedValues>& DependencyObject::HoldAttachedValues() {
    return GetOccasional().AttachedValues;
}

Ptr<AttachedPropertyStorages::AttachedValues> DependencyObject::FindAttachedValues() const {
    return _occasional ? _occasional->AttachedValues.Get() : nullptr;
}

constinit thread_local DependencyObject::EngineCast DependencyObject::engineCast{};

Ptr<IEngineContext> DependencyObject::FindEngineContext(Object* engine) {
    auto* const context = dynamic_cast<IEngineContext*>(engine);
    if (context) {
        engineCast = {.VTable = *reinterpret_cast<const void* const*>(engine),
                      .Offset = reinterpret_cast<char*>(context) - reinterpret_cast<char*>(engine)};
    }
    return context;
}

void DependencyObject::BelongToEngine(IEngineContext& engine, bool usesEnginesFactory) {
    _engine = ObjectOf(&engine);
    _usesEnginesFactory = usesEnginesFactory;
}

Ptr<MarkupExtensions::IMarkupExtensionFactory> DependencyObject::GetExpressionFactory() const {
    if (_usesEnginesFactory) {
        const Ptr<IEngineContext> engine = GetEngineContext();
        return engine ? engine->GetMarkupExtensionFactory() : nullptr;
    }
    return _occasional ? _occasional->MarkupExtensionFactory.Get() : nullptr;
}

void DependencyObject::ReleaseReferences() {
    for (std::size_t number = 0; number < _slots.GetCount(); ++number) {
        Slot& slot = _slots[number];
        if (slot.IsWeak || slot.GetHeld().GetObject()) {
            slot.DropHeld();
        }
        if (slot.Extras) {
            slot.Extras->Changed.Clear();
        }
        slot.IsRelayed = false;
        if (slot.Extras && slot.Extras->IsForExpressions) {
            slot.GetExpressionExtras().CoerceCallback.reset();
            slot.GetExpressionExtras().Expression = nullptr;
        }
        slot.HasCoerceCallback = false;
        slot.HasExpression = false;
    }
    _onlyPropertyWithMarkupExtension = nullptr;
    _onlySlotWithMarkupExtension = nullptr;
    _onlyMarkupExtension = nullptr;
    _slots.ForgetLeftToMake(_propertyCount);
    _slots.DropCellObjects();
    if (_occasional) {
        _occasional->PropertiesWithMarkupExtensions.clear();
        _occasional->UnpublishedChanges.clear();
        _occasional->AttachedValues = nullptr;
    }
    _inheritors.Clear();
    _followersInPlace = 0;
    InvalidateForwardedProperties();
}

const DependencyProperty* DependencyObject::FindProperty(std::string_view name) const {
    return _table ? _table->Find(name) : nullptr;
}

const DependencyProperty* DependencyObject::FindProperty(NamedProperty name) const {
    return _table ? _table->Find(name) : nullptr;
}

const DependencyProperty& DependencyObject::GetProperty(std::string_view name) const {
    const DependencyProperty* property = FindProperty(name);
    if (!property) {
        throw DependencyPropertyException("Property '{0}' is not available for this object.", name);
    }
    return *property;
}

void DependencyObject::ThrowInvalidProperty(const DependencyProperty& property) const {
    if (!_table) {
        throw DependencyPropertyException("{0} uses a property before it has called the Init of its base.",
                                          RuntimeType().GetName());
    }
    if (property.GetIndex() < 0) {
        throw DependencyPropertyException("Invalid property index: {0}", property.GetIndex());
    }
    throw DependencyPropertyException("Property '{0}' is not available for this object.", property.GetName());
}

// The parent's cell holds a share of the weak link of its object, as a slot that holds the parent does: the link,
// which the cell and the slot pass to each other with its share, reads as nothing once the object has gone, and a
// slot made again for the value holds the same link, gone or not. The link is given and taken as its number, as a
// slot holds it.

namespace {

Kit::Detail::WeakLink* LinkOfNumber(const Value& number) {
    return number.IsNull() ? nullptr
                           : reinterpret_cast<Kit::Detail::WeakLink*>(static_cast<std::uintptr_t>(number.GetInteger()));
}

void ReleaseLinkNumber(const Value& number) {
    if (Kit::Detail::WeakLink* link = LinkOfNumber(number); link && --link->Count == 0) {
        delete link;
    }
}

} // namespace

DependencyObject::SlotStore::~SlotStore() {
    for (std::size_t number = 0; number < _count; ++number) {
        (*this)[number].~Slot();
    }
    for (int index = FirstCellIndex; index < FirstCellIndex + static_cast<int>(CellCount); ++index) {
        if (HoldsCell(index)) {
            const Value emptied = EmptyCell(index);
            if (index == WeakCellIndex) {
                ReleaseLinkNumber(emptied);
            }
        }
    }
    if (_areCodesApart) {
        delete[] GetCodes();
    }
    ::operator delete(_first);
    for (FurtherBlock* block = _further; block;) {
        FurtherBlock* next = block->Next;
        ::operator delete(block->GetSlots());
        block = next;
    }
}

namespace {

struct NarrowCodes {
    bool AreAllowed = true;
};

} // namespace

void DependencyObject::SetNarrowCodesAllowed(bool areAllowed) {
    Global<NarrowCodes>().AreAllowed = areAllowed;
}

void DependencyObject::SlotStore::Reserve(std::size_t propertyCount, std::size_t slotCount) {
    static_assert(alignof(FurtherBlock) <= alignof(Slot), "a further block's end lies just after its slots");
    static_assert(sizeof(Slot) == SlotBytes, "a slot's bits and count lie in the value's last room");
    // No more slots than properties, and no more than the codes can number.
    _capacity = static_cast<std::uint8_t>(std::min({slotCount, propertyCount, WideSlots}));
    _isWide = _capacity > NarrowSlots || !Global<NarrowCodes>().AreAllowed;
    static_assert(sizeof(ThinRef<Object>) == sizeof(void*) && sizeof(OptionalText) == sizeof(void*) &&
                      sizeof(Kit::Detail::WeakLink*) == sizeof(void*),
                  "a cell holds an object, a text or a weak link in one word");
    const std::size_t slotBytes = _capacity * sizeof(Slot) + CellCount * sizeof(void*);
    // At least a word, where the place of codes in a block of their own takes theirs; it lies on a word, after the
    // words of the slots and cells.
    const std::size_t codeBytes = std::max(_isWide ? propertyCount : (propertyCount + 1) / 2, sizeof(void*));
    // The slots, then the cells, then the codes.
    auto* block = static_cast<std::byte*>(::operator new(slotBytes + codeBytes));
    _first = reinterpret_cast<Slot*>(block);
    std::fill_n(GetCodesInBlock(), codeBytes, std::uint8_t{0});
}

void** DependencyObject::SlotStore::GetCells() const {
    return reinterpret_cast<void**>(_first + _capacity);
}

void DependencyObject::SlotStore::SetCode(int index, unsigned code) {
    if (_isWide) {
        GetCodes()[index] = static_cast<std::uint8_t>(code);
        return;
    }
    std::uint8_t& pair = GetCodesInBlock()[index >> 1];
    const unsigned shift = (static_cast<unsigned>(index) & 1U) << 2;
    pair = static_cast<std::uint8_t>((pair & ~(15U << shift)) | (code << shift));
}

void DependencyObject::SlotStore::Widen(std::size_t propertyCount) {
    auto* const wide = new std::uint8_t[propertyCount];
    for (std::size_t index = 0; index < propertyCount; ++index) {
        const unsigned code = GetCode(static_cast<int>(index));
        // The numbers stay as they are, and the two codes above them move up with them.
        wide[index] = static_cast<std::uint8_t>(code > NarrowSlots ? code - NarrowSlots + WideSlots : code);
    }
    if (_areCodesApart) {
        delete[] GetCodes();
    }
    *reinterpret_cast<std::uint8_t**>(GetCodesInBlock()) = wide;
    _isWide = true;
    _areCodesApart = true;
}

Value DependencyObject::SlotStore::ReadCell(int index) const {
    if (index == TextCellIndex) {
        return Value(*static_cast<const OptionalText*>(static_cast<void*>(GetCells() + (index - FirstCellIndex))));
    }
    return Value(PeekCellObject(index));
}

Object* DependencyObject::SlotStore::PeekCellObject(int index) const {
    void* const cell = GetCells() + (index - FirstCellIndex);
    if (index == WeakCellIndex) {
        const Kit::Detail::WeakLink* link = *static_cast<Kit::Detail::WeakLink* const*>(cell);
        return link ? link->Target : nullptr;
    }
    return static_cast<const ThinRef<Object>*>(cell)->Get();
}

void DependencyObject::SlotStore::FillCell(int index, const Value& value, bool isInherited) {
    void* const cell = GetCells() + (index - FirstCellIndex);
    if (index == TextCellIndex) {
        new (cell) OptionalText(value.GetSharedText());
    } else if (index == WeakCellIndex) {
        // The number of the link, which takes a share of its own.
        Kit::Detail::WeakLink* const link = LinkOfNumber(value);
        if (link) {
            ++link->Count;
        }
        *static_cast<Kit::Detail::WeakLink**>(cell) = link;
    } else {
        new (cell) ThinRef<Object>(value.GetObject().Get());
    }
    const auto bit = static_cast<std::uint8_t>(1U << (index - FirstCellIndex));
    _cellsHeld |= bit;
    _cellsInherited = isInherited ? _cellsInherited | bit : _cellsInherited & ~bit;
}

Value DependencyObject::SlotStore::EmptyCell(int index) {
    void* const cell = GetCells() + (index - FirstCellIndex);
    // The parent's cell gives the number of its link, with the cell's share of it.
    Value value = index == WeakCellIndex ? Value(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(
                                               *static_cast<Kit::Detail::WeakLink**>(cell))))
                                         : ReadCell(index);
    if (index == TextCellIndex) {
        std::destroy_at(static_cast<OptionalText*>(cell));
    } else if (index == WeakCellIndex) {
        *static_cast<Kit::Detail::WeakLink**>(cell) = nullptr;
    } else {
        std::destroy_at(static_cast<ThinRef<Object>*>(cell));
    }
    const auto bit = static_cast<std::uint8_t>(1U << (index - FirstCellIndex));
    _cellsHeld &= static_cast<std::uint8_t>(~bit);
    _cellsInherited &= static_cast<std::uint8_t>(~bit);
    return value;
}

void DependencyObject::SlotStore::DropCellObjects() {
    for (int index = FirstCellIndex; index < FirstCellIndex + static_cast<int>(CellCount); ++index) {
        // An object that holds no cell may have no room for cells at all.
        if (!HoldsCell(index)) {
            continue;
        }
        void* const cell = GetCells() + (index - FirstCellIndex);
        if (index == WeakCellIndex) {
            // As a slot lets go of an object that it holds weakly: the cell reads null from then on.
            auto*& link = *static_cast<Kit::Detail::WeakLink**>(cell);
            if (link && --link->Count == 0) {
                delete link;
            }
            link = nullptr;
        } else if (index != TextCellIndex) {
            // Taken out first: letting go of an object may free what reads the cell.
            const ThinRef<Object> dropped = std::exchange(*static_cast<ThinRef<Object>*>(cell), nullptr);
        }
    }
}

void DependencyObject::SlotStore::SetFlag(int index, bool isHeld) {
    SetCode(index, isHeld ? HeldAsBitCode() : 0);
}

bool DependencyObject::SlotStore::IsLeftToMake(int index) const {
    if (const Slot* slot = Find(index)) {
        return slot->IsLeftToMake;
    }
    return GetCode(index) == LeftToMakeCode();
}

void DependencyObject::SlotStore::ForgetLeftToMake(std::size_t propertyCount) {
    // An object whose making failed before its block was reserved has no codes.
    if (!_first) {
        return;
    }
    for (std::size_t index = 0; index < propertyCount; ++index) {
        if (GetCode(static_cast<int>(index)) == LeftToMakeCode()) {
            SetCode(static_cast<int>(index), 0);
        }
    }
    for (std::size_t number = 0; number < _count; ++number) {
        (*this)[number].IsLeftToMake = false;
    }
}

void DependencyObject::SlotStore::SetLeftToMake(int index, bool isLeft) {
    if (Slot* slot = Find(index)) {
        slot->IsLeftToMake = isLeft;
    } else if (isLeft || GetCode(index) == LeftToMakeCode()) {
        SetCode(index, isLeft ? LeftToMakeCode() : 0);
    }
}

DependencyObject::Slot& DependencyObject::SlotStore::Make(int index, std::size_t slotsToAdd,
                                                          std::size_t propertyCount) {
    const bool isLeftToMake = GetCode(index) == LeftToMakeCode();
    if (_givenUp != 0) {
        for (std::size_t number = 0; number < _count; ++number) {
            if (Slot& slot = (*this)[number]; slot.IsGivenUp) {
                slot.IsGivenUp = false;
                slot.IsLeftToMake = isLeftToMake;
                --_givenUp;
                SetCode(index, static_cast<unsigned>(number + 1));
                return slot;
            }
        }
    }
    if (_count == WideSlots) [[unlikely]] {
        throw DependencyPropertyException("An object cannot give values to more than {0} of its properties.",
                                          std::to_string(WideSlots));
    }
    if (!_isWide && _count == NarrowSlots) [[unlikely]] {
        Widen(propertyCount);
    }
    if (_count == _capacity + _furtherCapacity) {
        const auto size =
            static_cast<std::uint8_t>(std::clamp<std::size_t>(slotsToAdd, 1, WideSlots - std::size_t{_count}));
        auto* slots = static_cast<std::byte*>(::operator new(size * sizeof(Slot) + sizeof(FurtherBlock)));
        auto* added = new (slots + size * sizeof(Slot)) FurtherBlock{.Size = size};
        FurtherBlock** last = &_further;
        while (*last) {
            last = &(*last)->Next;
        }
        *last = added;
        _furtherCapacity = static_cast<std::uint8_t>(_furtherCapacity + size);
    }
    Slot* slot = _count < _capacity ? _first + _count : &GetFurther(_count);
    new (slot) Slot();
    slot->IsLeftToMake = isLeftToMake;
    SetCode(index, ++_count);
    return *slot;
}

bool DependencyObject::SlotStore::TakeBackUnused(int index) {
    if (GetCode(index) == 0 || GetCode(index) != _count) {
        return false;
    }
    const std::size_t number = _count - std::size_t{1};
    Slot& slot = (*this)[number];
    if (slot.IsSet || slot.IsWeak || slot.Extras || slot.HasExpression || slot.HasCoerceCallback || slot.IsBeingMade) {
        return false;
    }
    const bool isLeftToMake = slot.IsLeftToMake;
    slot.~Slot();
    SetCode(index, isLeftToMake ? LeftToMakeCode() : 0);
    --_count;
    return true;
}

void DependencyObject::SlotStore::GiveUp(int index) {
    const std::size_t number = GetCode(index) - std::size_t{1};
    Slot& slot = (*this)[number];
    const bool isLeftToMake = slot.IsLeftToMake;
    slot.~Slot();
    SetCode(index, isLeftToMake ? LeftToMakeCode() : 0);
    if (number + 1 == _count && number >= _capacity && TakeBackLastBlockOfOne()) {
        return;
    }
    new (&slot) Slot();
    slot.IsGivenUp = true;
    ++_givenUp;
}

bool DependencyObject::SlotStore::TakeBackLastBlockOfOne() {
    FurtherBlock** last = &_further;
    while (*last && (*last)->Next) {
        last = &(*last)->Next;
    }
    // The last slot lies in the last block only while that block is full.
    if (!*last || (*last)->Size != 1 || _count != _capacity + _furtherCapacity) {
        return false;
    }
    ::operator delete((*last)->GetSlots());
    *last = nullptr;
    --_furtherCapacity;
    --_count;
    return true;
}

DependencyObject::Slot& DependencyObject::SlotStore::MakeForAWhile(int index, std::size_t propertyCount) {
    return Make(index, 1, propertyCount);
}

DependencyObject::Slot& DependencyObject::MakeSlot(const DependencyProperty& property) {
    if (_slots.HasRoomGivenUp()) {
        return _slots.Make(property.GetIndex(), 1, _propertyCount);
    }
    const std::size_t count = _slots.GetCount();
    const std::size_t known = _table->GetSlotsToReserve();
    if (_slots.IsFull()) {
        // Later objects of the class take room for as many slots at once.
        _table->NoteSlotsUsed(count + 1);
    }
    // An object takes room for as many as another of its class came to use, and one that outgrows all of its class
    // before it grows by a quarter at a time, so that its blocks stay few. An object given one more slot in a later
    // turn, as each item of a collection that starts to follow them, takes room for that one alone, after the first.
    return _slots.Make(property.GetIndex(), known > count ? known - count : std::max<std::size_t>(1, count / 4),
                       _propertyCount);
}

DependencyObject::Slot& DependencyObject::MakeSlotOfFlagOrValue(const DependencyProperty& property) {
    // A truth value that leaves its default keeps its slot only while it is stored and published, and is then held
    // as a bit: where the object has no room, it takes a block of one slot that goes with the slot, and the class
    // does not learn to take room for it, which every object of the class would otherwise keep unused.
    if (property._isFlag && _slots.HasNoRoom() && !_slots.HasRoomGivenUp()) {
        return _slots.MakeForAWhile(property.GetIndex(), _propertyCount);
    }
    return MakeSlot(property);
}

DependencyObject::Slot* DependencyObject::FindSlotOfFlag(const DependencyProperty& property) const {
    const int index = property.GetIndex();
    if (!_slots.HoldsFlag(index)) {
        return nullptr;
    }
    auto& self = const_cast<DependencyObject&>(*this);
    self._slots.SetFlag(index, false);
    Slot& slot = self.MakeSlot(property);
    slot.Hold(!property.GetDefaultValue().As<bool>(), false);
    slot.IsSet = true;
    return &slot;
}

DependencyObject::Slot* DependencyObject::FindSlotOfCell(const DependencyProperty& property) const {
    const int index = property.GetIndex();
    if (!_slots.HoldsCell(index)) {
        return nullptr;
    }
    auto& self = const_cast<DependencyObject&>(*this);
    // The slot is made first, so that the value stays in its cell should no slot be made.
    Slot& slot = self.MakeSlot(property);
    const bool isInherited = _slots.IsCellInherited(index);
    if (index == SlotStore::WeakCellIndex) {
        // The slot takes the link itself, with the cell's share: an object gone reads as gone there too.
        const Value number = self._slots.EmptyCell(index);
        if (!number.IsNull() && number.GetInteger() != 0) {
            slot._owned = number;
            slot.IsWeak = true;
        }
    } else {
        slot.Hold(self._slots.EmptyCell(index), false);
    }
    slot.IsSet = true;
    slot.IsInherited = isInherited;
    return &slot;
}

namespace {

struct Cells {
    bool AreAllowed = true;
};

/// Only counts up, so it needs no reset.
std::uint64_t valuesPutInCells = 0;

} // namespace

void DependencyObject::SetCellsAllowed(bool areAllowed) {
    Global<Cells>().AreAllowed = areAllowed;
}

std::uint64_t DependencyObject::GetValuesPutInCells() {
    return valuesPutInCells;
}

void DependencyObject::HoldInCellWherePlain(const DependencyProperty& property) {
    const int index = property.GetIndex();
    const Slot* slot = _slots.Find(index);
    if (!slot || !slot->IsSet || slot->Extras || slot->HasExpression || slot->HasCoerceCallback ||
        slot->IsInvokingChangedHandlers || slot->IsBeingMade || slot->IsFrozen || slot->IsReadingExpression ||
        slot->IsRelayed || property._behaviour.Converter || !Global<Cells>().AreAllowed) {
        return;
    }
    // The parent's cell takes only an object that is held weakly, gone or not; the others, a value owned.
    if (index == SlotStore::WeakCellIndex) {
        if (!slot->IsWeak || !property._typed.IsWeak) {
            return;
        }
        // The number of the slot's link, of which the cell takes a share before the slot lets go of its own.
        _slots.FillCell(index, slot->_owned, slot->IsInherited);
    } else {
        const Value* held = slot->PeekHeld();
        if (!held || !(index == SlotStore::TextCellIndex ? held->IsText() : held->GetKind() == ValueKind::Object)) {
            return;
        }
        _slots.FillCell(index, *held, slot->IsInherited);
    }
    _slots.GiveUp(index);
    ++valuesPutInCells;
    // Nothing may keep the place of a slot given up, which another property's slot may take next.
    InvalidateForwardedProperties();
}

void DependencyObject::StoreValueInNewSlot(const DependencyProperty& property, Value& value, bool isInherited) {
    if (property._behaviour.Coerce) [[unlikely]] {
        StoreCoercedInNewSlot(property, value, isInherited);
        return;
    }
    const bool isHeldAsFlag = property._isFlag && _slots.HoldsFlag(property.GetIndex());
    // Either way the value is the one that the property has already.
    if (!isHeldAsFlag && AreValuesEqual(property.GetDefaultValue(), value)) {
        return;
    }
    if (isHeldAsFlag && !AreValuesEqual(property.GetDefaultValue(), value)) {
        return;
    }
    StoreValue(property, isHeldAsFlag ? *FindSlotOfFlag(property) : MakeSlotOfFlagOrValue(property), value,
               isInherited);
    if (property._isFlag) {
        HoldAsFlagWherePlain(property);
    }
}

void DependencyObject::HoldAsFlagWherePlain(const DependencyProperty& property) {
    // The slot was made by the store that has just ended, so nothing that began before it keeps the slot; what
    // began with it or after it has ended too.
    const Slot* slot = FindMadeSlot(property);
    if (!slot || !slot->IsSet || slot->IsInherited || slot->Extras || slot->HasExpression || slot->HasCoerceCallback ||
        slot->IsWeak || slot->IsInvokingChangedHandlers || slot->IsBeingMade || slot->IsFrozen ||
        slot->IsReadingExpression) {
        return;
    }
    const Value* held = slot->PeekHeld();
    if (!held || held->GetKind() != ValueKind::Bool || AreValuesEqual(*held, property.GetDefaultValue())) {
        return;
    }
    _slots.GiveUp(property.GetIndex());
    _slots.SetFlag(property.GetIndex(), true);
    // Nothing may keep the place of a slot given up, which another property's slot may take next.
    InvalidateForwardedProperties();
}

DependencyObject::Slot& DependencyObject::GetOrCreateSlot(const DependencyProperty& property) {
    if (Slot* slot = FindSlot(property)) [[likely]] {
        return *slot;
    }
    return MakeSlot(property);
}

void DependencyObject::MakeValueWhenNeeded(const DependencyProperty& property, bool isNeededNow) {
    // A property that has a slot already has a listener.
    if (isNeededNow || FindSlot(property)) {
        MakeValue(property);
        return;
    }
    property._isMadeWhenNeeded = true;
    _slots.SetLeftToMake(property.GetIndex(), true);
}

bool DependencyObject::IsStillToBeMade(const DependencyProperty& property) const {
    return HasProperty(property) && _slots.IsLeftToMake(property.GetIndex());
}

void DependencyObject::MakeValueBeforeItsFirstStore(const DependencyProperty& property) {
    // What follows the value must be there before a value is given: made later, it would take the value given as
    // the one it found, and miss the change.
    if (property._isMadeWhenNeeded && IsStillToBeMade(property)) [[unlikely]] {
        MakeValueQuietly(property);
    }
}

void DependencyObject::MakeValueQuietly(const DependencyProperty& property) {
    _slots.SetLeftToMake(property.GetIndex(), false);
    Slot& slot = GetOrCreateSlot(property);
    slot.IsBeingMade = true;
    const Finally finish{[&] { slot.IsBeingMade = false; }};
    MakeValue(property);
}

Value DependencyObject::GetValueAnyType(const DependencyProperty& property) const {
    Slot* slot = FindMadeSlot(property);
    if ((!slot || !slot->IsSet) && property._isMadeWhenNeeded && IsStillToBeMade(property)) [[unlikely]] {
        const_cast<DependencyObject*>(this)->MakeValueQuietly(property);
        slot = FindSlot(property);
    }
    if (!slot) {
        if (property._isFlag && _slots.HoldsFlag(property.GetIndex())) {
            return !property.GetDefaultValue().As<bool>();
        }
        if (_slots.HoldsCell(property.GetIndex())) {
            return ApplyConverter(property, _slots.ReadCell(property.GetIndex()));
        }
        return ApplyConverter(property, property.GetDefaultValue());
    }
    if (slot->HasExpression) {
        if (slot->IsValueRefused) [[unlikely]] {
            return ApplyConverter(property, slot->GetStoredValue(property));
        }
        // A ring of bindings comes round to the property it began at: a read that does finds the value stored
        // there, and what it makes of that is the value after one more turn of the ring; an expression that works
        // its value out anew has none meanwhile, and would read as nothing. Where the property is still being
        // worked out, then, it reads as what it holds, and the turn is left to its own store, which publishes it:
        // so the ring turns in publications, whose bound stops one that never settles, and no read ends it with a
        // value that the property does not hold.
        const bool wasReadInCircle = slot->IsReadInCircle;
        slot->IsReadInCircle = false;
        bool fits = false;
        Value value = ReadMarkupExtension(property, *slot, fits);
        const bool isReadInCircle = slot->IsReadInCircle;
        // A read inside another of the same property is part of that one's circle.
        slot->IsReadInCircle = slot->IsReadingExpression && (wasReadInCircle || isReadInCircle);
        if ((isReadInCircle || !slot->GetExpression()->HasValue()) && slot->IsSet) {
            value = slot->GetHeld();
        }
        return ApplyConverter(property, value);
    }
    if (property._behaviour.Converter) {
        return ApplyConverter(property, slot->GetStoredValue(property));
    }
    return slot->GetStoredValue(property);
}

namespace {

template <class T>
[[gnu::noinline]] T ReadThroughValue(const DependencyObject& object, const DependencyProperty& property) {
    return object.GetValueAnyType(property).As<T>();
}

} // namespace

template <class T>
T DependencyObject::ReadPlain(const DependencyProperty& property) const {
    constexpr ValueKind kind = std::is_same_v<T, double> ? ValueKind::Double
                               : std::is_same_v<T, int>  ? ValueKind::Int
                                                         : ValueKind::Bool;
    // What `GetValueAnyType` gives where no converter reads the value and it need not be made first: the default
    // where nothing is held, a flag's other value, or the value that a slot holds without an expression in the way,
    // which a property of the type holds as exactly that kind.
    const Slot* slot = FindMadeSlot(property);
    if (!property._behaviour.Converter && !property._isMadeWhenNeeded) [[likely]] {
        if (!slot) {
            const bool isHeldAsFlag = property._isFlag && _slots.HoldsFlag(property.GetIndex());
            if constexpr (std::is_same_v<T, bool>) {
                if (isHeldAsFlag) {
                    return !property.GetDefaultValue().As<bool>();
                }
            }
            if (!isHeldAsFlag && !_slots.HoldsCell(property.GetIndex())) {
                return property.GetDefaultValue().As<T>();
            }
        } else if (!slot->HasExpression) {
            if (!slot->IsSet) {
                return property.GetDefaultValue().As<T>();
            }
            if (const Value* held = slot->PeekHeld(); held && held->GetKind() == kind) [[likely]] {
                return held->As<T>();
            }
        }
    }
    return ReadThroughValue<T>(*this, property);
}

Object* DependencyObject::PeekObject(const DependencyProperty& property, bool& isPlain) const {
    // As `ReadPlain` does, for the object that a slot holds, owned or weakly, or the default where nothing is held.
    const Slot* slot = FindMadeSlot(property);
    isPlain = false;
    if (property._behaviour.Converter || property._isMadeWhenNeeded) [[unlikely]] {
        return nullptr;
    }
    if (!slot) {
        if (const int index = property.GetIndex(); _slots.HoldsCell(index)) {
            isPlain = index != SlotStore::TextCellIndex;
            return isPlain ? _slots.PeekCellObject(index) : nullptr;
        }
        const Value& fallback = property.GetDefaultValue();
        isPlain = !property._isFlag && (fallback.IsNull() || fallback.GetKind() == ValueKind::Object);
        return fallback.GetObject().Get();
    }
    if (slot->HasExpression) {
        return nullptr;
    }
    if (!slot->IsSet) {
        const Value& fallback = property.GetDefaultValue();
        isPlain = fallback.IsNull() || fallback.GetKind() == ValueKind::Object;
        return fallback.GetObject().Get();
    }
    return slot->PeekObject(isPlain);
}

template double DependencyObject::ReadPlain<double>(const DependencyProperty& property) const;
template int DependencyObject::ReadPlain<int>(const DependencyProperty& property) const;
template bool DependencyObject::ReadPlain<bool>(const DependencyProperty& property) const;

void DependencyObject::SetValueAnyType(const DependencyProperty& property, const Value& value) {
    Value normalized = property.Normalize(value);
    PrepareSet(property, false);
    SetValueInternal(property, std::move(normalized), false);
    HoldInCellWherePossible(property);
}

void DependencyObject::StorePlain(const DependencyProperty& property, Value value, bool isProtected) {
    PrepareSet(property, isProtected);
    SetValueInternal(property, std::move(value), false);
    HoldInCellWherePossible(property);
}

void DependencyObject::ReplaceValueQuietly(const DependencyProperty& property, const Value& value) {
    Slot& slot = GetOrCreateSlot(property);
    slot.Hold(property.Normalize(value), property._typed.IsWeak);
    slot.IsSet = true;
    slot.IsInherited = false;
}

void DependencyObject::SetValueProtected(const DependencyProperty& property, const Value& value) {
    Value normalized = property.Normalize(value);
    PrepareSet(property, true);
    SetValueInternal(property, std::move(normalized), false);
    HoldInCellWherePossible(property);
}

void DependencyObject::InitializeProperty(const DependencyProperty& property, const Value& value) {
    CheckUninitialized(property);
    if (property.IsWriteProtected()) {
        SetValueProtected(property, value);
    } else {
        SetValueAnyType(property, value);
    }
}

void DependencyObject::CheckUninitialized(const DependencyProperty& property) const {
    if (const Slot* slot = FindSlot(property); slot && slot->IsSet) {
        throw DependencyPropertyException("Trying to initialize a property that already has a value: {0}.{1}",
                                          RuntimeType().GetName(), property.GetName());
    }
}

void DependencyObject::PrepareSet(const DependencyProperty& property, bool isProtected) {
    if (isProtected && !property.IsWriteProtected()) {
        throw DependencyPropertyException("Trying to set a writable property with SetValueProtected: {0}",
                                          property.GetName());
    }
    if (!isProtected && property.IsWriteProtected()) {
        throw DependencyPropertyException(
            "Setting value of a write protected property with SetValue. SetValueProtected should be used instead.");
    }
    MakeValueBeforeItsFirstStore(property);
    const Slot* slot = FindMadeSlot(property);
    if (slot && slot->HasExpression) {
        RemoveMarkupExtension(property);
    }
}

void DependencyObject::SetValueInternal(const DependencyProperty& property, Value value, bool isInherited) {
    StoreValue(property, std::move(value), isInherited);
}

void DependencyObject::StoreCoercedInNewSlot(const DependencyProperty& property, Value& value, bool isInherited) {
    StoreValue(property, MakeSlot(property), value, isInherited);
    if (const Slot* slot = FindSlot(property); slot && !slot->IsSet && _slots.TakeBackUnused(property.GetIndex())) {
        // Nothing may keep the place of a slot taken back, which another property's slot may take next.
        InvalidateForwardedProperties();
    }
}

[[gnu::noinline]] DependencyObject::PendingChange DependencyObject::Store(const DependencyProperty& property,
                                                                          Slot& slot, Value& value, bool isInherited) {
    return StoreChange(property, slot, value, isInherited);
}

namespace {

/// Passes of one publication after which its handlers are taken to feed the property without end, as a ring of
/// bindings does whose every turn stores another value (A = B + 1 with B = A + 1). Handlers that agree settle
/// within a pass or two, so the bound is far from any that do; it counts passes, not the length of the ring, since
/// each pass goes round the whole ring once.
constexpr int MaxPublicationPasses = 1000;

/// Bytes of new text that the passes of one publication may store in all, beyond which its handlers are taken to
/// feed the property without end as well: a ring whose every turn makes a longer text needs ever more memory and
/// time, and one whose turn doubles it (R = R + R) would need more than any machine has long before the passes above
/// run out. Only a turn that changed the text counts, so a ring that settles counts nothing or a turn or two, and even
/// a text as large as a whole translation file (16 MB) may change once.
constexpr std::size_t MostTextBytesOfAPublication = std::size_t{16} << 20;

std::size_t TextBytesOf(const Value& value) {
    return value.IsText() ? value.GetText().size() : 0;
}

} // namespace

std::string DependencyObject::PlaceForMessage() const {
    if (const Ptr<IEngineContext> engine = GetEngineContext(); engine && IsModelAttached()) {
        return engine->PlaceOfModel(*_model);
    }
    return {};
}

std::string DependencyObject::OwnerForMessage(const std::string& place) const {
    return Format("{0}'{1}'", place.empty() ? RuntimeType().GetName() + " " : "", ToText(GetValueAnyType(IdProperty)));
}

void DependencyObject::RefuseFeedback(const DependencyProperty& property, std::string_view how) const {
    const std::string place = PlaceForMessage();
    throw DependencyPropertyException("{0}{1}the {2} of {3} feeds itself through its bindings: they {4} without "
                                      "settling, and were stopped there.",
                                      place, place.empty() ? "" : ": ", property.GetName(), OwnerForMessage(place),
                                      how);
}

void DependencyObject::RunPublicationLoop(Slot& slot, DependencyPropertyChangedEventArgs& change) {
    const DependencyProperty& property = change.Property;
    const bool isConverted = static_cast<bool>(property._behaviour.Converter);
    // The new value as stored, where handlers are given it converted.
    Value unconverted;
    std::size_t textBytes = 0;
    // A change that a handler makes is left to the loop that called the handler.
    for (int passes = 0; !slot.IsInvokingChangedHandlers; ++passes) {
        if (passes == MaxPublicationPasses) {
            RefuseFeedback(property, Format("changed it {0} times in a row", MaxPublicationPasses));
        }
        if (textBytes > MostTextBytesOfAPublication) {
            RefuseFeedback(property, Format("made more than {0} bytes of text for it in {1} turns",
                                            MostTextBytesOfAPublication, passes));
        }
        const std::uint32_t storeCount = slot.StoreCount;
        if (isConverted) {
            unconverted = std::move(change.NewValue);
            change.NewValue = ApplyConverter(property, unconverted);
        }
        RunPublicationPass(slot, change);
        if (slot.StoreCount == storeCount && !slot.IsHeldLost()) {
            break;
        }
        Value& published = isConverted ? unconverted : change.NewValue;
        Value stored = slot.GetHeld();
        if (AreValuesEqual(published, stored)) {
            break;
        }
        textBytes += TextBytesOf(stored);
        change.OldValue = std::move(published);
        change.NewValue = std::move(stored);
    }
}

void DependencyObject::PublishWhatHandlersStored(Slot& slot, DependencyPropertyChangedEventArgs& change) {
    Value stored = slot.GetHeld();
    if (AreValuesEqual(change.NewValue, stored)) {
        return;
    }
    change.OldValue = std::move(change.NewValue);
    change.NewValue = std::move(stored);
    RunPublicationLoop(slot, change);
}

Value DependencyObject::Coerce(const DependencyProperty& property, Slot& slot, const Value& oldValue, Value value) {
    // The store goes on in the slot once the callbacks are done, whatever they let go of.
    const FreeingHold hold;
    slot.IsFrozen = true;
    const Finally thaw{[&] { slot.IsFrozen = false; }};
    if (property._behaviour.Coerce) {
        value = property.Normalize(property._behaviour.Coerce(*this, {property, oldValue, value}));
    }
    if (slot.HasCoerceCallback && *slot.GetExpressionExtras().CoerceCallback) {
        const DependencyPropertyCoerceCallback callback = *slot.GetExpressionExtras().CoerceCallback;
        value = property.Normalize(callback(oldValue, value));
    }
    return value;
}

void DependencyObject::AddCoerceCallback(const DependencyProperty& property,
                                         const DependencyPropertyCoerceCallback& callback) {
    Slot& slot = GetOrCreateSlot(property);
    if (slot.HasCoerceCallback && *slot.GetExpressionExtras().CoerceCallback) {
        throw DependencyPropertyException("Multiple coerce callbacks are not supported.");
    }
    slot.MakeExpressionExtras().CoerceCallback = std::make_unique<DependencyPropertyCoerceCallback>(callback);
    slot.HasCoerceCallback = true;
}

void DependencyObject::RemoveCoerceCallback(const DependencyProperty& property) {
    if (Slot* slot = FindMadeSlot(property); slot && slot->HasCoerceCallback) {
        slot->GetExpressionExtras().CoerceCallback.reset();
        slot->HasCoerceCallback = false;
    }
}

void DependencyObject::ClearLocalValue(const DependencyProperty& property) {
    Validate(property);
    if (property.IsWriteProtected()) {
        throw DependencyPropertyException("Clearing a value of a write protected property with ClearLocalValue. "
                                          "ClearLocalValueProtected should be used instead.");
    }
    ClearLocalValueProtected(property);
}

void DependencyObject::ClearLocalValueProtected(const DependencyProperty& property) {
    // A value still to be made is made first, so that what follows it hears it go.
    if (property._isMadeWhenNeeded && IsStillToBeMade(property)) [[unlikely]] {
        MakeValueQuietly(property);
    }
    // An inherited value in a cell, as an element's scope mostly is, has nothing of its own to clear, and needs no
    // slot to tell so: an element that changes its parent clears the scope that it registers in.
    Validate(property);
    if (const int index = property.GetIndex(); _slots.HoldsCell(index) && _slots.IsCellInherited(index)) {
        return;
    }
    Slot* slot = FindSlot(property);
    if (!slot || slot->IsInherited) {
        return;
    }
    if (slot->HasExpression) {
        RemoveMarkupExtension(property);
    }
    if (!slot->IsSet) {
        return;
    }
    SetValueInternal(property, property.GetDefaultValue(), false);
    slot->IsSet = false;
    if (property.IsInheritable() && CanInherit(property)) {
        InheritPropertyValueFrom(*_inheritanceSource, property);
    }
}

void DependencyObject::AddHandler(const DependencyProperty& property, const Handler& handler) {
    Slot& slot = GetOrCreateSlot(property);
    slot.IsRelayed = false;
    slot.GetExtras().Changed += handler;
}

void DependencyObject::AddHandlerAndInvokeOnce(const DependencyProperty& property, const Handler& handler) {
    AddHandler(property, handler);
    const Value value = GetValueAnyType(property);
    handler(*this, {property, value, value});
}

void DependencyObject::RemoveHandler(const DependencyProperty& property, const Handler& handler) {
    if (Slot* slot = FindMadeSlot(property); slot && slot->Extras) {
        slot->IsRelayed = false;
        slot->Extras->Changed -= handler;
    }
}

void DependencyObject::RemoveAllHandlers(const DependencyProperty& property) {
    if (Slot* slot = FindMadeSlot(property); slot && slot->Extras) {
        slot->IsRelayed = false;
        slot->Extras->Changed.Clear();
    }
}

void DependencyObject::FollowOwnProperty(int follower, const DependencyProperty& property, const Handler& handler) {
    const auto bit = static_cast<std::uint8_t>(1U << follower);
    if (!(_followersInPlace & bit) && ChangedHandlersCount(property) == 0) {
        Validate(property);
        _followersInPlace |= bit;
        return;
    }
    AddHandler(property, handler);
}

void DependencyObject::UnfollowOwnProperty(int follower, const DependencyProperty& property, const Handler& handler) {
    const auto bit = static_cast<std::uint8_t>(1U << follower);
    if (_followersInPlace & bit) {
        _followersInPlace &= static_cast<std::uint8_t>(~bit);
        return;
    }
    RemoveHandler(property, handler);
}

int DependencyObject::ChangedHandlersCount(const DependencyProperty& property) const {
    const Slot* slot = FindMadeSlot(property);
    return slot && slot->Extras ? slot->Extras->Changed.GetCount() : 0;
}

bool DependencyObject::InvokingChangedHandlers(const DependencyProperty& property) const {
    const Slot* slot = FindMadeSlot(property);
    return slot && slot->IsInvokingChangedHandlers;
}

void DependencyObject::InvokePropertyChangedHandlersOnce(const DependencyProperty& property) {
    const FreeingHold hold;
    const Value value = GetValueAnyType(property);
    RunPublicationPass(GetOrCreateSlot(property), {property, value, value});
}

void DependencyObject::SaveChange(QueuedChange change) {
    std::vector<QueuedChange>& unpublished = GetOccasional().UnpublishedChanges;
    std::erase_if(unpublished, [&](const QueuedChange& earlier) { return earlier.Property == change.Property; });
    unpublished.push_back(std::move(change));
}

void DependencyObject::ResumeChangePublishing() {
    if (std::exchange(_isPublishingChanges, true)) {
        return;
    }
    // Handlers may pause and resume this object again, and must find the queue empty then.
    if (!_occasional) {
        return;
    }
    std::vector<QueuedChange> changes = std::exchange(_occasional->UnpublishedChanges, {});
    try {
        for (const QueuedChange& change : changes) {
            // A copy: should a handler fail, the queue keeps every change as it was.
            DependencyPropertyChangedEventArgs published{*change.Property, change.OldValue, change.NewValue};
            Publish(GetOrCreateSlot(*change.Property), published);
        }
    } catch (...) {
        for (QueuedChange& later : std::exchange(_occasional->UnpublishedChanges, std::move(changes))) {
            SaveChange(std::move(later));
        }
        throw;
    }
}

void DependencyObject::AddGlobalHandler(const Handler& handler) {
    // A relay leaves them out, so none holds while there are any.
    ++listenersVersion;
    Global<GlobalPropertyHandlers>().Changed += handler;
}

void DependencyObject::RemoveGlobalHandler(const Handler& handler) {
    ++listenersVersion;
    Global<GlobalPropertyHandlers>().Changed -= handler;
}

namespace {

struct ClassWatches {
    std::vector<std::pair<Weak<const Object>, std::string>> Watches;
};

} // namespace

void AddClassWatch(const Object& watcher, std::string classNamePart) {
    Global<ClassWatches>().Watches.emplace_back(watcher, std::move(classNamePart));
}

void RemoveClassWatches(const Object& watcher) {
    std::erase_if(Global<ClassWatches>().Watches, [&](const auto& watch) { return watch.first.Get() == &watcher; });
}

bool AreChangesHeardGlobally(const Type& type) {
    const GlobalPropertyHandlers& handlers = Global<GlobalPropertyHandlers>();
    const int listening = handlers.Changed.GetCount() + handlers.ModelWritten.GetCount();
    if (listening == 0) {
        return false;
    }
    auto& watches = Global<ClassWatches>().Watches;
    std::erase_if(watches, [](const auto& watch) { return !watch.first; });
    // A watcher counts once, however many classes it names.
    std::vector<const Object*> watchers;
    bool isWatched = false;
    for (const auto& [watcher, part] : watches) {
        if (std::ranges::find(watchers, watcher.Get()) == watchers.end()) {
            watchers.push_back(watcher.Get());
        }
        isWatched = isWatched || type.GetName().find(part) != std::string::npos;
    }
    return isWatched || listening > std::ssize(watchers);
}

} // namespace Zemra::Zarar::Core
