/*
 * Turns the expression texts of a substance type into the values of a substance of that type, and
 * keeps mass and volume in step with them. When a substance changes type it drops its handlers on
 * the old type, hooks onto the new one and takes its values; the changed callbacks then carry the
 * new numbers on to mass and from there to volume. A type without markup is parsed once and its
 * result is shared through a cache for the whole process, while a type with markup is evaluated
 * separately for each substance. The collection lets a binding find a substance by the id of its
 * type and announces that id when a substance joins or leaves.
 */
#include "viewmodels/chemistry/substances/Substance.h"

#include <mutex>
#include <unordered_map>

#include "core/markup/MarkupExtension.h"
#include "core/markup/MarkupExtensionParser.h"
#include "core/properties/PropertyText.h"
#include "model/chemistry/SubstanceModels.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/SubstanceHelper.h"

namespace Zemra::Zarar::ViewModels::Substances {
namespace {

// Pairs a text of the type with the property of the substance that it feeds. Properties are told
// apart by address, so both references must name the static property objects themselves and not
// copies.
struct DerivedProperty {
    const DependencyProperty& Expression;
    const DependencyProperty& Target;
};

// Molar mass comes before density, so that a new type settles the mass before the volume.
const DerivedProperty DerivedProperties[] = {
    {SubstanceType::MolarMassExpressionProperty, Substance::MolarMassProperty},
    {SubstanceType::DensityExpressionProperty, Substance::DensityProperty},
    {SubstanceType::ColorExpressionProperty, Substance::ColorProperty},
    {SubstanceType::StateOfMatterExpressionProperty, Substance::StateOfMatterProperty},
    {SubstanceType::ColorStrengthExpressionProperty, Substance::ColorStrengthProperty},
    {SubstanceType::IsSolventExpressionProperty, Substance::IsSolventProperty},
};

using ExpressionTexts = std::array<std::string, std::size(DerivedProperties)>;

/// The values of the kinds' plain texts as they have been parsed, for every engine of the process: a text gives the
/// same value wherever it stands, and a few kinds' texts recur in every lab of a subject. It keeps at most a few
/// hundred kinds, and begins again past them.
class ParsedKinds {
public:
    // The local static is built on the first call, and the language guarantees that this happens
    // once even if several threads arrive together.
    static ParsedKinds& Shared() {
        static ParsedKinds kinds;
        return kinds;
    }

    // Returns a copy, because another thread may clear the map as soon as the lock is released,
    // and a pointer into it would then dangle.
    std::optional<SubstanceType::PlainExpressions> Find(const ExpressionTexts& texts) const {
        const std::scoped_lock lock(_mutex);
        const auto known = _kinds.find(texts);
        return known == _kinds.end() ? std::nullopt : std::optional(known->second);
    }

    // Past the limit the whole map is dropped rather than its oldest entry: with 512 kinds held,
    // the next call clears them and stores its own alone. If another thread kept the same texts
    // between this caller's `Find` and now, `try_emplace` leaves that entry as it is, which does
    // no harm since equal texts give equal values.
    void Keep(const ExpressionTexts& texts, const SubstanceType::PlainExpressions& plain) {
        const std::scoped_lock lock(_mutex);
        if (_kinds.size() >= Most) {
            _kinds.clear();
        }
        _kinds.try_emplace(texts, plain);
    }

private:
    static constexpr std::size_t Most = 512;

    struct Hash {
        // The multiplication makes the position of a text count, so the same texts in another
        // order normally hash differently. Overflow merely wraps, and a collision costs time but
        // not correctness, as the map still compares the full texts.
        std::size_t operator()(const ExpressionTexts& texts) const {
            std::size_t hash = 0;
            for (const std::string& text : texts) {
                hash = hash * 31 + std::hash<std::string>()(text);
            }
            return hash;
        }
    };

    mutable std::mutex _mutex;
    std::unordered_map<ExpressionTexts, SubstanceType::PlainExpressions, Hash> _kinds;
};

} // namespace

// The name has no changed callback, unlike the six expressions below: it feeds no value of a
// substance, so renaming a type keeps its parsed values.
const Property<std::string> SubstanceType::NameProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
// A change of this text, or of the five after it, empties the type's parsed values, so that the
// next substance to ask gets them from the new texts.
const Property<std::string> SubstanceType::ColorExpressionProperty{{.Default = "255,255,255,0",
                                                                    .Flags = Flag::EditorChangeable | Flag::NoBindings,
                                                                    .Changed = &SubstanceType::ForgetPlainValues}};
const Property<std::string> SubstanceType::MolarMassExpressionProperty{
    {.Default = "0.0180232",
     .Flags = Flag::EditorChangeable | Flag::NoBindings,
     .Changed = &SubstanceType::ForgetPlainValues}};
const Property<std::string> SubstanceType::DensityExpressionProperty{
    {.Default = "0.997",
     .Flags = Flag::EditorChangeable | Flag::NoBindings,
     .Changed = &SubstanceType::ForgetPlainValues}};
const Property<std::string> SubstanceType::StateOfMatterExpressionProperty{
    {.Default = "Liquid",
     .Flags = Flag::EditorChangeable | Flag::NoBindings,
     .Changed = &SubstanceType::ForgetPlainValues}};
const Property<std::string> SubstanceType::ColorStrengthExpressionProperty{
    {.Default = "1.0",
     .Flags = Flag::EditorChangeable | Flag::NoBindings,
     .Changed = &SubstanceType::ForgetPlainValues}};
const Property<std::string> SubstanceType::IsSolventExpressionProperty{
    {.Default = "False",
     .Flags = Flag::EditorChangeable | Flag::NoBindings,
     .Changed = &SubstanceType::ForgetPlainValues}};

void SubstanceType::Describe(TypeBuilder<SubstanceType>& type) {
    type.Property("Name", NameProperty)
        .Property("ColorExpression", ColorExpressionProperty)
        .Property("MolarMassExpression", MolarMassExpressionProperty)
        .Property("DensityExpression", DensityExpressionProperty)
        .Property("StateOfMatterExpression", StateOfMatterExpressionProperty)
        .Property("ColorStrengthExpression", ColorStrengthExpressionProperty)
        .Property("IsSolventExpression", IsSolventExpressionProperty)
        .Member("Key", &SubstanceType::GetKey);
}

Ref<SubstanceType> SubstanceType::Create(Ptr<IViewModel> parent) {
    return Make<SubstanceType>(*Make<Model::Substances::SubstanceTypeModel>(), parent);
}

void SubstanceType::Init(Model::Substances::SubstanceTypeModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// The type is held weakly, so a substance doesn't keep its type alive and `GetType` can give null.
const Property<Weak<SubstanceType>> Substance::TypeProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable, .Changed = &Substance::OnTypeChanged}};
// Moles and molar mass both lead to `UpdateMass`, mass and density both to `UpdateVolume`. One
// change of moles therefore runs through mass to volume without further calls.
const Property<double> Substance::MolesProperty{{.Flags = Flag::EditorChangeable, .Changed = &Substance::UpdateMass}};
const Property<double> Substance::VolumeProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<double> Substance::MassProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Substance::UpdateVolume}};
const Property<double> Substance::DensityProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Substance::UpdateVolume}};
const Property<bool> Substance::IsSolventProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<double> Substance::MolarMassProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &Substance::UpdateMass}};
const Property<Model::Color> Substance::ColorProperty{
    {.Default = Model::Color::Clear(), .Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Model::Enums::StateOfMatter> Substance::StateOfMatterProperty{
    {.Default = Model::Enums::StateOfMatter::Liquid, .Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<double> Substance::ColorStrengthProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void Substance::Describe(TypeBuilder<Substance>& type) {
    type.Property("Type", TypeProperty)
        .Property("Moles", MolesProperty)
        .Property("Volume", VolumeProperty)
        .Property("Mass", MassProperty)
        .Property("Density", DensityProperty)
        .Property("IsSolvent", IsSolventProperty)
        .Property("MolarMass", MolarMassProperty)
        .Property("Color", ColorProperty)
        .Property("StateOfMatter", StateOfMatterProperty)
        .Property("ColorStrength", ColorStrengthProperty);
}

Ref<Substance> Substance::Create(Ptr<IViewModel> parent) {
    return Make<Substance>(*Make<Model::Substances::SubstanceModel>(), parent);
}

void Substance::Init(Model::Substances::SubstanceModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Copies the values out, so the result stays usable after a text of the type changes and the type
// forgets what it parsed.
std::optional<PlainSubstanceValues> Substance::GetValuesOfPlainType(const SubstanceType& type) {
    const SubstanceType::PlainExpressions* plain = PlainExpressionsOf(type);
    return plain ? std::optional(plain->Values) : std::nullopt;
}

// Reads `_plainValues` in three states: an empty outer optional means nobody has asked since the
// last change, an empty inner one means that markup was found, and a full one holds the parsed
// values. The pointer leads into the type itself and is good only until one of its expressions
// changes. When a text fails to parse, the exception leaves the state unknown, so the next call
// tries again and fails again.
const SubstanceType::PlainExpressions* Substance::PlainExpressionsOf(const SubstanceType& type) {
    if (type._plainValues) {
        return type._plainValues->has_value() ? &**type._plainValues : nullptr;
    }
    // Markup counts only where the target property can be bound; for any other target the text is
    // parsed as it stands, even if it looks like markup.
    const auto isExtension = [](const DerivedProperty& derived, const std::string& text) {
        return derived.Target.IsBindable() && Core::MarkupExtensions::MarkupExtensionParser::IsExtension(text);
    };
    ExpressionTexts texts;
    static_assert(std::tuple_size_v<ExpressionTexts> == std::size(DerivedProperties));
    bool isPlain = true;
    // This pass gathers the key for the shared cache and parses nothing, so a kind that is already
    // known costs six reads and one lookup.
    for (std::size_t i = 0; i < std::size(DerivedProperties); ++i) {
        texts[i] = type.GetValueAnyType(DerivedProperties[i].Expression).GetText();
        isPlain = isPlain && !isExtension(DerivedProperties[i], texts[i]);
    }
    // A lab that starts again, or another lab of the same kinds, makes its types anew with the same texts.
    ParsedKinds& kinds = ParsedKinds::Shared();
    // The shared cache is asked only for plain kinds. Kinds with markup never get into it, because
    // the loop below returns before `Keep`.
    if (std::optional<SubstanceType::PlainExpressions> known = isPlain ? kinds.Find(texts) : std::nullopt) {
        type._plainValues = std::move(known);
        return &**type._plainValues;
    }
    SubstanceType::PlainExpressions plain;
    // In the order in which a new substance takes them, so that the same text fails first.
    for (std::size_t i = 0; i < std::size(DerivedProperties); ++i) {
        const DependencyProperty& target = DerivedProperties[i].Target;
        // Where markup and a faulty text meet, the table order decides. A faulty molar mass before
        // a markup colour throws, while a markup molar mass returns null here before a faulty
        // density is even parsed.
        if (isExtension(DerivedProperties[i], texts[i])) {
            // Fills the outer optional and leaves the inner one empty, which records that the type
            // has markup and spares later callers the search.
            type._plainValues.emplace();
            return nullptr;
        }
        // `Parsed` is indexed like the table and has six places in the header, so a new row in
        // `DerivedProperties` needs a larger array there too.
        plain.Parsed[i] = Core::PropertyText::Parse(target, Value(texts[i]));
        const Value& value = plain.Parsed[i];
        if (&target == &MolarMassProperty) {
            plain.Values.MolarMass = value.As<double>();
        } else if (&target == &IsSolventProperty) {
            plain.Values.IsSolvent = value.As<bool>();
        } else if (&target == &StateOfMatterProperty) {
            plain.Values.StateOfMatter = value.As<Model::Enums::StateOfMatter>();
        }
    }
    // The cache takes its copy before `plain` is moved into the type; the other way round it would
    // store moved-from values. Both are reached only once all the texts have parsed.
    kinds.Keep(texts, plain);
    type._plainValues = std::move(plain);
    return &**type._plainValues;
}

// The handlers come off while the substance is still whole. The type may live on, and a later
// change of its texts must not call into a destroyed substance.
void Substance::Destroy() {
    // The type stays, so that the model is still whole if a view model is made from it again.
    StopFollowing(GetType());
    Super::Destroy();
}

// True for a property whose markup has no value yet and whose context asks not to resolve it. A
// property without markup is never unresolved.
bool Substance::IsUnresolved(const DependencyProperty& property) const {
    const auto extension = GetMarkupExtension(property);
    return extension && !extension->HasValue() && extension->GetContext().DoNotResolve();
}

// Hooks this substance onto the six expressions and takes their present values, in table order.
// With no type it does nothing, so the values taken from an earlier type remain.
void Substance::Follow(Ptr<SubstanceType> type) {
    if (!type) {
        return;
    }
    // A type of plain texts gives every substance the same values, parsed once; a text that fails to parse fails
    // below, where a substance takes it, as it would have without them. They are copied, for a handler of what this
    // substance takes may change the type.
    std::optional<decltype(SubstanceType::PlainExpressions::Parsed)> parsed;
    try {
        if (const SubstanceType::PlainExpressions* plain = PlainExpressionsOf(*type)) {
            parsed = plain->Parsed;
        }
    } catch (const std::exception&) {
    }
    for (std::size_t i = 0; i < std::size(DerivedProperties); ++i) {
        const DerivedProperty& derived = DerivedProperties[i];
        if (parsed) {
            // The value is already parsed, so the handler is added without being invoked and
            // serves later changes alone.
            type->AddHandler(derived.Expression, {this, &Substance::OnExpressionChanged});
            SetValueProtected(derived.Target, (*parsed)[i]);
        } else {
            // The one invocation hands the present text to `OnExpressionChanged`, which evaluates
            // it for this substance. This is also where a faulty text throws.
            type->AddHandlerAndInvokeOnce(derived.Expression, {this, &Substance::OnExpressionChanged});
        }
    }
}

// The pair of object and method must be the same as the one `Follow` registers, or the handler
// would stay on the type.
void Substance::StopFollowing(Ptr<SubstanceType> type) {
    for (const DerivedProperty& derived : DerivedProperties) {
        if (type) {
            type->RemoveHandler(derived.Expression, {this, &Substance::OnExpressionChanged});
        }
    }
}

// `_type` is set first, so that whoever is called from the steps below already sees the new type
// through `GetType`. The old type is let go before the new one is followed, so that its texts can
// no longer overwrite the new values.
void Substance::OnTypeChanged(Ptr<SubstanceType> oldType, Ptr<SubstanceType> newType) {
    _type = newType;
    // Who read the mixture's substances reads them again; a substance that is about to join has no word to give.
    if (const Ptr<Mixture> mixture = Cast<Mixture>(GetParent())) {
        // `Join` sets the type before it adds the substance, so it doesn't pass this test; a
        // substance that already belongs to the mixture does.
        if (const Ptr<SubstanceCollection> substances = mixture->FindSubstances();
            substances && substances->ContainsBaseItem(this)) {
            mixture->NoteSubstanceRetyped();
        }
    }
    StopFollowing(oldType);
    Follow(newType);
}

// One handler serves all six expressions and finds the target by the address of the property that
// changed.
void Substance::OnExpressionChanged(DependencyObject&, const DependencyPropertyChangedEventArgs& change) {
    for (const DerivedProperty& derived : DerivedProperties) {
        if (&derived.Expression == &change.Property) {
            SetValueFromStringProtected(derived.Target, change.NewValue.As<std::optional<std::string>>());
        }
    }
}

// While the markup of either factor is unresolved, the mass keeps its last value. For example, 2
// mol at 0.0180232 kg/mol give 0.0360464 kg.
void Substance::UpdateMass() {
    if (!IsUnresolved(MolesProperty) && !IsUnresolved(MolarMassProperty)) {
        SetProtected(MassProperty, Helpers::Substances::SubstanceHelper::CalculateMass(GetMoles(), GetMolarMass()));
    }
}

// Holds back like `UpdateMass` while an input is unresolved. A mass of 0.0360464 kg at a density
// of 0.997 gives about 0.03615 L.
void Substance::UpdateVolume() {
    if (!IsUnresolved(DensityProperty) && !IsUnresolved(MassProperty)) {
        SetProtected(VolumeProperty, Helpers::Substances::SubstanceHelper::CalculateVolume(GetDensity(), GetMass()));
    }
}

Ref<SubstanceCollection> SubstanceCollection::Create(Ptr<IViewModel> parent) {
    return Make<SubstanceCollection>(*Make<Model::Substances::SubstanceCollectionModel>(), parent);
}

// The items get the collection's parent as their own, not the collection. `OnTypeChanged` relies
// on this when it casts its parent to a mixture.
void SubstanceCollection::Init(Model::Substances::SubstanceCollectionModel& model, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    AttachCollectionModel(model.List, [parent](auto& item, IViewModel&) { return Make<Substance>(item, parent); });
}

// Returns the first substance whose type has the id, or null if there is none. A substance without
// a type throws only when the search reaches it: with water first and an untyped one second, the
// key of water is found, but an absent key throws.
Value SubstanceCollection::GetValue(const std::string& key) const {
    for (const Ptr<Substance> substance : *this) {
        const Ptr<SubstanceType> type = substance->GetType();
        if (!type) {
            throw PlatformException("Substance [" + substance->GetId() + "] does not have type!");
        }
        if (type->GetId() == key) {
            return substance;
        }
    }
    return nullptr;
}

// The key is announced before the base class handles an insertion, but after it handles a removal.
void SubstanceCollection::OnViewModelInsert(Ptr<Substance> item) {
    NotifyTypeOf(*item);
    Super::OnViewModelInsert(item);
}

// The item still has its type once it has been removed, so its key can be read here.
void SubstanceCollection::OnViewModelRemove(Ptr<Substance> item, int index) {
    Super::OnViewModelRemove(item, index);
    NotifyTypeOf(*item);
}

// The announced key is the type id that `GetValue` compares with. A substance without a type has
// no key to announce.
void SubstanceCollection::NotifyTypeOf(const Substance& substance) const {
    if (const Ptr<SubstanceType> type = substance.GetType()) {
        NotifyKey(type->GetId());
    }
}

} // namespace Zemra::Zarar::ViewModels::Substances
