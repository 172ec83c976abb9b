/*
 * Gives tests a small tree of dependency objects on which to exercise properties, bindings and
 * scopes. Engine is the root and the context that the others reach through their parents; its Add
 * makes a Thing, or a type derived from it, over a ThingModel and keeps it alive, since the links
 * from child to parent are weak. Engine has to be initialised before anything is added, because
 * Thing::Init asks it for the markup extension factory. Holder stands apart from that tree and
 * makes one of its values on demand.
 */
#pragma once

#include "core/IEngineContext.h"
#include "core/attached/PersistentAttachedProperties.h"
#include "core/bindings/Binding.h"
#include "core/collections/ObservableCollection.h"
#include "core/markup/MarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "kit/text/Culture.h"

/// The least of an engine and its view models that properties and expressions can be tried on. They
/// bear the names by which the core knows the real ones.
namespace Testing::StandIns {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Core;
using namespace Zemra::Zarar::Core::MarkupExtensions;
using Zemra::Zarar::ViewModels::Collections::ObservableCollection;

// All fields but Weight are optional strings, so a value that was never given differs from an
// empty one. The typed values live in the properties of Thing that bear the same names.
class ThingModel : public Object {
    OBJECT(ThingModel, Object)

public:
    std::optional<std::string> DataContext;
    std::optional<std::string> Id;
    std::optional<std::string> Attached;
    std::optional<std::string> Count;
    std::optional<std::string> IsOpen;
    std::optional<std::string> Tags;
    std::optional<std::string> Volume;
    // Equals the default of WeightProperty, so an untouched model and an untouched property agree;
    // change both together.
    float Weight = 1;
};

inline void ThingModel::Describe(TypeBuilder<ThingModel>& type) {
    type.Field("DataContext", &Self::DataContext)
        .Field("Id", &Self::Id)
        .Field("Attached", &Self::Attached)
        .Field("Count", &Self::Count)
        .Field("IsOpen", &Self::IsOpen)
        .Field("Tags", &Self::Tags)
        .Field("Volume", &Self::Volume)
        .Field("Weight", &Self::Weight);
}

/// A view model, built in the order of the real ones.
class Thing : public DependencyObject {
    OBJECT(Thing, DependencyObject)

public:
    static const Property<Weak<Thing>> ParentProperty;
    static const Property<bool> IsScopeProperty;
    static const Property<std::string> AttachedProperty;
    static const Property<int> CountProperty;
    static const Property<bool> IsOpenProperty;
    static const Property<std::vector<std::string>> TagsProperty;
    static const Property<double> VolumeProperty;
    static const Property<float> WeightProperty;
    static const Property<int> LevelProperty;
    static const Property<Value> AnyProperty;
    static const Property<Weak<Thing>> NextProperty;
    static const Property<Ref<ObservableCollection<Thing>>> ItemsProperty;

    // Without a parent the object has to be an IEngineContext itself, as Engine is, because the
    // context is used at once to fetch the factory.
    void Init(ThingModel& model, Ptr<Thing> parent) {
        const Ptr<IEngineContext> engine = parent ? parent->GetEngineContext() : Cast<IEngineContext>(this);
        Super::Init(engine->GetMarkupExtensionFactory());
        Model = model;
        InitializeProperty(ParentProperty, parent);
        AttachModel(model, engine);
        SetInheritanceSource(parent);
        // Every instance gets a collection of its own. Items() dereferences this property
        // unchecked, so it can be called only after this step.
        Set(ItemsProperty, Make<ObservableCollection<Thing>>());
        AttachedPropertyStorages::PersistentAttachedProperties::InitializeAttachedProperties(*this);
    }

    // The property and the inheritance source have to change together, or inheritable values such
    // as Level would still come from the old parent. Ownership does not move: Engine::Children
    // still holds the thing.
    void MoveTo(Ptr<Thing> parent) {
        SetProtected(ParentProperty, parent);
        SetInheritanceSource(parent);
    }

    void OpenScope() {
        const auto scope = Make<HierarchicalDictionary>();
        // Has to read the lookup before SetLookup replaces it; afterwards the new scope would
        // become its own parent.
        scope->SetParent(GetLookup());
        Set(IsScopeProperty, true);
        SetLookup(scope);
        InvokeInheritance(LookupToRegisterSelfProperty);
    }

    /// As a view model that stops opening a scope: it takes the enclosing one again, and so do its children.
    void CloseScope() {
        Set(IsScopeProperty, false);
        // Clearing the local value, instead of setting another, lets the lookup come from the
        // inheritance source again. It precedes InvokeInheritance so that the children are told
        // once the change is in place.
        ClearLocalValue(LookupProperty);
        InvokeInheritance(LookupToRegisterSelfProperty);
    }

    ObservableCollection<Thing>& Items() const { return *Get(ItemsProperty); }

    Ref<ThingModel> Model;
    // Has the type of NextProperty but is described with Member, so it is reached as a plain field
    // with no property behind it.
    Weak<Thing> PlainNext;
    std::string Comments;
    std::vector<std::string> Refusals;

protected:
    // Records the message and returns where the name promises a throw, so the caller runs on and a
    // test reads the outcome from Refusals.
    void ThrowNotRegisteredException(const std::string& message) override { Refusals.push_back(message); }

private:
    // Caps from above only: 150 becomes 100, while -5 stays -5.
    int CoerceLevel(int level) const { return std::min(level, 100); }
};

// Properties without NonPersistent have a field of the same name in ThingModel, and those with it
// have none; keep to this when adding one. The definitions are inline so that all units including
// this header share one object per property, which comparisons by address rely on.
inline const Property<Weak<Thing>> Thing::ParentProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
inline const Property<bool> Thing::IsScopeProperty{{.Flags = Flag::NonPersistent}};
inline const Property<std::string> Thing::AttachedProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
inline const Property<int> Thing::CountProperty;
inline const Property<bool> Thing::IsOpenProperty;
inline const Property<std::vector<std::string>> Thing::TagsProperty;
inline const Property<double> Thing::VolumeProperty;
inline const Property<float> Thing::WeightProperty{{.Default = 1}};
inline const Property<int> Thing::LevelProperty{
    {.Flags = Flag::NonPersistent | Flag::Inheritable, .Coerce = &Thing::CoerceLevel}};
inline const Property<Value> Thing::AnyProperty{{.Flags = Flag::NonPersistent}};
inline const Property<Weak<Thing>> Thing::NextProperty{{.Flags = Flag::NonPersistent}};
inline const Property<Ref<ObservableCollection<Thing>>> Thing::ItemsProperty{{.Flags = Flag::NonPersistent}};

inline void Thing::Describe(TypeBuilder<Thing>& type) {
    type.Named("Zemra.Zarar.ViewModels.Base")
        .Property("Parent", ParentProperty)
        .Property("IsScope", IsScopeProperty)
        .Property("Attached", AttachedProperty)
        .Property("Count", CountProperty)
        .Property("IsOpen", IsOpenProperty)
        .Property("Tags", TagsProperty)
        .Property("Volume", VolumeProperty)
        .Property("Weight", WeightProperty)
        .Property("Level", LevelProperty)
        .Property("Any", AnyProperty)
        .Property("Next", NextProperty)
        .Property("Items", ItemsProperty)
        .Member("PlainNext", &Thing::PlainNext)
        .Member("Comments", &Thing::Comments);
}

class Element : public Thing {
    OBJECT(Element, Thing)
};

inline void Element::Describe(TypeBuilder<Element>& type) {
    // Calls the inherited Items(), so "Elements" and the "Items" property give the same
    // collection.
    type.Named("Zemra.Zarar.ViewModels.Element").Member("Elements", &Thing::Items);
}

/// A row of numbers that nothing saves, for the stand-ins that need more properties than one block of slots holds.
template <std::size_t Count>
std::array<Property<double>, Count> MakeDials() {
    // The pack expands to one separately constructed property per index, three for a Count of 3.
    // The index only drives the expansion and is discarded by the cast to void.
    return [&]<std::size_t... Indices>(std::index_sequence<Indices...> /*indices*/) {
        return std::array<Property<double>, Count>{
            ((void)Indices, Property<double>{{.Flags = Flag::NonPersistent}})...};
    }(std::make_index_sequence<Count>());
}

/// Names the row "Dial0", "Dial1" and on, as bindings find them.
template <class T, std::size_t Count>
void DescribeDials(TypeBuilder<T>& type, const std::array<Property<double>, Count>& dials) {
    // Static, so the strings outlive the call and a description may refer to them without a copy.
    // Each pairing of T and Count builds its list once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> each;
        for (std::size_t index = 0; index < Count; ++index) {
            each.push_back(Format("Dial{0}", index));
        }
        return each;
    }();
    for (std::size_t index = 0; index < Count; ++index) {
        type.Property(names[index], dials[index]);
    }
}

/// The base of the stand-ins that try every way a property is held: it makes a number the first time the number is
/// needed, from `MadeValue`, and holds a partner weakly.
class Holder : public DependencyObject {
    OBJECT(Holder, DependencyObject)

public:
    static const Property<double> MadeProperty;
    static const Property<Weak<DependencyObject>> PartnerProperty;

    using DependencyObject::AddMarkupExtension;
    using DependencyObject::MakeValueWhenNeeded;

    // Read when MakeValue runs, so set it before the number is first needed.
    double MadeValue = 0;

protected:
    void MakeValue(const DependencyProperty& property) override {
        // Properties are told apart by address, not by name or value; all but this one are left to
        // the base.
        if (&property == &MadeProperty) {
            InitializeProperty(MadeProperty, MadeValue);
            return;
        }
        Super::MakeValue(property);
    }
};

inline const Property<double> Holder::MadeProperty{{.Flags = Flag::NonPersistent}};
inline const Property<Weak<DependencyObject>> Holder::PartnerProperty{{.Flags = Flag::NonPersistent}};

inline void Holder::Describe(TypeBuilder<Holder>& type) {
    type.Property("Made", MadeProperty).Property("Partner", PartnerProperty);
}

/// The root of a tree; it also owns the view models that are added.
class Engine : public Thing, public IEngineContext {
    PLAIN_OBJECT(Engine, Thing)

public:
    void Init() {
        // Comes first because Thing::Init, given no parent, takes this engine as the context and
        // asks it for the factory.
        Factory = Make<MarkupExtensionFactory>(this);
        Super::Init(*Make<ThingModel>(), nullptr);
        OpenScope();
    }

    template <class T = Thing>
    T& Add(const std::string& id = "", Ptr<Thing> parent = nullptr, Ref<ThingModel> model = Make<ThingModel>()) {
        // Overwrites an id that the given model already had. The default leaves an empty string
        // here, not an unset optional.
        model->Id = id;
        const Ref<T> thing = Make<T>(*model, parent ? parent : Ptr<Thing>(this));
        // This reference keeps the thing alive after the local one goes, so the returned reference
        // stays valid as long as the entry does. The thing is not put into its parent's Items.
        Children.push_back(thing);
        return *thing;
    }

    Ptr<IMarkupExtensionFactory> GetMarkupExtensionFactory() const override { return Factory; }
    OrderedMap<const Type*, const Type*>& GetAttachedModelTypes() override { return _attachedModelTypes; }
    const Culture& GetCulture() const override { return *Language; }
    // The brackets show a test whether a text went through here: "a" comes out as "<a>".
    std::string PrepareTextForDisplay(const std::string& text) const override { return "<" + text + ">"; }

    Ref<MarkupExtensionFactory> Factory;
    std::vector<Ref<Thing>> Children;
    // A pointer, so that a test can switch cultures. It must not be null, as GetCulture
    // dereferences it, and the culture has to outlive its use here.
    const Culture* Language = &Culture::Invariant();

private:
    OrderedMap<const Type*, const Type*> _attachedModelTypes;
};

} // namespace Testing::StandIns
