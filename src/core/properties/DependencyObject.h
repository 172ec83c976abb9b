#pragma once

#include "core/properties/IDependencyObject.h"
#include "core/properties/InheritorList.h"
#include "core/properties/PropertyTableHold.h"
#include "kit/object/ThinRef.h"

#include <memory>

namespace Zemra::Zarar::Core {

namespace AttachedPropertyStorages {
class AttachedValues;
}

namespace MarkupExtensions {
class IMarkupExtensionFactory;
}

class IEngineContext;
class PropertyTable;
struct PropertyModelLinks;
enum class NamedProperty;

/// The base of every view model: an object whose registered properties announce their changes, inherit
/// from a parent, can be fed by expressions, and are written back into the model that they came from.
/// A property takes up room only once it has a value, a handler or an expression.
class DependencyObject : public Object, public virtual Interfaces::IDependencyObject {
    OBJECT(DependencyObject, Object)

public:
    using Handler = DependencyPropertyChangedEventHandler;

    /// The default source of the object's bindings.
    static const Property<Weak<DependencyObject>> DataContextProperty;
    /// The scope in which the object's bindings look ids up.
    static const Property<Ref<HierarchicalDictionary>> LookupProperty;
    /// The scope in which the object is found under its own id.
    static const Property<Ref<HierarchicalDictionary>> LookupToRegisterSelfProperty;
    /// An empty id is replaced by a generated one.
    static const Property<std::string> IdProperty;

    DependencyObject();
    DependencyObject(const DependencyObject&) = delete;
    ~DependencyObject() override;

    /// Without a factory the object cannot take expression texts.
    void Init(Ptr<MarkupExtensions::IMarkupExtensionFactory> markupExtensionFactory = nullptr);

    DependencyObject& AsDependencyObject() final { return *this; }
    const DependencyObject& AsDependencyObject() const final { return *this; }

    std::string GetId() const final { return Get(IdProperty); }
    std::string GetIdText() const final { return GetId(); }
    void SetId(const std::string& id) { Set(IdProperty, id); }
    Ptr<DependencyObject> GetDataContext() const final { return Get(DataContextProperty); }
    void SetDataContext(Ptr<DependencyObject> dataContext) { Set(DataContextProperty, dataContext); }
    Ptr<HierarchicalDictionary> GetLookup() const final { return Get(LookupProperty); }
    Ptr<HierarchicalDictionary> GetLookupToRegisterSelf() const final { return Get(LookupToRegisterSelfProperty); }

    /// The engine that was given with the model.
    Ptr<IEngineContext> GetEngineContext() const { return EngineContextOf(_engine.Get()); }
    /// The engine interface of an engine's object, or null.
    static Ptr<IEngineContext> EngineContextOf(Object* engine) {
        if (engine && *reinterpret_cast<const void* const*>(engine) == engineCast.VTable) {
            return reinterpret_cast<IEngineContext*>(reinterpret_cast<char*>(engine) + engineCast.Offset);
        }
        return FindEngineContext(engine);
    }

    // Values

    template <class T>
    typename Property<T>::Access Get(const Property<T>& property) const {
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int> || std::is_same_v<T, bool>) {
            return ReadPlain<T>(property);
        } else if constexpr (Kit::Detail::Handle<T>) {
            bool isPlain = false;
            Object* const object = PeekObject(property, isPlain);
            return isPlain ? property.FromObject(object) : property.FromValue(GetValueAnyType(property));
        } else {
            return property.FromValue(GetValueAnyType(property));
        }
    }

    /// A number or a truth value as `GetValueAnyType` reads it, taken where it lies when nothing stands between:
    /// most of what view models read is of these, and needs no value made for it on the way.
    template <class T>
    T ReadPlain(const DependencyProperty& property) const;
    /// The same for a property that holds an object: the object, or null, that `GetValueAnyType` would give, and
    /// whether it could be taken so; where it could not, the value must be read.
    Object* PeekObject(const DependencyProperty& property, bool& isPlain) const;

    /// Detaches the property's expression. A value equal to the present one changes nothing, so the
    /// property goes on inheriting.
    template <class T>
    void Set(const Property<T>& property, const typename Property<T>::Access& value) {
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int> || std::is_same_v<T, bool>) {
            StorePlain(property, Value(value), false);
        } else {
            SetValueAnyType(property, property.ToValue(value));
        }
    }

    Value GetValueAnyType(const DependencyProperty& property) const final;
    void SetValueAnyType(const DependencyProperty& property, const Value& value) final;
    /// Stores a value as if the one held had been changed in place: no coercion, no write protection, no
    /// handler and no write-back hear of it. For the few places that edit a held vector where it lies.
    void ReplaceValueQuietly(const DependencyProperty& property, const Value& value);

    /// Takes a text as a document would give it: a value, an element id or an expression.
    void SetValueFromString(const DependencyProperty& property, const std::optional<std::string>& value) final;

    /// These give a property its first value, also a write-protected one.
    void InitializeProperty(const DependencyProperty& property, const Value& value) final;
    void InitializePropertyFromString(const DependencyProperty& property, const std::optional<std::string>& value);

    /// Goes back to the default or the inherited value.
    void ClearLocalValue(const DependencyProperty& property) final;

    /// One for each property; it runs after that of the class.
    void AddCoerceCallback(const DependencyProperty& property, const DependencyPropertyCoerceCallback& callback) final;
    void RemoveCoerceCallback(const DependencyProperty& property) final;

    std::span<const DependencyProperty* const> GetDependencyProperties() const final {
        return {_table.GetProperties(), _propertyCount};
    }
    const DependencyProperty* FindProperty(std::string_view name) const;
    const DependencyProperty* FindProperty(NamedProperty name) const;
    const DependencyProperty& GetProperty(std::string_view name) const;

    bool HasProperty(const DependencyProperty& property) const final {
        const auto index = static_cast<std::size_t>(property.GetIndex());
        return index < _propertyCount && _table.GetProperties()[index] == &property;
    }

    bool HasMarkupExtensionForProperty(const DependencyProperty& property) const final;
    Ptr<MarkupExtensions::MarkupExtension> GetMarkupExtension(const DependencyProperty& property) const final;

    // Changes. The handlers of one property never run nested: what they change is published afterwards.

    void AddHandler(const DependencyProperty& property, const Handler& handler) final;
    /// Also calls the handler with the present value as both old and new.
    void AddHandlerAndInvokeOnce(const DependencyProperty& property, const Handler& handler) final;
    void RemoveHandler(const DependencyProperty& property, const Handler& handler) final;
    void RemoveAllHandlers(const DependencyProperty& property);
    int ChangedHandlersCount(const DependencyProperty& property) const;
    void InvokePropertyChangedHandlersOnce(const DependencyProperty& property) final;

    /// While paused, the last change of each property is kept for later. Pauses do not nest.
    void PauseChangePublishing() { _isPublishingChanges = false; }
    void ResumeChangePublishing();

    /// Which refusals of what an expression gives a property are told and passed by: a value of another type, a
    /// converter that cannot convert or a path that cannot be followed. Such a refusal is told once, naming the
    /// element, the property and the expression; the property keeps what it held, and whatever brought the value goes
    /// on to everyone else, so that no element is left half made. Where it is not told, it ends what brought it, as
    /// at the start of a lab, which the author's fault must stop.
    enum class ToldRefusals {
        None,
        /// As what an expression of an object that has been made reads changes, and what a subscriber of an id
        /// throws as an object registers under it: once the lab runs, until it ends.
        OfChanges,
        /// Also as an expression is attached, where the property takes what an expression without a value gives:
        /// as the engine resumes a save, which the lab itself made as it ran.
        OfChangesAndAttachments,
    };
    static void SetToldRefusals(ToldRefusals told);
    static ToldRefusals GetToldRefusals();

    /// These hear every change of every object.
    static void AddGlobalHandler(const Handler& handler);
    static void RemoveGlobalHandler(const Handler& handler);

    /// These hear every write into a model, with the values as the model holds them.
    static void AddPersistentPropertyGlobalHandler(const Handler& handler);
    static void RemovePersistentPropertyGlobalHandler(const Handler& handler);

    // Inheritance

    bool IsPropertyValueInherited(const DependencyProperty& property) const final;
    /// The objects that inherit from this one.
    int InheritorsCount() const { return _inheritors.GetCount(); }

    /// Drops objects, expressions and handlers without telling anybody.
    void ReleaseReferences() override;

    /// For bindings: the property that one of them reads from may have become another.
    static void InvalidateForwardedProperties();

    /// For a binding whose path ends at the property, told by `heard` of its change: where the binding hands the
    /// value on as it is to the one property that it feeds, and nothing else hears either of them, the relay is
    /// filled in, and the next change of the property goes straight into that one. The relay is filled in with no
    /// target otherwise; either way it holds until the listeners' version changes.
    void OfferRelay(const DependencyProperty& property, MarkupExtensions::MarkupExtension& binding,
                    const Handler& heard, PropertyRelay& relay);

    /// Relays are allowed unless this turns them off; a change gives the same values and changes in the same order
    /// either way, which is what tests compare.
    static void SetRelaysAllowed(bool areAllowed);
    /// Cells hold the scopes and the id unless this turns them off; values, changes and their order are the same
    /// either way, which is what tests compare.
    static void SetCellsAllowed(bool areAllowed);
    /// How many values have been put into cells since the process began.
    static std::uint64_t GetValuesPutInCells();
    /// Objects number their slots in half a byte each unless this turns that off, which has each number its slots in a
    /// byte from the start; values, changes and their order are the same either way, which is what tests compare.
    static void SetNarrowCodesAllowed(bool areAllowed);

    /// How many changes relays have taken straight into their targets since the process began.
    static std::uint64_t GetRelayedChanges();

protected:
    void SetLookup(Ptr<HierarchicalDictionary> lookup) { Set(LookupProperty, lookup); }
    void SetLookupToRegisterSelf(Ptr<HierarchicalDictionary> lookup) { Set(LookupToRegisterSelfProperty, lookup); }

    /// The protected setters are for write-protected properties, and refuse all others.
    template <class T>
    void SetProtected(const Property<T>& property, const typename Property<T>::Access& value) {
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int> || std::is_same_v<T, bool>) {
            StorePlain(property, Value(value), true);
        } else {
            SetValueProtected(property, property.ToValue(value));
        }
    }

    /// `SetValueAnyType`, or `SetValueProtected`, for a number or truth value of the property's own type, which
    /// its normalization would give back as it is.
    void StorePlain(const DependencyProperty& property, Value value, bool isProtected);

    void SetValueProtected(const DependencyProperty& property, const Value& value);
    void SetValueFromStringProtected(const DependencyProperty& property, const std::optional<std::string>& value);
    void ClearLocalValueProtected(const DependencyProperty& property);

    /// The object owns the expression until it is removed, which tears it down.
    void AddMarkupExtension(const DependencyProperty& property, Ptr<MarkupExtensions::MarkupExtension> markupExtension);
    void RemoveMarkupExtension(const DependencyProperty& property);

    bool InvokingChangedHandlers(const DependencyProperty& property) const;

    Ptr<DependencyObject> GetInheritanceSource() const { return _inheritanceSource; }
    void SetInheritanceSource(Ptr<Interfaces::IDependencyObject> source);
    void InheritPropertyValueFrom(Interfaces::IDependencyObject& source, const DependencyProperty& property);
    void OnInheritanceSourcePropertyChanged(const DependencyProperty& property);
    /// Lets the inheritors take the property again.
    void InvokeInheritance(const DependencyProperty& property) { _inheritors.Tell(property); }

    /// Links each persistent property to the model's member of the same name, and loads it from there.
    void AttachModel(Object& model, Ptr<IEngineContext> engine);
    /// Holds the model that `AttachModel` is to attach, for what reads it before; it attaches nothing.
    void HoldModel(Object& model) { _model = model; }
    /// The model attached, or held to be attached; null before.
    Ptr<Object> GetHeldModel() const { return _model; }
    /// For an object whose engine is known before its model is attached. With `usesEnginesFactory` it makes its
    /// expressions with the engine's factory, as it would with that factory given to `Init`.
    void BelongToEngine(IEngineContext& engine, bool usesEnginesFactory);

    /// Has `MakeValue` called for the property: now, or else when it is first read, and then without any handler
    /// hearing of it. For what is costly and seldom used, such as an empty collection of each of many objects.
    void MakeValueWhenNeeded(const DependencyProperty& property, bool isNeededNow);
    virtual void MakeValue(const DependencyProperty& /*property*/) {}

    /// Null while the value is still to be made.
    template <class T>
    Ptr<T> GetIfMade(const Property<Ref<T>>& property) const {
        return IsStillToBeMade(property) ? nullptr : Get(property);
    }

    /// Called when the object's id is already taken in its scope.
    virtual void ThrowNotRegisteredException(const std::string& message);
    /// Whether the object has been made: until then, what its expressions give it as it takes its place is part of
    /// its making, whose fault a refusal of it is, and not of whatever changed.
    virtual bool IsMadeWhole() const { return true; }

    // A handler of the object's own property that it adds before anything else follows the property runs first after
    // the property's class callback. The class callback may then run it in its place, through `RunFollowerInPlace`
    // and `OnFollowerInPlace`, and the slot keeps no room for handlers: most objects are followed so by their own
    // classes alone. Each follower has a number below 8 that its classes agree on. It is the class's own: it follows
    // until it is stopped or the object lets go of everything, whoever removes all the handlers of the property.

    /// Follows in place where no handler is on the property yet, and adds the handler anywhere else, so that it
    /// runs where it would have run as a handler.
    void FollowOwnProperty(int follower, const DependencyProperty& property, const Handler& handler);
    /// Stops one follow: the one in place first, as a removal takes the first equal handler.
    void UnfollowOwnProperty(int follower, const DependencyProperty& property, const Handler& handler);
    /// For a class callback, after its own work.
    void RunFollowerInPlace(int follower) {
        if ((_followersInPlace >> follower) & 1U) {
            OnFollowerInPlace(follower);
        }
    }
    virtual void OnFollowerInPlace(int /*follower*/) {}
    /// The follower of the id, which the id's class callback runs.
    static constexpr int IdFollower = 0;

private:
    friend class AttachedPropertyStorages::AttachedValues;
    friend class InheritorList;

    struct Slot;
    struct SlotExtras;
    struct ExpressionExtras;
    struct SlotExtrasDeleter;
    struct PendingChange;
    struct QueuedChange;
    struct RelayedHop;
    struct Occasional;
    struct OccasionalDeleter {
        void operator()(Occasional* occasional) const;
    };

    /// Where the object keeps its slots. The first lie side by side in one block, as many as the objects of the
    /// class have come to need, beside a code for each property that numbers its slot or tells what it holds without
    /// one; the rest lie in blocks added as needed, each of as many slots as the objects of the class were seen to
    /// need beyond those the object has. Objects are mostly made all at once and then given values in turns (loaded,
    /// activated, shown), so that the first of them learns what each turn needs before the others take room for it.
    /// A slot stays where it is while its property has it; a slot given up leaves its room to the next one made.
    ///
    /// An object that numbers few slots, as nearly all do, keeps the codes in half a byte each; one that comes to
    /// number more keeps them in a byte each, in a block of their own once it outgrows the half bytes.
    class SlotStore {
    public:
        SlotStore() = default;
        SlotStore(const SlotStore&) = delete;
        ~SlotStore();

        void Reserve(std::size_t propertyCount, std::size_t slotCount);
        /// Whether the property has a slot, holds its value as a bit or holds it in a cell.
        bool Has(int index) const {
            const unsigned code = GetCode(index);
            return (code != 0 && code != LeftToMakeCode()) || HoldsCell(index);
        }
        /// Whether the property's value is still to be made when needed: its code while it has no slot, a bit of
        /// its slot while it has one.
        bool IsLeftToMake(int index) const;
        void SetLeftToMake(int index, bool isLeft);
        void ForgetLeftToMake(std::size_t propertyCount);
        /// Whether the property, which has no slot, holds the other value than its default: its code says so.
        bool HoldsFlag(int index) const { return GetCode(index) == HeldAsBitCode(); }
        void SetFlag(int index, bool isHeld);
        /// Whether the property, which has no slot, holds its value in a cell of one word: the scopes, the id and
        /// the parent, which nearly every object of a lab has and seldom changes, take a word each there where a slot
        /// takes five. A value in a cell is set, and inherited as its bit says.
        bool HoldsCell(int index) const {
            const auto cell = static_cast<unsigned>(index - FirstCellIndex);
            return cell < CellCount && ((_cellsHeld >> cell) & 1U);
        }
        bool HasCellsHeld() const { return _cellsHeld != 0; }
        bool IsCellInherited(int index) const { return (_cellsInherited >> (index - FirstCellIndex)) & 1U; }
        /// The value in the cell; null once the object has let go of what it held, or the object held weakly is
        /// gone.
        Value ReadCell(int index) const;
        /// The object in the cell of a scope or of the parent, or null, as `ReadCell` gives it.
        Object* PeekCellObject(int index) const;
        /// Puts a value that a cell can hold into the cell, which is free.
        void FillCell(int index, const Value& value, bool isInherited);
        /// Frees the cell and gives what it held.
        Value EmptyCell(int index);
        /// Lets go of the objects that cells hold, which then read as null.
        void DropCellObjects();
        Slot* Find(int index) const;
        /// The property has no slot yet. Where the slots that the object has room for are all taken, room is
        /// added for this many more at once.
        Slot& Make(int index, std::size_t slotsToAdd, std::size_t propertyCount);
        /// Takes back the slot last made, where nothing has come to it: no value, handler, expression or coerce
        /// callback. Its room stays for the next.
        bool TakeBackUnused(int index);
        /// Takes the property's slot back, whatever it holds; its room goes to the next slot made, or, where it is
        /// the last slot and lies alone in the last block, the block goes with it.
        void GiveUp(int index);
        /// The property has no slot yet and the object no room: a block of one slot is added for it, as for a slot
        /// that is given up again once it is stored.
        Slot& MakeForAWhile(int index, std::size_t propertyCount);
        bool HasRoomGivenUp() const { return _givenUp != 0; }
        /// The slots made, those given up included.
        std::size_t GetCount() const { return _count; }
        bool IsFull() const { return _count >= _capacity; }
        /// Neither the first block nor any other has room for another slot.
        bool HasNoRoom() const { return _count == _capacity + _furtherCapacity; }
        Slot& operator[](std::size_t number) const;

        /// The properties whose values cells may hold, by index: those of the scopes and the id, which every class
        /// numbers the same, just after the data context, and the first that a class adds after them, where it holds
        /// an object weakly: the parent of every view model and collection.
        static constexpr int FirstCellIndex = 1;
        static constexpr std::size_t CellCount = 4;
        /// Of the id, whose cell holds a text.
        static constexpr int TextCellIndex = 3;
        /// Of the parent, whose cell holds a weak link to its object; the scopes' cells hold their objects.
        static constexpr int WeakCellIndex = 4;
        /// The slots that codes of half a byte number: codes 1 to this give a slot's number plus one, and the two
        /// above it a value held as a bit and one still to be made.
        static constexpr std::size_t NarrowSlots = 13;
        /// The slots that codes of a byte number, with the same two codes above.
        static constexpr std::size_t WideSlots = 253;
        /// A slot's room: a value, then its bits, its count and its extras in one word.
        static constexpr std::size_t SlotBytes = sizeof(Value) + sizeof(void*);

    private:
        /// Lies just after the slots of a further block.
        struct FurtherBlock;

        /// Frees the last further block where it holds one slot, the last, which is no longer wanted.
        bool TakeBackLastBlockOfOne();

        /// The cells lie between the slots of the first block and the codes.
        void** GetCells() const;

        Slot& GetFurther(std::size_t number) const;

        unsigned GetCode(int index) const {
            if (_isWide) [[unlikely]] {
                return GetCodes()[index];
            }
            // Codes of half a byte are never apart.
            return (GetCodesInBlock()[index >> 1] >> ((index & 1) << 2)) & 15U;
        }
        void SetCode(int index, unsigned code);
        /// Where the codes lie: in the first block, after its cells, or in a block of their own, whose place then
        /// lies where they were.
        std::uint8_t* GetCodesInBlock() const {
            return reinterpret_cast<std::uint8_t*>(_first) + _capacity * SlotBytes + CellCount * sizeof(void*);
        }
        std::uint8_t* GetCodes() const {
            std::uint8_t* const inBlock = GetCodesInBlock();
            return _areCodesApart ? *reinterpret_cast<std::uint8_t**>(inBlock) : inBlock;
        }
        unsigned HeldAsBitCode() const { return (_isWide ? WideSlots : NarrowSlots) + 1; }
        unsigned LeftToMakeCode() const { return (_isWide ? WideSlots : NarrowSlots) + 2; }
        /// Takes codes of a byte, in a block of their own, for an object that numbers more slots than half a byte
        /// can.
        void Widen(std::size_t propertyCount);

        /// The slots of the first block, followed by its cells and then by a code for each property: zero while it
        /// has nothing, its slot's number plus one, or one of the two codes above the numbers.
        Slot* _first = nullptr;
        std::uint8_t _capacity = 0;
        std::uint8_t _count = 0;
        /// The slots of all blocks but the first.
        std::uint8_t _furtherCapacity = 0;
        /// Slots given up, whose room no property has.
        std::uint8_t _givenUp = 0;
        /// A bit for each cell that holds a value, and for each whose value is inherited.
        std::uint8_t _cellsHeld = 0;
        std::uint8_t _cellsInherited = 0;
        /// The codes take a byte each, and lie in a block of their own.
        bool _isWide : 1 = false;
        bool _areCodesApart : 1 = false;
        FurtherBlock* _further = nullptr;
    };

    /// Where the interface lies in the last class of engine that was asked for it: nearly every object of a lab
    /// asks its one engine.
    struct EngineCast {
        const void* VTable = nullptr;
        std::ptrdiff_t Offset = 0;
    };
    static constinit thread_local EngineCast engineCast;
    static Ptr<IEngineContext> FindEngineContext(Object* engine);

    void Validate(const DependencyProperty& property) const;
    [[noreturn]] void ThrowInvalidProperty(const DependencyProperty& property) const;
    /// Gives a property that holds its value as a bit a slot with that value first: whoever asks for the slot may
    /// keep it, or change what it holds.
    Slot* FindSlot(const DependencyProperty& property) const;
    /// The slot, where there is one, for what only reads whether it has a value, handlers or an expression: a value
    /// held as a bit is left so.
    Slot* FindMadeSlot(const DependencyProperty& property) const;
    Slot* FindSlotOfFlag(const DependencyProperty& property) const;
    /// Gives a property whose value lies in a cell a slot with that value, as `FindSlotOfFlag` does.
    Slot* FindSlotOfCell(const DependencyProperty& property) const;
    /// Puts the value of the property's slot into its cell and gives the slot up, where the slot holds nothing else:
    /// a scope or the id that nothing follows but the object's own class. Only where nothing that is still under way
    /// keeps the slot.
    void HoldInCellWherePlain(const DependencyProperty& property);
    void HoldInCellWherePossible(const DependencyProperty& property) {
        if (static_cast<unsigned>(property.GetIndex() - SlotStore::FirstCellIndex) < SlotStore::CellCount)
            [[unlikely]] {
            HoldInCellWherePlain(property);
        }
    }
    Slot& GetOrCreateSlot(const DependencyProperty& property);
    /// The property has no slot yet.
    Slot& MakeSlot(const DependencyProperty& property);
    /// The same for a property that is given another value than its default.
    Slot& MakeSlotOfFlagOrValue(const DependencyProperty& property);
    /// A property that has no slot is stored into.
    void StoreValueInNewSlot(const DependencyProperty& property, Value& value, bool isInherited);
    /// Holds the value of a slot that has nothing but the other value than the default as a bit, and gives the slot
    /// up.
    void HoldAsFlagWherePlain(const DependencyProperty& property);

    bool IsStillToBeMade(const DependencyProperty& property) const;
    void MakeValueQuietly(const DependencyProperty& property);
    void MakeValueBeforeItsFirstStore(const DependencyProperty& property);

    Value ApplyConverter(const DependencyProperty& property, const Value& value) const;
    void PrepareSet(const DependencyProperty& property, bool isProtected);
    void CheckUninitialized(const DependencyProperty& property) const;
    void SetValueInternal(const DependencyProperty& property, Value value, bool isInherited);
    void StoreValue(const DependencyProperty& property, Value value, bool isInherited);
    /// For a property that coerces its values and has no slot yet: where the value comes out as the default, the
    /// slot made to coerce it is taken back.
    void StoreCoercedInNewSlot(const DependencyProperty& property, Value& value, bool isInherited);
    /// Takes the value, which may be left moved from: every copy of a value that the store step saves counts
    /// along a chain of bindings.
    void StoreValue(const DependencyProperty& property, Slot& slot, Value& value, bool isInherited);
    /// The store step up to publication.
    PendingChange StoreChange(const DependencyProperty& property, Slot& slot, Value& value, bool isInherited);
    PendingChange Store(const DependencyProperty& property, Slot& slot, Value& value, bool isInherited);
    Value TakeStoredValue(const DependencyProperty& property, Slot& slot, const Value& value);
    Value Coerce(const DependencyProperty& property, Slot& slot, const Value& oldValue, Value value);

    /// The same as `GetValueAnyType` for a property known to be the object's, but a value stored in place of a
    /// default, an expression or a converter is read straight from its slot.
    Value GetValueQuickly(const DependencyProperty& property) const;
    /// `fits` tells whether the value is known to be one that the property takes.
    Value ReadMarkupExtension(const DependencyProperty& property, Slot& slot, bool& fits) const;
    /// The expression's own value, where no source can be read in its place.
    Value ReadOwnMarkupExtension(const DependencyProperty& property, Slot& slot) const;
    PropertyReference GetForwardedProperty(const DependencyProperty& property, Slot& slot) const;
    static const Slot* FindSlotReadAsStored(const PropertyReference& source);
    void OnMarkupExtensionChanged(MarkupExtensions::MarkupExtension& markupExtension);
    /// The same while expressions feed more than one property.
    void OnMarkupExtensionOfSeveralChanged(MarkupExtensions::MarkupExtension& markupExtension);
    /// `isAttached` is for the expression's first value.
    void SetValueFromMarkupExtension(const DependencyProperty& property, Slot& slot, bool isAttached = false);
    void OnPropertiesWithMarkupExtensionsChanged();

    /// The change comes with the new value as stored; it is given to handlers converted.
    void Publish(Slot& slot, DependencyPropertyChangedEventArgs& change);
    /// Passes until the slot holds the value last published.
    void RunPublicationLoop(Slot& slot, DependencyPropertyChangedEventArgs& change);
    /// Throws for a publication whose handlers keep storing new values; `how` tells what they did.
    [[noreturn]] void RefuseFeedback(const DependencyProperty& property, std::string_view how) const;
    /// For a message to the author: where the object was written, "Engine_Lab.xml, line 12: ", and the object,
    /// "Element 'Flask'", or its class and id where the place is unknown.
    std::string PlaceForMessage() const;
    std::string OwnerForMessage(const std::string& place) const;
    /// Refuses a value of an expression that the property cannot hold, naming where the author wrote what.
    [[noreturn]] void RefuseValueOfAnotherType(const DependencyProperty& property, Slot& slot,
                                               const Value& value) const;
    /// After a first pass without a converter, in which a handler stored a value.
    void PublishWhatHandlersStored(Slot& slot, DependencyPropertyChangedEventArgs& change);
    void RunPublicationPass(Slot& slot, const DependencyPropertyChangedEventArgs& change);
    /// Reads the expression and stores its value, up to publication.
    PendingChange TakeMarkupExtensionValue(const DependencyProperty& property, Slot& slot);
    PendingChange ReadAndStoreMarkupExtensionValue(const DependencyProperty& property, Slot& slot);
    /// As `TakeMarkupExtensionValue`, and marks whether the property refused the value, which it tells where
    /// such refusals are told.
    PendingChange TakeRefusing(const DependencyProperty& property, Slot& slot, bool isAttached);
    /// What the expression's failure to give the property a value says, with the element, the property and the
    /// expression before its own words.
    [[noreturn]] void RefuseWhatTheExpressionGives(const DependencyProperty& property, Slot& slot) const;
    static const Value* FindForwardedValue(const DependencyProperty& property, const Slot& slot);
    /// Stores the change of a slot whose one handler is a binding's relay into the property that the binding feeds,
    /// as the binding and its target would: false, with nothing done, where the relay does not hold.
    bool RelayChange(const Slot& slot);
    /// Takes the change along the chain of relays that begins here, as far as they hold.
    bool TakeRelayedValue(const PropertyRelay& relay);
    /// Whether the relay that feeds the slot may store the value at the start of its chain as it lies.
    bool TakesRelayedValue(const DependencyProperty& property, const Slot& slot, const Slot& source) const;
    /// Publishes a change of a number that a relay stored, as any change is published, where no relay of the hops
    /// in the same frame takes it further.
    void PublishRelayed(const DependencyProperty& property, Slot& slot, double oldValue, double newValue);
    bool CanStoreDirectly(const DependencyProperty& property, const Slot& slot) const;
    PendingChange StoreDirectly(const DependencyProperty& property, Slot& slot, const Value& value);
    void SaveChange(QueuedChange change);

    bool IsUnsetOrInherited(const DependencyProperty& property) const;
    bool CanInherit(const DependencyProperty& property) const;
    bool ReadsDefaultsOnBothSides(const DependencyProperty& property) const;
    void ClearInheritedValue(const DependencyProperty& property);

    bool IsModelAttached() const { return _modelLinks != nullptr; }
    /// The factory of the object's expression texts, or null.
    Ptr<MarkupExtensions::IMarkupExtensionFactory> GetExpressionFactory() const;
    Occasional& GetOccasional();
    Ref<AttachedPropertyStorages::AttachedValues>& HoldAttachedValues();
    Ptr<AttachedPropertyStorages::AttachedValues> FindAttachedValues() const;
    /// The properties with expressions, in the order in which their expressions were attached.
    std::span<const DependencyProperty* const> GetPropertiesWithMarkupExtensions() const;
    void ListPropertyWithMarkupExtension(const DependencyProperty& property);
    void UnlistPropertyWithMarkupExtension(const DependencyProperty& property);
    void AttachModelForProperty(const DependencyProperty& property);
    bool IsLeftOutTextWithoutEffect(const DependencyProperty& property) const;
    void CheckNonPersistentProperties();
    void SetValueFromStringInternal(const DependencyProperty& property, const Value& text,
                                    bool writeMarkupExtensionIntoModel);
    void ResolveMarkupExtension(const DependencyProperty& property, const std::string& text, bool isAutogenerated);
    const Member* GetModelMember(const DependencyProperty& property) const;
    void WriteMarkupExtensionIntoModel(const DependencyProperty& property);
    void SetModelValue(const DependencyProperty& property, const Value& value);
    void WriteModelMember(const DependencyProperty& property, const Member& member, const Value& value);

    void IdChangedHandler(const std::string& oldId, const std::string& newId);
    void LookupToRegisterSelfChangedHandler(Ptr<HierarchicalDictionary> oldScope, Ptr<HierarchicalDictionary> newScope);

    // What a hop along a chain of bindings reads of the object lies together at its start.

    /// The one property with an expression, while there is exactly one, and its slot: a change need not search
    /// for them.
    const DependencyProperty* _onlyPropertyWithMarkupExtension = nullptr;
    Slot* _onlySlotWithMarkupExtension = nullptr;
    /// Its expression: held here, it is compared without reading the slot's extras.
    const MarkupExtensions::MarkupExtension* _onlyMarkupExtension = nullptr;
    /// The links of the attached model's members, or null while no model is attached.
    PropertyModelLinks* _modelLinks = nullptr;
    bool _isPublishingChanges = true;
    /// One bit for each follower that runs in place.
    std::uint8_t _followersInPlace = 0;
    std::uint16_t _propertyCount = 0;
    /// Where the object lies in its inheritance source's list of inheritors.
    std::uint32_t _inheritorPosition = 0;
    /// The properties after this one are still to be loaded from the model.
    int _lastLinkedIndex = -1;
    /// The expressions are made by the engine's factory.
    bool _usesEnginesFactory = false;

protected:
    /// The flags of the classes below, which fill the room that the object's own leave before the next word: a
    /// view model of a large lab would round a byte of its own up to a word.
    std::uint8_t _flagsOfDerivedClasses = 0;

private:
    SlotStore _slots;
    PropertyTableHold _table;
    ThinRef<Object> _model;
    /// What few objects need: made when first needed, and kept until the object is freed.
    std::unique_ptr<Occasional, OccasionalDeleter> _occasional;
    InheritorList _inheritors;
    ThinWeak<DependencyObject> _inheritanceSource;
    /// The engine as the object that it is, whose interface a cast finds: one word where a weak handle of the
    /// interface would take two.
    ThinWeak<Object> _engine;
};

} // namespace Zemra::Zarar::Core
