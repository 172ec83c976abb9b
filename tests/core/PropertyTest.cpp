/*
 * Checks how objects store, publish, coerce, inherit and bind their properties, and how id scopes,
 * attached properties and observable collections behave on top of that. Small classes declare
 * properties and log what reaches them; the tests then drive them in two ways. Short scripted
 * tests compare the log with an exact sequence, so order counts as much as content. Randomized
 * tests use fixed seeds and hold the objects, step by step, against a plain model or a twin driven
 * another way. SCOPED_TRACE adds the seed and step to a failure, so a failing run can be repeated.
 */
#include "core/CoreTest.h"
#include "core/attached/AttachedProperties.h"
#include "core/collections/CollectionDependencyPropertyMonitor.h"
#include "core/collections/ObservableDictionary.h"
#include "core/properties/DependencyPropertyRegistry.h"
#include "core/properties/DependencyPropertyTransaction.h"
#include "core/scopes/LookupHelper.h"
#include "kit/text/Text.h"

#include <bit>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace Testing::StandIns {
namespace {

// Stays incomplete in this program text, so a property of Ref<Undefined> shows whether property
// code can do without the full type.
class Undefined;

// Keeps a log of what reaches the lamp and in which order. The class callback of Brightness, the
// in-place follower and the handlers that tests attach all push into Calls, so a test can read
// from one list who ran before whom. The using declarations make inherited members callable from
// tests, which stand outside the class hierarchy.
class Lamp : public DependencyObject {
    OBJECT(Lamp, DependencyObject)

public:
    static const Property<float> BrightnessProperty;
    static const Property<std::string> LabelProperty;

    /// The number of the lamp's own follower of its brightness.
    static constexpr int BrightnessFollower = 1;

    using DependencyObject::AddMarkupExtension;
    using DependencyObject::AttachModel;
    using DependencyObject::FollowOwnProperty;
    using DependencyObject::UnfollowOwnProperty;

    // Takes no arguments, though Brightness carries a float: a handler may ignore the values of
    // the change it is told of.
    void OnNothing() { Calls.push_back("nothing"); }
    // Reached by two routes, as an ordinary handler and through OnFollowerInPlace. Both leave the
    // same entry, so a test sees the position of the call and not the route.
    void OnOwnBrightness() { Calls.push_back("own"); }
    // Has the form of a global handler, which gets the sender and the change and must look at the
    // change to learn which property it concerns.
    void OnChange(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
        Calls.push_back(change.Property.GetName());
    }

    // Grows until a test clears it. Tests that compare after a single change clear it first,
    // otherwise earlier entries would be part of the comparison.
    std::vector<std::string> Calls;

protected:
    // Receives the number that was passed to RunFollowerInPlace. Numbers other than
    // BrightnessFollower are ignored, so a second follower would need its own branch here and its
    // own constant.
    void OnFollowerInPlace(int follower) override {
        if (follower == BrightnessFollower) {
            OnOwnBrightness();
        }
    }

private:
    // The old and new value are logged before the follower runs. When the lamp follows itself in
    // place, a change from 1 to 2 therefore logs "1>2" and then "own"; swapping the two statements
    // would break the comparisons that expect the class's entry first.
    void OnBrightnessChanged(float oldValue, float newValue) {
        Calls.push_back(Format("{0}>{1}", oldValue, newValue));
        RunFollowerInPlace(BrightnessFollower);
    }
};

// The default of 1 is where the first change starts, hence "1>2" in the handler test.
// NonPersistent lets a lamp without a model take a value; a persistent property such as Id is
// refused there.
const Property<float> Lamp::BrightnessProperty{
    {.Default = 1, .Flags = Flag::NonPersistent, .Changed = &Lamp::OnBrightnessChanged}};
// The converter works on reading, not on storing: the tests expect a stored "b" to read as "<b>".
// Its stored form still shows up as the old value of the next change.
const Property<std::string> Lamp::LabelProperty{
    {.Flags = Flag::NonPersistent, .Converter = Converters::TextPreparationForDisplayConverter}};

// The order of the calls decides the numbering. Brightness comes first and is expected at index 4,
// right after the properties of the base classes, and with Label the class counts 6. The names
// given here are those that bindings and lookups by name use.
void Lamp::Describe(TypeBuilder<Lamp>& type) {
    type.Property("Brightness", BrightnessProperty).Property("Label", LabelProperty);
}

/// A thing that keeps another strongly, and can let go of what feeds its properties.
class Keeper : public Thing {
    OBJECT(Keeper, Thing)

public:
    static const Property<Ref<Thing>> KeptProperty;

    using DependencyObject::RemoveMarkupExtension;
};

// Declared with Ref and not Weak, which is the point of the class: it is the strong source from
// which a weakly held property is fed. NonPersistent keeps the object out of the model.
const Property<Ref<Thing>> Keeper::KeptProperty{{.Flags = Flag::NonPersistent}};

void Keeper::Describe(TypeBuilder<Keeper>& type) {
    type.Property("Kept", KeptProperty);
}

/// A model whose count is written as a text attribute, as the document's models keep theirs.
class MeterModel : public Object {
    OBJECT(MeterModel, Object)

public:
    // DataContext and Id are there although no test sets them on this model: attaching fails when
    // a persistent property of the object has no counterpart in its model.
    std::optional<std::string> DataContext;
    std::optional<std::string> Id;
    // An empty optional means that the attribute is left out, which differs from an attribute that
    // is present with an empty text. The test with this model tries both.
    std::optional<std::string> Count;
};

// Count is declared as an attribute and the other two as plain fields.
void MeterModel::Describe(TypeBuilder<MeterModel>& type) {
    type.Field("DataContext", &Self::DataContext).Field("Id", &Self::Id).Attribute("Count", &Self::Count);
}

/// An object that takes a model again, as a document read anew gives one.
class Meter : public DependencyObject {
    OBJECT(Meter, DependencyObject)

public:
    static const Property<int> CountProperty;

    using DependencyObject::AttachModel;
};

// Without options the property is persistent and starts at the int's 0. A meter must therefore
// have a model before a value is set on it.
const Property<int> Meter::CountProperty;

void Meter::Describe(TypeBuilder<Meter>& type) {
    type.Property("Count", CountProperty);
}

// Checks something at compile time: if Get or Set needed the size, the bases or the destructor of
// the class behind the Ref, this body would not build. It takes its arguments by reference, so no
// lamp and no property have to exist. The attribute silences the warning for a function that has
// no caller.
[[maybe_unused]] void CopiesAPropertyOfAMerelyDeclaredClass(Lamp& lamp, const Property<Ref<Undefined>>& property) {
    lamp.Set(property, lamp.Get(property));
}

/// Enough properties that an object which gives each a value outgrows the room that its class first takes.
class Panel : public DependencyObject {
    // Its two dozen dials are what the storage tests need: enough slots to force an object's
    // storage to grow several times, in orders and portions that each test chooses.
    OBJECT(Panel, DependencyObject)

public:
    static constexpr std::size_t DialCount = 24;
    // The dials are declared as one array so that tests can address them by number, while bindings
    // address the same dials by name, Dial0 to Dial23.
    static const std::array<Property<double>, DialCount> DialProperties;
    static const Property<Weak<DependencyObject>> PartnerProperty;
    /// Persistent, though a panel has no model.
    static const Property<double> GaugeProperty;

    using DependencyObject::AddMarkupExtension;
};

// Made by a template over the count, because a Property is a static object with its own identity
// and the array needs 24 separate ones.
const std::array<Property<double>, Panel::DialCount> Panel::DialProperties = MakeDials<Panel::DialCount>();
// Holds its object weakly, so a partner that nothing else keeps reads as null after a collection.
// The storage test relies on that after it has dropped its own reference.
const Property<Weak<DependencyObject>> Panel::PartnerProperty{{.Flags = Flag::NonPersistent}};
const Property<double> Panel::GaugeProperty;

// DescribeDials registers the array first, then the two single properties follow. Every element
// must be registered with the class, since an object refuses a property that is not available on
// it.
void Panel::Describe(TypeBuilder<Panel>& type) {
    DescribeDials(type, DialProperties);
    type.Property("Partner", PartnerProperty).Property("Gauge", GaugeProperty);
}

/// Truth values of the kinds that most objects hold and few follow, and numbers whose slots take any room that those
/// leave. Each board tells its changes in one log.
class Switchboard : public DependencyObject {
    // Log has to be set before On, Off or Lit changes, because the class callbacks write through
    // that pointer. Tests that touch nothing but the dials may leave it null, as the dials have no
    // class callback here.
    OBJECT(Switchboard, DependencyObject)

public:
    static const Property<bool> OnProperty;
    static const Property<bool> OffProperty;
    static const Property<bool> QuietProperty;
    static const Property<bool> LitProperty;
    static constexpr std::size_t DialCount = 4;
    static const std::array<Property<double>, DialCount> DialProperties;

    using DependencyObject::AddMarkupExtension;
    using DependencyObject::SetInheritanceSource;

    // Becomes the first part of each log entry, so the entries of several boards can share one
    // list and still be told apart.
    std::string Name;
    std::vector<std::string>* Log = nullptr;
    /// Runs in the class's handler of the next change of On, before any other handler hears of it.
    std::function<void()> OnNextOn;

private:
    // Writes "name.property:old>new", for instance an entry that starts with "2.On:". The model of
    // the truth value test builds the same text from its own state, so a change of this format has
    // to be made in both places.
    void Tell(std::string_view property, bool oldValue, bool newValue) {
        Log->push_back(Format("{0}.{1}:{2}>{3}", Name, property, oldValue, newValue));
    }
    // Logs first and then runs the hook, so whatever the hook does to the property comes after the
    // class's entry and before the handlers are called. std::exchange empties OnNextOn before the
    // call, so the hook runs once, even if it changes On again.
    void OnOnChanged(bool oldValue, bool newValue) {
        Tell("On", oldValue, newValue);
        if (const auto next = std::exchange(OnNextOn, nullptr)) {
            next();
        }
    }
    void OnOffChanged(bool oldValue, bool newValue) { Tell("Off", oldValue, newValue); }
    void OnLitChanged(bool oldValue, bool newValue) { Tell("Lit", oldValue, newValue); }
};

// Starts at false, unlike Off below. With both defaults present, clearing a truth value can be
// seen to go back to the property's own default and not simply to false.
const Property<bool> Switchboard::OnProperty{{.Flags = Flag::NonPersistent, .Changed = &Switchboard::OnOnChanged}};
const Property<bool> Switchboard::OffProperty{
    {.Default = true, .Flags = Flag::NonPersistent, .Changed = &Switchboard::OnOffChanged}};
// Has no class callback, so a change of it is heard by handlers alone. The expected log in the
// truth value test leaves out the class entry for this name.
const Property<bool> Switchboard::QuietProperty{{.Flags = Flag::NonPersistent}};
// The one inheritable truth value of the board. The other three are expected to report that they
// are not inherited, whatever inheritance source the board has.
const Property<bool> Switchboard::LitProperty{
    {.Flags = Flag::NonPersistent | Flag::Inheritable, .Changed = &Switchboard::OnLitChanged}};
const std::array<Property<double>, Switchboard::DialCount> Switchboard::DialProperties =
    MakeDials<Switchboard::DialCount>();

// On, Off, Quiet and Lit get their names here before the dials follow. The truth value test builds
// binding paths and log entries from the same names.
void Switchboard::Describe(TypeBuilder<Switchboard>& type) {
    type.Property("On", OnProperty).Property("Off", OffProperty).Property("Quiet", QuietProperty);
    type.Property("Lit", LitProperty);
    DescribeDials(type, DialProperties);
}

/// Numbers, truth values and a partner held every way there is: truth values held as bits, one of them inherited and
/// one true by default, an inherited number, a number that its holder may coerce, a number made the first time it is
/// needed, and a partner held weakly.
class Dimmer : public Holder {
    // Serves the comparison of typed access with access of any type. Its defaults are chosen so
    // that a value lost on the way shows: true, 3 and a negative zero all differ from what a
    // zero-filled place would read as, at least bit by bit.
    OBJECT(Dimmer, Holder)

public:
    static const Property<bool> ShownProperty;
    static const Property<bool> HeldProperty;
    static const Property<double> WarmthProperty;
    static const Property<int> StepsProperty;

    using DependencyObject::SetInheritanceSource;

    // Gives a dimmer its number for the property that is made on demand. The dimmers of the forest
    // test overwrite it with a quarter of their position, while its spare dimmers keep 0.75.
    Dimmer() { MadeValue = 0.75; }
};

// Truth value that a dimmer can take from its inheritance source; Held, the other one, has no such
// flag and starts at true.
const Property<bool> Dimmer::ShownProperty{{.Flags = Flag::NonPersistent | Flag::Inheritable}};
const Property<bool> Dimmer::HeldProperty{{.Default = true, .Flags = Flag::NonPersistent}};
// Negative zero equals 0 under ==, so an ordinary comparison would not notice the sign getting
// lost. The forest test compares the bits of this number for that reason.
const Property<double> Dimmer::WarmthProperty{{.Default = -0.0, .Flags = Flag::NonPersistent | Flag::Inheritable}};
// Random steps set values from -2 to 6 here, and a callback that comes and goes limits them to the
// range from 0 to 4.
const Property<int> Dimmer::StepsProperty{{.Default = 3, .Flags = Flag::NonPersistent}};

void Dimmer::Describe(TypeBuilder<Dimmer>& type) {
    type.Property("Shown", ShownProperty).Property("Held", HeldProperty).Property("Warmth", WarmthProperty);
    type.Property("Steps", StepsProperty);
}

using PropertyTest = CoreTest;

// The lamp is made before the registry is restarted, so the last line shows that an object older
// than the current tables still finds its default. The count of 6 and the index of 4 pin the rule
// that a class numbers its properties after those of its base. An unknown name gives a null
// pointer.
TEST_F(PropertyTest, NumberingContinuesThatOfTheBaseAndSurvivesARestart) {
    const auto lamp = Make<Lamp>();
    DependencyPropertyRegistry::Initiate();
    EXPECT_EQ(DependencyPropertyRegistry::PropertyCount(TypeOf<Lamp>()), 6);
    EXPECT_EQ(Lamp::BrightnessProperty.GetIndex(), 4);
    EXPECT_EQ(DependencyPropertyRegistry::GetProperty(TypeOf<Lamp>(), "Id"), &Lamp::IdProperty);
    EXPECT_EQ(DependencyPropertyRegistry::GetProperty(TypeOf<Lamp>(), "Volume"), nullptr);
    EXPECT_EQ(lamp->Get(Lamp::BrightnessProperty), 1);
}

// Each of the 2000 steps takes one of seven actions and then reads back every living object.
// Making, setting, dropping, collecting and restarting the registry thus meet in many orders, and
// an object's storage must not depend on tables that have been rebuilt since it was made.
TEST_F(PropertyTest,
       ObjectsReadAndStoreTheirPropertiesHoweverOftenTheRegistryForgetsTheirTablesAndInWhateverOrderTheyGo) {
    std::mt19937 random(11);
    // The upper bound is inclusive, hence count - 1. A count of 0 would wrap around to the largest
    // size_t, so callers check for an empty list before they ask.
    const auto below = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Each object beside the value that it was last given.
    std::vector<std::pair<Ref<Lamp>, float>> lamps;
    // A second class with a different number of properties, so that tables of two classes are
    // rebuilt side by side and a mix-up would show in the reads below.
    std::vector<std::pair<Ref<Switchboard>, double>> boards;
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        switch (below(7)) {
        case 0:
            lamps.emplace_back(Make<Lamp>(), 1.0F);
            break;
        case 1:
            boards.emplace_back(Make<Switchboard>(), 0.0);
            break;
        case 2:
            // Discards the registry's tables while objects of both classes may still be alive; the
            // checks at the end of this same step already read through the renewed ones.
            DependencyPropertyRegistry::Initiate();
            break;
        case 3:
            if (!lamps.empty()) {
                auto& [lamp, brightness] = lamps[below(lamps.size())];
                // The step number serves as the value. It is small enough for a float to hold
                // exactly, so the comparison below can be exact.
                brightness = static_cast<float>(step);
                lamp->Set(Lamp::BrightnessProperty, brightness);
            }
            if (!boards.empty()) {
                auto& [board, dial] = boards[below(boards.size())];
                // Halves such as 3.5 are exact in binary, so the read must give back precisely
                // this number.
                dial = step / 2.0;
                board->Set(Switchboard::DialProperties[1], dial);
            }
            break;
        case 4:
            if (!lamps.empty()) {
                // Erasing drops the list's reference. The collection is a separate action, so an
                // object may be let go under one state of the registry and collected under
                // another.
                lamps.erase(lamps.begin() + static_cast<std::ptrdiff_t>(below(lamps.size())));
            }
            break;
        case 5:
            if (!boards.empty()) {
                boards.erase(boards.begin() + static_cast<std::ptrdiff_t>(below(boards.size())));
            }
            break;
        case 6:
            FreeUnreferencedObjects();
            break;
        }
        // The reads use ASSERT, which ends the test at the first mismatch; later steps would only
        // repeat the same failure.
        for (const auto& [lamp, brightness] : lamps) {
            ASSERT_EQ(lamp->Get(Lamp::BrightnessProperty), brightness);
            ASSERT_EQ(&lamp->GetProperty("Brightness"), &Lamp::BrightnessProperty);
        }
        for (const auto& [board, dial] : boards) {
            ASSERT_EQ(board->Get(Switchboard::DialProperties[1]), dial);
            // FindProperty answers an unknown name with null. Asking a board for a lamp's property
            // also shows that the lookup by name is kept per class.
            ASSERT_EQ(board->FindProperty("Brightness"), nullptr);
        }
    }
    // The order matters for what is tested: the last references go first, then the registry is
    // restarted, and the collection comes after that, so any objects still waiting for it go while
    // the tables are new.
    lamps.clear();
    boards.clear();
    DependencyPropertyRegistry::Initiate();
    FreeUnreferencedObjects();
}

// Each refusal is checked by a part of its message, which also pins which property is named. The
// cases are reading a foreign property, writing or clearing a protected one, initializing one that
// has a value, storing a persistent value without a model, and a value of the wrong type.
TEST_F(PropertyTest, MisuseIsRefused) {
    Thing& thing = Add();
    const auto lamp = Make<Lamp>();
    EXPECT_THAT(FailureOf([&] { thing.Get(Lamp::BrightnessProperty); }), HasSubstr("'Brightness' is not available"));
    EXPECT_THAT(FailureOf([&] { thing.Set(Thing::ParentProperty, nullptr); }), HasSubstr("write protected"));
    EXPECT_THAT(FailureOf([&] { thing.ClearLocalValue(Thing::ParentProperty); }), HasSubstr("Clearing a value"));
    // The thing already has an id at this point although Add was given none, so initializing Id
    // once more must fail and not silently replace it.
    EXPECT_THAT(FailureOf([&] { thing.InitializeProperty(Thing::IdProperty, "x"); }),
                HasSubstr("already has a value: Base.Id"));
    // The lamp was made without a model. Its own properties are not persistent and would accept a
    // value, but the inherited Id is.
    EXPECT_THAT(FailureOf([&] { lamp->SetId("x"); }),
                HasSubstr("Property Lamp.Id is persistent, but no model attached."));
    // A text is not parsed on this path, it is a value of the wrong kind for an int. Parsing
    // belongs to SetValueFromString.
    EXPECT_THROW(thing.SetValueAnyType(Thing::CountProperty, "many"), InvalidCastException);
}

// For the change to 2 the log shows the class first, then the handler of the property and then the
// global one. Both removals pass a newly built handler, so a handler is recognized by its object
// and method. After them the change to 3 leaves just "2>3".
TEST_F(PropertyTest, HandlersRunAfterThatOfTheClassAndAreRemovedByTheirMethod) {
    const auto lamp = Make<Lamp>();
    lamp->AddHandler(Lamp::BrightnessProperty, {lamp, &Lamp::OnNothing});
    DependencyObject::AddGlobalHandler({lamp, &Lamp::OnChange});
    lamp->Set(Lamp::BrightnessProperty, 2);
    lamp->RemoveHandler(Lamp::BrightnessProperty, {lamp, &Lamp::OnNothing});
    DependencyObject::RemoveGlobalHandler({lamp, &Lamp::OnChange});
    lamp->Set(Lamp::BrightnessProperty, 3);
    EXPECT_THAT(lamp->Calls, ElementsAre("1>2", "nothing", "Brightness", "2>3"));
}

// The handler stores 2 and then 3 while the change to 1 is being told. The recorder, which comes
// after it, still hears "0>1" first. The two nested stores are told afterwards as the single
// change "1>3", and since the count is then 3 the handler does not store again.
TEST_F(PropertyTest, ChangesMadeByAHandlerArePublishedAfterwardsAsOne) {
    Thing& thing = Add();
    std::vector<std::string> changes;
    thing.AddHandler(Thing::CountProperty, {Owner(), [&](int count) {
                                                if (count == 1) {
                                                    thing.Set(Thing::CountProperty, 2);
                                                    thing.Set(Thing::CountProperty, 3);
                                                }
                                            }});
    Record(thing, Thing::CountProperty, changes);
    thing.Set(Thing::CountProperty, 1);
    EXPECT_THAT(changes, ElementsAre("0>1", "1>3"));
}

// Equality is that of the property system, not of C++: NaN is taken as equal to NaN, and lists are
// compared by content. The first values are stored before the recorders are attached, so any entry
// would come from the repeated stores.
TEST_F(PropertyTest, EqualValuesPublishNothing) {
    Thing& thing = Add();
    thing.Set(Thing::VolumeProperty, NAN);
    thing.Set(Thing::TagsProperty, {"a", "b"});
    std::vector<std::string> changes;
    Record(thing, Thing::VolumeProperty, changes);
    Record(thing, Thing::TagsProperty, changes);
    thing.Set(Thing::VolumeProperty, NAN);
    thing.Set(Thing::TagsProperty, {"a", "b"});
    EXPECT_THAT(changes, IsEmpty());
}

// Two rules show in the result. Of the two steps of Count just the last is told, from 1 to 2 and
// not from 0. And its place in the order is that of its last step, so Volume, changed in between,
// comes first.
TEST_F(PropertyTest, ATransactionPublishesTheLastStepOfEachPropertyInOrder) {
    Thing& thing = Add();
    std::vector<std::string> changes;
    Record(thing, Thing::CountProperty, changes);
    Record(thing, Thing::VolumeProperty, changes);
    {
        // The inner braces are part of the test: the end of the scope destroys the transaction,
        // and that is when the waiting changes are published.
        DependencyPropertyTransaction transaction{thing};
        thing.Set(Thing::CountProperty, 1);
        thing.Set(Thing::VolumeProperty, 7);
        thing.Set(Thing::CountProperty, 2);
        EXPECT_THAT(changes, IsEmpty());
    }
    EXPECT_THAT(changes, ElementsAre("0>7", "1>2"));
}

// The handler of Volume leaves one pause open, so the store into Weight has to wait although the
// queue is being published at that moment. The first resume of the test ends with that pause still
// standing, and the second one ends it and tells "1>5". The inner pair of pause and resume must
// neither repeat nor lose what is in the queue.
TEST_F(PropertyTest, AHandlerMayPauseAgainWhileTheQueueIsPublished) {
    Thing& thing = Add();
    std::vector<std::string> changes;
    Record(thing, Thing::CountProperty, changes);
    Record(thing, Thing::VolumeProperty, changes);
    Record(thing, Thing::WeightProperty, changes);
    thing.AddHandler(Thing::VolumeProperty, {Owner(), [&] {
                                                 thing.PauseChangePublishing();
                                                 thing.ResumeChangePublishing();
                                                 thing.PauseChangePublishing();
                                                 thing.Set(Thing::WeightProperty, 5);
                                             }});
    thing.PauseChangePublishing();
    thing.Set(Thing::CountProperty, 1);
    thing.Set(Thing::VolumeProperty, 2);
    thing.ResumeChangePublishing();
    thing.ResumeChangePublishing();
    EXPECT_THAT(changes, ElementsAre("0>1", "0>2", "1>5"));
}

// The exception leaves through ResumeChangePublishing, and the change it was telling stays queued.
// After the failing handler is gone, a new pause and resume deliver "0>1" to the recorder. That
// one pair is enough also shows that the failed resume left no pause behind.
TEST_F(PropertyTest, AFailingHandlerLeavesTheQueueAsItWas) {
    Thing& thing = Add();
    thing.AddHandler(Thing::CountProperty, {Owner(), [] { throw Exception("broken"); }});
    thing.PauseChangePublishing();
    thing.Set(Thing::CountProperty, 1);
    EXPECT_THROW(thing.ResumeChangePublishing(), Exception);

    std::vector<std::string> changes;
    thing.RemoveAllHandlers(Thing::CountProperty);
    Record(thing, Thing::CountProperty, changes);
    thing.PauseChangePublishing();
    thing.ResumeChangePublishing();
    EXPECT_THAT(changes, ElementsAre("0>1"));
}

// The class limits 500 to 100 and the object's callback then adds 1, giving 101; in the opposite
// order the result would be 100. The second callback tries to store into the property it is
// coercing. That is refused, the store that started it fails with it, and the 101 stays.
TEST_F(PropertyTest, TheObjectCoercesAfterItsClassWhileThePropertyIsFrozen) {
    Thing& thing = Add();
    thing.AddCoerceCallback(Thing::LevelProperty, {Owner(), [](int level) { return level + 1; }});
    thing.Set(Thing::LevelProperty, 500);
    EXPECT_EQ(thing.Get(Thing::LevelProperty), 101);

    thing.RemoveCoerceCallback(Thing::LevelProperty);
    thing.AddCoerceCallback(Thing::LevelProperty, {Owner(), [&](int level) {
                                                       thing.Set(Thing::LevelProperty, 1);
                                                       return level;
                                                   }});
    EXPECT_THAT(FailureOf([&] { thing.Set(Thing::LevelProperty, 2); }), HasSubstr("frozen property: Level"));
    EXPECT_EQ(thing.Get(Thing::LevelProperty), 101);
}

// A property whose class coerces its values takes a place to coerce a value in, and gives it back where the value
// comes out as its default; the place goes to the property given a value next, in whichever block it lies.
TEST_F(PropertyTest, ACoercedPropertyLeftAtItsDefaultGivesItsPlaceToTheNextAndKeepsWorking) {
    // These properties are given values before Level and so shift where its place lies. The list
    // has five entries of different types, and the outer loop runs from none of them to all five.
    const std::vector<std::pair<const DependencyProperty*, Value>> earlier{
        {&Thing::CountProperty, 5},
        {&Thing::VolumeProperty, 2.5},
        {&Thing::IsOpenProperty, true},
        {&Thing::TagsProperty, std::vector<std::string>{"a"}},
        {&Thing::AnyProperty, "any"}};
    for (std::size_t given = 0; given <= earlier.size(); ++given) {
        SCOPED_TRACE(given);
        Thing& thing = Add();
        for (std::size_t index = 0; index < given; ++index) {
            thing.SetValueAnyType(*earlier[index].first, earlier[index].second);
        }
        // Level gets its default, so its place becomes free, and Weight is the next property to be
        // given a value. The reads further down make sure that neither shows the other's value.
        thing.Set(Thing::LevelProperty, 0);
        thing.Set(Thing::WeightProperty, 3);
        std::vector<std::string> changes;
        Record(thing, Thing::LevelProperty, changes);
        EXPECT_EQ(thing.Get(Thing::LevelProperty), 0);
        // A property that no longer has a place of its own must not be mistaken for one that is
        // fed by an expression.
        EXPECT_FALSE(thing.HasMarkupExtensionForProperty(Thing::LevelProperty));
        EXPECT_EQ(thing.Get(Thing::WeightProperty), 3);
        for (std::size_t index = 0; index < given; ++index) {
            EXPECT_EQ(thing.GetValueAnyType(*earlier[index].first), earlier[index].second) << index;
        }
        // The class limits 500 to 100. The property must take a place again for this, after Weight
        // has been given one, and its recorder must hear the change from 0.
        thing.Set(Thing::LevelProperty, 500);
        EXPECT_EQ(thing.Get(Thing::LevelProperty), 100);
        Thing& source = Add(Format("Source{0}", given));
        // Doubled braces are how Format writes a single one: for given = 2 the text is "{Binding
        // Count, ElementId=Source2}". The binding replaces a Count that may hold 5 from the list
        // above, depending on the round.
        thing.SetValueFromString(Thing::CountProperty, Format("{{Binding Count, ElementId=Source{0}}}", given));
        source.Set(Thing::CountProperty, 8);
        EXPECT_EQ(thing.Get(Thing::CountProperty), 8);
        EXPECT_EQ(thing.Get(Thing::WeightProperty), 3);
        EXPECT_THAT(changes, ElementsAre("0>100"));
    }
}

// A model sets every value it gives, the default too, and takes back to the default what it leaves out, also where
// the object already holds another value; the texts that would store nothing are skipped only where nothing is held.
TEST_F(PropertyTest, AModelSetsTheDefaultItGivesOrLeavesOutOverAValueAlreadyHeld) {
    // The four texts are the default written out, the attribute left out, the attribute left empty
    // and a real value. The first three must end at 0 and the last one at 7.
    const std::optional<std::string> texts[] = {"0", std::nullopt, "", "7"};
    for (const std::optional<std::string>& text : texts) {
        SCOPED_TRACE(text.value_or("left out"));
        const auto meter = Make<Meter>();
        // The first model is there so that 3 can be stored at all, since Count is persistent. With
        // 3 held, attaching a second model has something to take back.
        meter->AttachModel(*Make<MeterModel>(), engine);
        meter->Set(Meter::CountProperty, 3);
        const auto model = Make<MeterModel>();
        model->Count = text;
        meter->AttachModel(*model, engine);
        EXPECT_EQ(meter->Get(Meter::CountProperty), text == "7" ? 7 : 0);
    }
}

// The old value of a change is told as it was stored and the new one as it reads. So the change to
// "b" appears as "a" to "<b>", and the one after it starts from plain "b" again, not from "<b>".
TEST_F(PropertyTest, AReadConverterTouchesTheNewValueOnly) {
    const auto lamp = Make<Lamp>();
    lamp->AttachModel(*Make<ThingModel>(), engine);
    std::vector<std::string> changes;
    lamp->Set(Lamp::LabelProperty, "a");
    Record(*lamp, Lamp::LabelProperty, changes);
    lamp->Set(Lamp::LabelProperty, "b");
    EXPECT_THAT(changes, ElementsAre("a><b>"));
    EXPECT_EQ(lamp->Get(Lamp::LabelProperty), "<b>");

    // What a handler stores meanwhile is published next, from the value that it replaced as it was stored.
    lamp->AddHandler(Lamp::LabelProperty, {Owner(), [&](const Value& newValue) {
                                               if (newValue == Value("<c>")) {
                                                   lamp->Set(Lamp::LabelProperty, "d");
                                               }
                                           }});
    lamp->Set(Lamp::LabelProperty, "c");
    EXPECT_THAT(changes, ElementsAre("a><b>", "b><c>", "c><d>"));
    EXPECT_EQ(lamp->Get(Lamp::LabelProperty), "<d>");
}

// Storing the value that is inherited anyway does not end the inheritance: the child is given 1
// while the engine holds 1, and still the engine's 2 comes through to the grandchild. A different
// value, 9, does end it until it is cleared. Detached from the tree, the grandchild falls back to
// the default.
TEST_F(PropertyTest, AValueIsInheritedUntilAnotherOneIsSet) {
    Thing& child = Add();
    Thing& grandchild = Add("", child);
    const auto level = [&] { return grandchild.Get(Thing::LevelProperty); };
    engine->Set(Thing::LevelProperty, 1);
    child.Set(Thing::LevelProperty, 1);
    engine->Set(Thing::LevelProperty, 2);
    EXPECT_EQ(level(), 2);

    child.Set(Thing::LevelProperty, 9);
    engine->Set(Thing::LevelProperty, 3);
    EXPECT_EQ(level(), 9);
    child.ClearLocalValue(Thing::LevelProperty);
    EXPECT_EQ(level(), 3);
    grandchild.MoveTo(nullptr);
    EXPECT_EQ(level(), 0);
}

// Objects that move between sources in any order hear each inheritable change of the source they have, once and in
// the order in which they came to it, and nothing of one they left; against a plain list of each source's
// inheritors.
TEST_F(PropertyTest, InheritorsThatComeAndGoHearTheirSourceInTheOrderTheyCame) {
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Both sources hang under the same engine. A child belongs to one of them or, after a move
        // to null, to neither, which the model below writes as -1.
        Thing* sources[] = {&Add(), &Add()};
        std::vector<Thing*> children;
        std::vector<std::string> heard;
        std::vector<int> at;
        for (int index = 0; index < 40; ++index) {
            Thing& child = Add("", *sources[0]);
            // The index is captured by value, because the loop variable is gone by the time the
            // handler runs; the list is captured by reference and lives as long as the seed's
            // round.
            child.AddHandler(Thing::LevelProperty,
                             {Owner(), [&heard, index] { heard.push_back(std::to_string(index)); }});
            children.push_back(&child);
            at.push_back(0);
        }
        // For each source, the indexes of its children in order of arrival. The children were
        // added to the first source in ascending order, so its list starts with 0 to 39 and the
        // other one empty.
        std::vector<int> lists[2];
        for (int index = 0; index < 40; ++index) {
            lists[0].push_back(index);
        }
        int level = 0;
        for (int step = 0; step < 400 && !HasFailure(); ++step) {
            SCOPED_TRACE(step);
            // Three steps in four move a child and the fourth changes a source, so that the lists
            // are well shuffled between two comparisons.
            if (random() % 4 != 0) {
                const auto index = static_cast<int>(random() % children.size());
                // Gives -1, 0 or 1: no source, the first or the second.
                const auto to = static_cast<int>(random() % 3) - 1;
                // An object moved to the source it has stays where it is.
                if (to >= 0 && to == at[index]) {
                    children[index]->MoveTo(sources[to]);
                    continue;
                }
                if (at[index] >= 0) {
                    std::erase(lists[at[index]], index);
                }
                if (to >= 0) {
                    // A newcomer goes to the end, also when it has been with this source before.
                    // Its earlier place is not kept.
                    lists[to].push_back(index);
                }
                at[index] = to;
                children[index]->MoveTo(to >= 0 ? sources[to] : nullptr);
                continue;
            }
            const auto source = static_cast<int>(random() % 2);
            // Moves may have been heard as well, since a child can read another level at its new
            // source. What they left is dropped here, so the comparison covers the one change that
            // follows.
            heard.clear();
            // Stays between 1 and 99: a counter of 98 gives 99 and a counter of 99 gives 1. The
            // class's upper limit of 100 is not reached, so coercion cannot turn two different
            // levels into the same one and hide a change.
            sources[source]->Set(Thing::LevelProperty, ++level % 99 + 1);
            std::vector<std::string> expected;
            for (const int index : lists[source]) {
                expected.push_back(std::to_string(index));
            }
            EXPECT_EQ(heard, expected);
            // The count must fall when a child leaves. A source that kept a departed child without
            // telling it anything would pass the comparison of what was heard, but not this one.
            EXPECT_EQ(sources[source]->InheritorsCount(), static_cast<int>(lists[source].size()));
        }
    }
}

// A coerced property of a link of a chain whose value came out as its default has no place of its own: the link goes
// on inheriting what its source holds, its inheritors and handlers hear each change in turn, a value set on it holds
// its place against the source's, coerced, and its clearing gives back the source's; the default set where the source
// holds another value is a value of its own too.
TEST_F(PropertyTest, ACoercedPropertyThatGaveBackItsPlaceInheritsHoldsAndClearsAsAnyOther) {
    Thing& child = Add();
    Thing& grandchild = Add("", child);
    // Child and grandchild are both set to the default while the engine holds the default too, so
    // neither ends up with a value of its own, and the engine's 3 reaches the grandchild.
    child.Set(Thing::LevelProperty, 0);
    grandchild.Set(Thing::LevelProperty, -0);
    engine->Set(Thing::LevelProperty, 3);
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 3);
    // Back to 0 before the recorders are attached, so the recorded history starts from the
    // default.
    engine->Set(Thing::LevelProperty, 0);
    std::vector<std::string> changes;
    Record(child, Thing::LevelProperty, changes);
    Record(grandchild, Thing::LevelProperty, changes);
    engine->Set(Thing::LevelProperty, 5);
    EXPECT_EQ(child.Get(Thing::LevelProperty), 5);
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 5);
    // The class limits 500 to 100 on the child, and the grandchild inherits the limited value. The
    // engine's change to 6 is then stopped by the child.
    child.Set(Thing::LevelProperty, 500);
    engine->Set(Thing::LevelProperty, 6);
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 100);
    child.ClearLocalValue(Thing::LevelProperty);
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 6);
    // Here the default is stored while 6 is inherited, so it counts as a value of the child's own.
    // The engine's 7 therefore reaches neither of the two, which is why the history ends with
    // "6>0".
    child.Set(Thing::LevelProperty, 0);
    engine->Set(Thing::LevelProperty, 7);
    EXPECT_EQ(child.Get(Thing::LevelProperty), 0);
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 0);
    // The clearing stores the default, as any value, before the link inherits again.
    EXPECT_THAT(changes, ElementsAre("0>5", "0>5", "5>100", "5>100", "100>0", "100>0", "0>6", "0>6", "6>0", "6>0"));
}

// While the engine is paused its inheritors go on reading the old level, so a pause holds back the
// inherited value and not just the handlers. The second half follows an inherited object: leaving
// the tree takes it away, and that loss has to be told and to be reported for the child's model.
TEST_F(PropertyTest, APausedSourceTellsItsInheritorsOnResumeAndADroppedValueReachesTheModel) {
    Thing& child = Add();
    Thing& grandchild = Add("", child);
    engine->PauseChangePublishing();
    engine->Set(Thing::LevelProperty, 5);
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 0);
    engine->ResumeChangePublishing();
    EXPECT_EQ(grandchild.Get(Thing::LevelProperty), 5);

    Thing& context = Add("Context");
    engine->Set(Thing::DataContextProperty, context);
    EXPECT_TRUE(child.Get(Thing::DataContextProperty) == &context);
    // The same question is asked again after the move. Losing the source must end the inherited
    // state and not just empty the value.
    EXPECT_TRUE(child.IsPropertyValueInherited(Thing::DataContextProperty));
    std::vector<std::string> changes;
    child.AddHandler(Thing::DataContextProperty, {Owner(), [&](const Value& oldValue, const Value& newValue) {
                                                      changes.push_back(oldValue.As<Ptr<Thing>>()->GetId() + ">" +
                                                                        (newValue.IsNull() ? "null" : "object"));
                                                  }});
    std::vector<const DependencyObject*> writers;
    // Collects who reports a persistent change of DataContext. The filter compares addresses,
    // since a property is one static object.
    DependencyObject::AddPersistentPropertyGlobalHandler(
        {Owner(), [&](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
             if (&change.Property == &Thing::DataContextProperty) {
                 writers.push_back(&sender);
             }
         }});
    child.MoveTo(nullptr);
    EXPECT_FALSE(child.Get(Thing::DataContextProperty));
    EXPECT_FALSE(child.IsPropertyValueInherited(Thing::DataContextProperty));
    EXPECT_THAT(changes, ElementsAre("Context>null"));
    // The grandchild loses its data context as well, but it had merely inherited it through the
    // child. The child alone counts as a writer, and the grandchild's model keeps no entry.
    EXPECT_THAT(writers, ElementsAre(&child));
    EXPECT_EQ(grandchild.Get(Thing::DataContextProperty), nullptr);
    EXPECT_EQ(grandchild.Model->DataContext, std::nullopt);
}

// The binding brings 4, which equals the level inherited at that moment, so no value changes. The
// source of the value changes all the same: when the engine's level goes to 5 the child stays at
// 4, because it now follows Count.
TEST_F(PropertyTest, AnExpressionEndsInheritanceEvenWithTheSameValue) {
    Thing& child = Add();
    engine->Set(Thing::LevelProperty, 4);
    engine->Set(Thing::CountProperty, 4);
    child.SetValueFromString(Thing::LevelProperty, "{Binding Count, ElementId=Engine}");
    engine->Set(Thing::LevelProperty, 5);
    EXPECT_EQ(child.Get(Thing::LevelProperty), 4);
    EXPECT_FALSE(child.IsPropertyValueInherited(Thing::LevelProperty));
}

// Attaching reads the texts and does not rewrite them, so an empty IsOpen stays empty. The missing
// id is an exception: one of 36 characters is made and stored. Later stores write "true" in lower
// case, join a list with semicolons and write 3 without decimals.
TEST_F(PropertyTest, TextsOfTheModelAreParsedAndWrittenBack) {
    const auto model = Make<ThingModel>();
    model->Count = "42";
    model->IsOpen = "";
    model->Weight = 2.5F;
    Thing& thing = engine->Add("", nullptr, model);
    EXPECT_EQ(thing.Get(Thing::CountProperty), 42);
    EXPECT_EQ(thing.Get(Thing::WeightProperty), 2.5F);
    EXPECT_EQ(model->IsOpen, "");
    EXPECT_EQ(model->Id->size(), 36U);

    std::vector<std::string> writes;
    // The handler declares one parameter and so gets the new value alone, which for a persistent
    // change is what goes into the model, turned into text here for the comparison.
    DependencyObject::AddPersistentPropertyGlobalHandler(
        {Owner(), [&](const Value& text) { writes.push_back(ToText(text)); }});
    thing.Set(Thing::IsOpenProperty, true);
    thing.Set(Thing::TagsProperty, {"a", "b"});
    thing.Set(Thing::WeightProperty, 3);
    EXPECT_THAT(writes, ElementsAre("true", "a;b", "3"));
    EXPECT_EQ(model->Tags, "a;b");
}

// The model keeps the expression and not the 7 that it yields. A plain store of 8 ends the
// binding: the model then holds "8", and the engine has no handler left for Count, so the binding
// has also let go of its source.
TEST_F(PropertyTest, AnExpressionStaysInTheModelWhileItFeedsTheProperty) {
    Testing::ExpectLogged("An error occurred while resolving markup extension for DependencyObject");
    const auto model = Make<ThingModel>();
    model->Count = "{Binding Count, ElementId=Engine}";
    Thing& thing = engine->Add("", nullptr, model);
    engine->Set(Thing::CountProperty, 7);
    EXPECT_EQ(thing.Get(Thing::CountProperty), 7);
    EXPECT_EQ(model->Count, "{Binding Count, ElementId=Engine}");

    thing.Set(Thing::CountProperty, 8);
    EXPECT_EQ(model->Count, "8");
    EXPECT_EQ(engine->ChangedHandlersCount(Thing::CountProperty), 0);

    // Weight is kept in the model as a number, so there is no place where the text of an
    // expression could be stored.
    EXPECT_THAT(
        FailureOf([&] { thing.SetValueFromString(Thing::WeightProperty, "{Binding Weight, ElementId=Engine}"); }),
        HasSubstr("not as text"));
    // Volume is a double and Count an int. The binding is refused on the types, no matter whether
    // the number at hand would fit.
    EXPECT_THAT(
        FailureOf([&] { thing.SetValueFromString(Thing::CountProperty, "{Binding Volume, ElementId=Engine}"); }),
        HasSubstr("with type System.Double when the property's type is System.Int32"));
}

// An id given as the text of an object property turns into a one-time binding, because the object
// may not exist yet. When the beaker is added the binding delivers it and leaves, and the model
// goes from the long form back to the plain id.
TEST_F(PropertyTest, AnIdResolvesWhenItsElementAppearsAndThenDetaches) {
    Thing& thing = Add();
    thing.SetValueFromString(Thing::DataContextProperty, "Beaker");
    EXPECT_EQ(thing.Model->DataContext, "{Binding Mode=OneTime, ElementId=Beaker}");

    Thing& beaker = Add("Beaker");
    EXPECT_EQ(thing.GetDataContext(), &beaker);
    EXPECT_FALSE(thing.HasMarkupExtensionForProperty(Thing::DataContextProperty));
    EXPECT_EQ(thing.Model->DataContext, "Beaker");
}

// A bare Object has no fields at all. The message names DataContext, the first persistent property
// that finds no counterpart.
TEST_F(PropertyTest, AModelMustHaveEveryPersistentProperty) {
    EXPECT_THAT(FailureOf([&] { Make<Lamp>()->AttachModel(*Make<Object>(), engine); }),
                HasSubstr("Cannot find property in model: DataContext"));
}

// The attached value must be on the parent before the item gets its expression. The engine holds
// 7, so reading 0 shows that the expression was accepted but not resolved.
TEST_F(PropertyTest, ExpressionsUnderATemplateStayInert) {
    Thing& templates = Add();
    AttachedProperties::DoNotResolveMarkupExtensionsForChildProperties.SetValue(templates, true);
    engine->Set(Thing::CountProperty, 7);
    Thing& item = Add("", templates);
    item.SetValueFromString(Thing::CountProperty, "{Binding Count, ElementId=Engine}");
    EXPECT_EQ(item.Get(Thing::CountProperty), 0);
}

// The first handler adds one handler and removes another during the pass. The pass goes on with
// the handlers that were there at its start, so the removed one is still called once and the new
// one is not called yet.
TEST_F(PropertyTest, ACopyOfTheHandlerListRunsInAPass) {
    Thing& thing = Add();
    std::vector<std::string> calls;
    const DependencyObject::Handler late{Owner(), [&] { calls.push_back("late"); }};
    const DependencyObject::Handler removed{Owner(), [&] { calls.push_back("removed"); }};
    thing.AddHandler(Thing::CountProperty, {Owner(), [&] {
                                                calls.push_back("first");
                                                thing.AddHandler(Thing::CountProperty, late);
                                                thing.RemoveHandler(Thing::CountProperty, removed);
                                            }});
    thing.AddHandler(Thing::CountProperty, removed);
    thing.Set(Thing::CountProperty, 1);
    EXPECT_THAT(calls, ElementsAre("first", "removed"));
}

// Follows one property as it goes from a single handler to two, back to one and to none. The
// second handler is added during the first change and is heard from the next on. Removed and added
// again, the first goes to the end, which gives "second", "first" for the third change. The same
// handler added twice is kept twice and runs twice.
TEST_F(PropertyTest, ALoneHandlerKeepsItsPlaceWhenOthersComeAndGo) {
    Thing& thing = Add();
    std::vector<std::string> calls;
    bool addsSecond = true;
    const DependencyObject::Handler second{Owner(), [&] { calls.push_back("second"); }};
    const DependencyObject::Handler first{Owner(), [&] {
                                              calls.push_back("first");
                                              // The exchange makes the handler add the second one
                                              // in its first call alone; otherwise each further
                                              // change would add one more.
                                              if (std::exchange(addsSecond, false)) {
                                                  thing.AddHandler(Thing::CountProperty, second);
                                              }
                                          }};
    thing.AddHandler(Thing::CountProperty, first);
    thing.Set(Thing::CountProperty, 1);
    thing.Set(Thing::CountProperty, 2);
    thing.RemoveHandler(Thing::CountProperty, first);
    thing.AddHandler(Thing::CountProperty, first);
    thing.Set(Thing::CountProperty, 3);
    EXPECT_THAT(calls, ElementsAre("first", "first", "second", "second", "first"));
    EXPECT_EQ(thing.ChangedHandlersCount(Thing::CountProperty), 2);
    thing.RemoveHandler(Thing::CountProperty, second);
    thing.RemoveHandler(Thing::CountProperty, first);
    thing.AddHandler(Thing::CountProperty, second);
    thing.AddHandler(Thing::CountProperty, second);
    thing.Set(Thing::CountProperty, 4);
    EXPECT_THAT(calls, ElementsAre("first", "first", "second", "second", "first", "second", "second"));
}

// An object's own follower of its property runs where a handler added at the same moment would: after the handlers
// that were on the property before it, before those added later, once for each follow, and no more once its object
// let go of everything. Follows and others' handlers come and go in random orders, against a plain list of handlers.
TEST_F(PropertyTest, AnOwnFollowerRunsWhereItsHandlerWouldHoweverOthersComeAndGo) {
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto lamp = Make<Lamp>();
        // Passed with each follow and unfollow, and equal to the handler that a test would add for
        // the same method. It lets the object move between the two ways of following.
        const DependencyObject::Handler own{lamp, &Lamp::OnOwnBrightness};
        const std::map<std::string, DependencyObject::Handler> others{
            {"a", {Owner(), [&] { lamp->Calls.emplace_back("a"); }}},
            {"b", {Owner(), [&] { lamp->Calls.emplace_back("b"); }}}};
        // The model: names in the order in which their handlers stand, with a name repeated for
        // each time it was added.
        std::vector<std::string> handlers;
        // Takes out the earliest entry of that name. With "own", "a", "own" a single unfollow must
        // leave "a", "own", since one call undoes one follow and the oldest goes first.
        const auto removeFirst = [&](const std::string& name) {
            if (const auto found = std::ranges::find(handlers, name); found != handlers.end()) {
                handlers.erase(found);
            }
        };
        float brightness = 1;
        // Brightness rises by 1 on each call, so there is a change for sure. The expected class
        // entry is formatted before the increment, and the handlers' names follow it in their
        // order.
        const auto changeAndCompare = [&](const std::vector<std::string>& heard) {
            std::vector<std::string> expected{Format("{0}>{1}", brightness, brightness + 1)};
            expected.insert(expected.end(), heard.begin(), heard.end());
            lamp->Calls.clear();
            lamp->Set(Lamp::BrightnessProperty, ++brightness);
            EXPECT_EQ(lamp->Calls, expected);
        };
        for (int step = 0; step < 300 && !HasFailure(); ++step) {
            SCOPED_TRACE(step);
            // Drawn in each step, also where the operation has no use for it.
            const std::string other = random() % 2 ? "a" : "b";
            switch (random() % 6) {
            case 0:
            case 1:
                lamp->FollowOwnProperty(Lamp::BrightnessFollower, Lamp::BrightnessProperty, own);
                handlers.emplace_back("own");
                break;
            case 2:
                // May run while the lamp is not following at all. The model then removes nothing,
                // and the lamp must leave the other handlers alone as well.
                lamp->UnfollowOwnProperty(Lamp::BrightnessFollower, Lamp::BrightnessProperty, own);
                removeFirst("own");
                break;
            case 3:
                lamp->AddHandler(Lamp::BrightnessProperty, others.at(other));
                handlers.push_back(other);
                break;
            case 4:
                lamp->RemoveHandler(Lamp::BrightnessProperty, others.at(other));
                removeFirst(other);
                break;
            // Takes the two remaining outcomes, so about a third of the steps change the
            // brightness and compare.
            default:
                changeAndCompare(handlers);
            }
        }
        // Once it follows in place as well as not, whatever came before.
        for (const std::string& name : std::exchange(handlers, {})) {
            if (name == "own") {
                lamp->UnfollowOwnProperty(Lamp::BrightnessFollower, Lamp::BrightnessProperty, own);
            } else {
                lamp->RemoveHandler(Lamp::BrightnessProperty, others.at(name));
            }
        }
        // Every follow and handler has been undone one by one, so the class's own entry must stand
        // alone. This is the empty state from which the double follow starts.
        changeAndCompare({});
        lamp->FollowOwnProperty(Lamp::BrightnessFollower, Lamp::BrightnessProperty, own);
        lamp->FollowOwnProperty(Lamp::BrightnessFollower, Lamp::BrightnessProperty, own);
        changeAndCompare({"own", "own"});
        // Releases follower and handlers together; after that a change must still reach the class
        // callback, but nothing else.
        lamp->ReleaseReferences();
        changeAndCompare({});
    }
}

// A slot that has handlers alone keeps less than one fed by an expression or coerced by the object, and takes the
// more it needs when it is first given either, also from a handler of its own publication.
TEST_F(PropertyTest, HandlersKeepTheirPlaceWhenOneOfThemGivesTheirPropertyAnExpressionOrACoerceCallback) {
    // Handlers says how many handlers the property has, Giver is the position of the one that
    // acts, and GivesExpression picks between a binding and a coerce callback.
    struct Case {
        int Handlers;
        int Giver;
        bool GivesExpression;
    };
    // The acting handler is placed first, in the middle and last, and alone as well as among
    // others, because a slot with one handler may be kept differently from one with several.
    const std::vector<Case> shapes{{1, 0, false}, {1, 0, true},  {2, 0, true}, {2, 1, false},
                                   {3, 1, true},  {3, 2, false}, {3, 2, true}};
    for (std::size_t number = 0; number < shapes.size(); ++number) {
        const Case& shape = shapes[number];
        SCOPED_TRACE(Format("{0} handlers, the one at {1} gives {2}", shape.Handlers, shape.Giver,
                            shape.GivesExpression ? "an expression" : "a coerce callback"));
        const std::string sourceId = Format("Source{0}", number);
        Thing& source = Add(sourceId);
        source.Set(Thing::CountProperty, 7);
        Thing& thing = Add();
        std::vector<std::string> calls;
        bool isGiven = false;
        for (int index = 0; index < shape.Handlers; ++index) {
            thing.AddHandler(
                Thing::CountProperty,
                {Owner(), [&, index](int count) {
                     calls.push_back(Format("{0}:{1}", index, count));
                     // The order of the two conditions matters: the exchange is evaluated for the
                     // giver alone, so it is the giver's first call that passes and each later one
                     // that returns early.
                     if (index != shape.Giver || std::exchange(isGiven, true)) {
                         return;
                     }
                     if (shape.GivesExpression) {
                         thing.SetValueFromString(Thing::CountProperty, "{Binding Count, ElementId=" + sourceId + "}");
                     } else {
                         thing.AddCoerceCallback(Thing::CountProperty, {Owner(), [](int value) { return value * 10; }});
                     }
                 }});
        }
        thing.Set(Thing::CountProperty, 1);
        if (shape.GivesExpression) {
            source.Set(Thing::CountProperty, 8);
        } else {
            thing.Set(Thing::CountProperty, 2);
        }
        // With an expression everyone hears 1, then the source's 7 as a second publication, then
        // 8. With a coerce callback the stored 1 is left as it is, and the next store of 2 comes
        // out as 20.
        std::vector<std::string> expected;
        const auto heardByAll = [&](int count) {
            for (int index = 0; index < shape.Handlers; ++index) {
                expected.push_back(Format("{0}:{1}", index, count));
            }
        };
        heardByAll(1);
        if (shape.GivesExpression) {
            heardByAll(7);
            heardByAll(8);
        } else {
            heardByAll(20);
        }
        EXPECT_EQ(calls, expected);
        // The number of handlers must be the same as before the slot grew, which also rules out
        // that the binding or the callback is counted as a handler of the property.
        EXPECT_EQ(thing.ChangedHandlersCount(Thing::CountProperty), shape.Handlers);
        EXPECT_EQ(thing.HasMarkupExtensionForProperty(Thing::CountProperty), shape.GivesExpression);
    }
}

// What is told is the last step, "1>0". The value at the time of the pause is not compared with
// the one at the resume, although both are 0.
TEST_F(PropertyTest, AChangeAndBackWhilePausedIsStillPublished) {
    Thing& thing = Add();
    std::vector<std::string> changes;
    Record(thing, Thing::CountProperty, changes);
    thing.PauseChangePublishing();
    thing.Set(Thing::CountProperty, 1);
    thing.Set(Thing::CountProperty, 0);
    thing.ResumeChangePublishing();
    EXPECT_THAT(changes, ElementsAre("1>0"));
}

// The first Dispose publishes "0>1" and gives up the transaction's pause. The pause that follows
// belongs to the test, and the second Dispose must not end it, or "1>2" would be in the list. The
// final resume balances the test's own pause.
TEST_F(PropertyTest, ATransactionResumesOnlyOnce) {
    Thing& thing = Add();
    std::vector<std::string> changes;
    Record(thing, Thing::CountProperty, changes);
    DependencyPropertyTransaction transaction{thing};
    thing.Set(Thing::CountProperty, 1);
    transaction.Dispose();
    thing.PauseChangePublishing();
    thing.Set(Thing::CountProperty, 2);
    transaction.Dispose();
    EXPECT_THAT(changes, ElementsAre("0>1"));
    thing.ResumeChangePublishing();
}

// This callback has the form that receives two values, the later one being the value to coerce.
// Its own store is refused because the property is frozen meanwhile; the error ends the outer
// store too, and the count stays 0.
TEST_F(PropertyTest, ACoerceCallbackCannotSetItsOwnProperty) {
    Thing& thing = Add();
    thing.AddCoerceCallback(Thing::CountProperty, {Owner(), [&](const Value&, const Value& value) {
                                                       thing.Set(Thing::CountProperty, 5);
                                                       return value;
                                                   }});
    EXPECT_THAT(FailureOf([&] { thing.Set(Thing::CountProperty, 1); }), HasSubstr("frozen property: Count"));
    EXPECT_EQ(thing.Get(Thing::CountProperty), 0);
}

// The expression names an object that does not exist yet, so it has to wait. Adding that object
// gives it its value, and with that it is finished: the property keeps the object but no longer
// has an expression.
TEST_F(PropertyTest, AOneTimeExpressionLeavesOnceItHasAValue) {
    Thing& thing = Add();
    thing.SetValueFromString(Thing::NextProperty, "{Binding Mode=OneTime, ElementId=Later}");
    EXPECT_TRUE(thing.HasMarkupExtensionForProperty(Thing::NextProperty));
    Thing& later = Add("Later");
    EXPECT_EQ(thing.Get(Thing::NextProperty), &later);
    EXPECT_FALSE(thing.HasMarkupExtensionForProperty(Thing::NextProperty));
}

// Tests a property's identity against its position in storage. Values are given in descending
// order and bindings in ascending order, so the order of arrival and the declared order differ.
TEST_F(PropertyTest, EveryPropertyKeepsItsOwnValueHandlersAndBindingsHoweverManyOfThemAnObjectUses) {
    // The first panel gives its dials values from the last to the first, and so outgrows the room that its class
    // takes at first; the second takes room for as many at once, and binds each dial to the mirrored one of the
    // first, whose place a binding keeps.
    const auto& dials = Panel::DialProperties;
    const Ref<Panel> first = Make<Panel>();
    // Counts from the last index down to 0. The comparison comes before the decrement, which lets
    // an unsigned index stop cleanly at 0.
    for (std::size_t index = dials.size(); index-- > 0;) {
        first->Set(dials[index], static_cast<double>(index));
    }
    Ref<Panel> partner = Make<Panel>();
    first->Set(Panel::PartnerProperty, partner);
    const Ref<Panel> second = Make<Panel>();
    std::vector<std::string> changes;
    for (std::size_t index = 0; index < dials.size(); ++index) {
        // Dial 0 of the second panel reads dial 23 of the first, dial 1 reads dial 22 and so on.
        second->AddMarkupExtension(dials[index],
                                   Create(first, "{Binding Dial" + std::to_string(dials.size() - 1 - index) + "}"));
        // Recorders go on dials 0, 5, 10, 15 and 20 after their binding was made, so the first
        // value that each binding brings is not in the list.
        if (index % 5 == 0) {
            Record(*second, dials[index], changes);
        }
    }
    // Dials 3 and 23 feed the recorded dials 20 and 0 of the second panel, which gives "3>103" and
    // "23>123". Dial 4 feeds dial 19, which has no recorder, so its change is checked by the reads
    // alone.
    first->Set(dials[3], 103);
    first->Set(dials[23], 123);
    first->Set(dials[4], 104);
    EXPECT_THAT(changes, ElementsAre("3>103", "23>123"));
    for (std::size_t index = 0; index < dials.size(); ++index) {
        const double expected = index == 3 || index == 4 || index == 23 ? 100.0 + index : index;
        EXPECT_EQ(first->Get(dials[index]), expected) << index;
        EXPECT_EQ(second->Get(dials[dials.size() - 1 - index]), expected) << index;
    }
    EXPECT_EQ(first->Get(Panel::PartnerProperty), partner);
    // The property and this reference were the two holders, and the property's hold is weak. After
    // the collection it must read null, and it must then take another object as usual.
    partner = nullptr;
    FreeUnreferencedObjects();
    EXPECT_EQ(first->Get(Panel::PartnerProperty), nullptr);
    first->Set(Panel::PartnerProperty, second);
    EXPECT_EQ(first->Get(Panel::PartnerProperty), second);
}

TEST_F(PropertyTest, ObjectsMadeAtOnceAndGivenValuesInTurnsKeepEachValueHandlerAndBinding) {
    // Objects are made all at once and then given values in turns, so that each turn outgrows the room that the
    // objects took when they were made, by as many as the first of them was seen to need in it; the first of a
    // class grows by one or a quarter at a time, and a panel that takes more than any before it too.
    const auto& dials = Panel::DialProperties;
    // Each inner list is one run and each number says how many more dials a panel gets in that
    // turn. A 0 is a turn without growth, and 24 asks for every dial at once.
    const std::vector<std::vector<std::size_t>> shapes{{1},     {2, 1, 3},  {5, 5, 5, 5}, {1, 1, 1, 1, 1, 1, 1, 1},
                                                       {0, 24}, {3, 8, 13}, {24},         {7, 0, 1, 16}};
    for (const auto& turns : shapes) {
        SCOPED_TRACE(::testing::PrintToString(turns));
        constexpr std::size_t PanelCount = 4;
        std::vector<Ref<Panel>> panels;
        for (std::size_t count = 0; count < PanelCount; ++count) {
            panels.push_back(Make<Panel>());
        }
        std::vector<std::vector<std::string>> changes(PanelCount);
        std::vector<std::size_t> given(PanelCount, 0);
        for (const std::size_t turn : turns) {
            for (std::size_t number = 0; number < PanelCount; ++number) {
                // The last panel takes one dial more than the others in each turn, past all that its class knew.
                const std::size_t count =
                    std::min(turn + (number + 1 == PanelCount ? 1 : 0), dials.size() - given[number]);
                for (std::size_t index = given[number]; index < given[number] + count; ++index) {
                    // Every third dial gets a recorder and no value, the others a value and no
                    // recorder, so both kinds of content lie side by side when the storage grows.
                    // Dial 4 of panel 2 gets 24, a number that tells which panel and dial it came
                    // from.
                    if (index % 3 == 0) {
                        Record(*panels[number], dials[index], changes[number]);
                    } else {
                        panels[number]->Set(dials[index], static_cast<double>(10 * number + index));
                    }
                }
                given[number] += count;
            }
        }
        // Every panel but the first binds the last dial it gave a value to the first panel's second, wherever
        // either lies.
        std::vector<std::optional<std::size_t>> bound(PanelCount);
        // Searches downwards for the last dial that has a value. With the shape of a single 1 the
        // middle panels have dial 0 alone, which carries a recorder, so they stay unbound.
        for (std::size_t number = 1; number < PanelCount; ++number) {
            for (std::size_t index = given[number]; index-- > 0 && !bound[number];) {
                if (index % 3 != 0) {
                    bound[number] = index;
                    panels[number]->AddMarkupExtension(dials[index], Create(panels[0], "{Binding Dial1}"));
                }
            }
        }
        // Set on the first panel even where the turns never reached its dial 1; the bound panels
        // must follow it in either case.
        panels[0]->Set(dials[1], 777);
        for (std::size_t number = 0; number < PanelCount; ++number) {
            for (std::size_t index = 0; index < dials.size(); ++index) {
                // Comparing an optional with an index is false when the optional is empty, so an
                // unbound panel has no linked dial here.
                const bool isLinked = bound[number] == index || (number == 0 && index == 1);
                const bool isGiven = index < given[number] && index % 3 != 0;
                const double expected = isLinked ? 777.0 : isGiven ? 10.0 * number + index : 0.0;
                EXPECT_EQ(panels[number]->Get(dials[index]), expected) << number << " " << index;
            }
            std::vector<std::string> expected;
            // Uses the recorders at last. The dials still hold 0 and get 1, 4, 7 and so on, so
            // each must report exactly one change, into the list of its own panel.
            for (std::size_t index = 0; index < given[number]; index += 3) {
                panels[number]->Set(dials[index], 1.0 + index);
                expected.push_back(Format("0>{0}", 1.0 + index));
            }
            EXPECT_EQ(changes[number], expected) << number;
        }
    }
}

// A truth value that an object holds without a slot while nothing follows it must read, change, publish, clear, bind
// and inherit as one with a slot would, whatever comes to its object's other properties meanwhile. The oracle is a
// plain model of the values, the handlers and the bindings of a few boards.
// A number or truth value read by its type is taken where it lies when nothing stands between; whatever holds the
// property at that moment (nothing, its own value, an inherited or coerced one, an expression whose source has just
// changed, a paused object), it must read as the value read of any type does, also while handlers hear a change.
TEST_F(PropertyTest, ReadsByTypeGiveWhatAReadOfAnyTypeGivesWhateverHoldsTheProperty) {
    // Runs parallel to the array of properties: the same index gives a property and the name that
    // a binding uses for it.
    const std::array<std::string, 4> names{"Count", "Level", "IsOpen", "Volume"};
    const std::array<const DependencyProperty*, 4> properties{&Thing::CountProperty, &Thing::LevelProperty,
                                                              &Thing::IsOpenProperty, &Thing::VolumeProperty};
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        // Adds the seed to the id. The things of the earlier seeds still live under the same
        // engine, and equal ids would clash.
        const auto named = [&](std::string_view name) { return Format("{0}{1}", name, seed); };
        // The engine itself is number 0, and each of the others hangs below the one before. Steps
        // that bind or move pick a lower number as the source or the new parent, so neither
        // bindings nor the tree can form a ring.
        std::vector<Thing*> things{engine.Get(), &Add(named("a"))};
        things.push_back(&Add(named("b"), *things[1]));
        things.push_back(&Add(named("c"), *things[2]));
        // What the things point to, of which some go while they are pointed to.
        std::vector<Thing*> targets = things;
        // Objects that are pointed to and then freed, so that a reference to an object that has
        // gone is read both ways too.
        std::vector<Thing*> spares{&Add(named("x")), &Add(named("y")), &Add(named("z"))};
        targets.insert(targets.end(), spares.begin(), spares.end());
        int mismatches = 0;
        int readsThroughExpressions = 0;
        // Reads each property of each thing both ways. It runs after the steps and from inside
        // handlers, where some objects have taken a change and others have not yet. Agreement
        // between the two ways of reading is asked for, not a particular value.
        const auto checkAll = [&](std::string_view when) {
            for (Thing* thing : things) {
                const auto differ = [&](const DependencyProperty& property, bool typedEqual) {
                    if (!typedEqual) {
                        ++mismatches;
                        ADD_FAILURE() << when << ": " << thing->GetId() << "." << property.GetName() << " reads "
                                      << ToText(thing->GetValueAnyType(property)) << " of any type";
                    }
                    // Counts how many comparisons went through a bound property. The check at the
                    // end of the seed uses it to make sure that bindings really took part.
                    readsThroughExpressions += thing->HasMarkupExtensionForProperty(property) ? 1 : 0;
                };
                differ(Thing::CountProperty,
                       thing->Get(Thing::CountProperty) == thing->GetValueAnyType(Thing::CountProperty).As<int>());
                differ(Thing::LevelProperty,
                       thing->Get(Thing::LevelProperty) == thing->GetValueAnyType(Thing::LevelProperty).As<int>());
                differ(Thing::IsOpenProperty,
                       thing->Get(Thing::IsOpenProperty) == thing->GetValueAnyType(Thing::IsOpenProperty).As<bool>());
                const double volume = thing->Get(Thing::VolumeProperty);
                const double anyVolume = thing->GetValueAnyType(Thing::VolumeProperty).As<double>();
                // Compares bits, so 0.0 and -0.0 count as different. NaN is accepted against NaN
                // whatever its bits, since the bit pattern of a NaN is not part of the promise.
                differ(Thing::VolumeProperty,
                       std::bit_cast<std::uint64_t>(volume) == std::bit_cast<std::uint64_t>(anyVolume) ||
                           (std::isnan(volume) && std::isnan(anyVolume)));
                differ(Thing::NextProperty,
                       thing->Get(Thing::NextProperty) == thing->GetValueAnyType(Thing::NextProperty).As<Ptr<Thing>>());
                differ(Thing::ParentProperty, thing->Get(Thing::ParentProperty) ==
                                                  thing->GetValueAnyType(Thing::ParentProperty).As<Ptr<Thing>>());
            }
        };
        // Added before any expression, so that each runs before the expressions that follow the same source.
        for (Thing* thing : things) {
            for (const DependencyProperty* property : properties) {
                thing->AddHandler(*property, {Owner(), [&] { checkAll("while a change is told"); }});
            }
            thing->AddHandler(Thing::NextProperty, {Owner(), [&] { checkAll("while a change is told"); }});
        }
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            const std::size_t number = below(things.size());
            Thing& thing = *things[number];
            const std::size_t which = below(properties.size());
            const DependencyProperty& property = *properties[which];
            switch (below(8)) {
            case 0:
            case 1:
                if (which == 3) {
                    // Holds both zeros, a very small number and NaN, the doubles for which
                    // equality and identity of bits are most easily confused.
                    constexpr std::array<double, 6> volumes{0.0,  -0.0,   0.5,
                                                            2.25, 1e-300, std::numeric_limits<double>::quiet_NaN()};
                    thing.SetValueAnyType(property, volumes[below(volumes.size())]);
                } else if (which == 2) {
                    thing.SetValueAnyType(property, below(2) == 1);
                } else {
                    // Goes up to 129, past the limit of 100 on Level, so that some of the stores
                    // are changed by coercion.
                    thing.SetValueAnyType(property, static_cast<int>(below(130)));
                }
                break;
            case 2:
                // Also runs on properties without a value of their own and on bound ones, whose
                // binding it ends.
                thing.ClearLocalValue(property);
                break;
            case 3:
                // Bound to the same kind of property of one made before it, so that no ring forms.
                if (number > 0) {
                    const std::size_t source = below(number);
                    // Count and Level are both ints and may read each other; for IsOpen and Volume
                    // the source is the property of the same name, since a binding between
                    // different types is refused.
                    const std::string& sourceName = which < 2 ? names[below(2)] : names[which];
                    thing.SetValueFromString(property, Format("{{Binding {0}, ElementId={1}}}", sourceName,
                                                              source == 0 ? "Engine" : things[source]->GetId()));
                }
                break;
            case 4:
                // The engine has no place to move to, and thing 1 could go nowhere but to the
                // engine, so moves start at 2.
                if (number > 1) {
                    thing.MoveTo(*things[below(number)]);
                }
                break;
            case 6:
                // Pointed to, or bound to what another one points to.
                if (number > 0 && below(3) == 0) {
                    const std::size_t source = below(number);
                    thing.SetValueFromString(
                        Thing::NextProperty,
                        Format("{{Binding Next, ElementId={0}}}", source == 0 ? "Engine" : things[source]->GetId()));
                } else {
                    // One more than the number of targets can be drawn, and that extra number
                    // stands for null.
                    const std::size_t target = below(targets.size() + 1);
                    thing.Set(Thing::NextProperty, target < targets.size() ? targets[target] : nullptr);
                }
                break;
            case 7:
                if (!spares.empty() && below(10) == 0) {
                    // The object is taken out of both lists before it is freed, so no later step
                    // points to it anew. References already stored in the things stay, and they
                    // are what this step is for.
                    Thing* gone = spares.back();
                    spares.pop_back();
                    std::erase(targets, gone);
                    Free(*gone);
                }
                break;
            // Reached for one outcome in eight. Pauses and resumes are drawn independently, so a
            // resume can also meet an object that is not paused.
            default:
                if (below(2) == 0) {
                    thing.PauseChangePublishing();
                } else {
                    thing.ResumeChangePublishing();
                }
                break;
            }
            checkAll("after the step");
            // A single wrong reading would be reported again in most later steps, so the seed
            // stops after some twenty.
            if (mismatches > 20) {
                break;
            }
        }
        for (Thing* thing : things) {
            thing->ResumeChangePublishing();
        }
        checkAll("once every object publishes");
        // Guards the test against passing for nothing: with too few bound reads the agreement
        // would say little about expressions.
        EXPECT_GT(readsThroughExpressions, 100);
    }
}

// A number or truth value set by its type skips the normalization that its value cannot need: two trees, one set by
// type and one by value, must tell the same changes in the same order and write the same texts into their models.
TEST_F(PropertyTest, SetsByTypeStoreTellAndWriteBackAsSetsOfAnyTypeDo) {
    const std::array<std::string, 4> names{"Count", "Level", "IsOpen", "Volume"};
    const std::array<const DependencyProperty*, 4> properties{&Thing::CountProperty, &Thing::LevelProperty,
                                                              &Thing::IsOpenProperty, &Thing::VolumeProperty};
    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        // One of the two twins: three things, each below the one before, and the changes they told
        // in order.
        struct Tree {
            std::vector<Thing*> Things;
            std::vector<std::string> Told;
        };
        std::array<Tree, 2> trees;
        // Index 0 is the tree set by type and index 1 the one set by value of any type.
        for (std::size_t side = 0; side < trees.size(); ++side) {
            Tree& tree = trees[side];
            for (std::size_t number = 0; number < 3; ++number) {
                // For seed 1 the ids are typed01, typed11 and typed21 against any01, any11 and
                // any21. The common ending is what allows the models to be compared after
                // replacing a word.
                const std::string id = Format("{0}{1}{2}", side == 0 ? "typed" : "any", number, seed);
                tree.Things.push_back(&Add(id, number == 0 ? Ptr<Thing>() : Ptr<Thing>(tree.Things.back())));
                for (std::size_t which = 0; which < properties.size(); ++which) {
                    // The entry names the thing by its number and not by its id, so that equal
                    // changes in the two trees give equal texts.
                    tree.Things.back()->AddHandler(
                        *properties[which],
                        {Owner(), [&tree, number, which, &names](const Value& before, const Value& after) {
                             tree.Told.push_back(
                                 Format("{0}.{1}:{2}>{3}", number, names[which], ToText(before), ToText(after)));
                         }});
                }
            }
        }
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            // All random numbers of the step are drawn before the loop over the two trees. Drawn
            // inside it, the trees would take different steps and could not be compared.
            const std::size_t number = below(3);
            const std::size_t which = below(properties.size());
            const std::size_t operation = below(6);
            const std::size_t choice = below(130);
            const std::size_t source = number > 0 ? below(number) : 0;
            for (std::size_t side = 0; side < trees.size(); ++side) {
                Thing& thing = *trees[side].Things[number];
                const DependencyProperty& property = *properties[which];
                const bool isTyped = side == 0;
                switch (operation) {
                case 0:
                case 1:
                case 2:
                    if (which == 3) {
                        // Every seventh choice is a negative zero, the others are quarters from 0
                        // to 1: a choice of 8 gives 0.75. The small range makes stores of an equal
                        // value frequent, and those must tell nothing in either tree.
                        const double volume = choice % 7 == 0 ? -0.0 : static_cast<double>(choice % 5) / 4;
                        isTyped ? thing.Set(Thing::VolumeProperty, volume) : thing.SetValueAnyType(property, volume);
                    } else if (which == 2) {
                        isTyped ? thing.Set(Thing::IsOpenProperty, choice % 2 == 1)
                                : thing.SetValueAnyType(property, choice % 2 == 1);
                    } else {
                        const int count = static_cast<int>(choice);
                        // Values reach 129, so the typed way has to limit Level to 100 just as the
                        // other way does.
                        isTyped ? thing.Set(which == 0 ? Thing::CountProperty : Thing::LevelProperty, count)
                                : thing.SetValueAnyType(property, count);
                    }
                    break;
                case 3:
                    thing.ClearLocalValue(property);
                    break;
                case 4:
                    if (number > 0) {
                        // Bound to the property of the same name on an earlier thing of the same
                        // tree, so the trees stay independent and no ring arises.
                        thing.SetValueFromString(property, Format("{{Binding {0}, ElementId={1}}}", names[which],
                                                                  trees[side].Things[source]->GetId()));
                    }
                    break;
                default:
                    if (choice % 2 == 0) {
                        thing.PauseChangePublishing();
                    } else {
                        thing.ResumeChangePublishing();
                    }
                    break;
                }
            }
            // The whole history is compared after each step, which makes the reported step the one
            // in which the trees parted.
            ASSERT_EQ(trees[0].Told, trees[1].Told);
            for (std::size_t number = 0; number < 3; ++number) {
                // An expression names the objects of its own tree.
                const auto asAny = [](const std::optional<std::string>& text) {
                    return text ? std::optional(Text::Replace(*text, "typed", "any")) : text;
                };
                const ThingModel& typed = *trees[0].Things[number]->Model;
                const ThingModel& any = *trees[1].Things[number]->Model;
                ASSERT_EQ(asAny(typed.Count), any.Count);
                ASSERT_EQ(asAny(typed.IsOpen), any.IsOpen);
                ASSERT_EQ(asAny(typed.Volume), any.Volume);
            }
        }
        // Makes sure that the steps led to a good number of changes, since two empty histories
        // would be equal as well.
        EXPECT_GT(trees[0].Told.size(), 100U);
    }
}

// Eleven kinds of step run against a model that knows values, bindings and handlers but nothing of
// how they are stored. After each step the log, the reads and the handler counts must match the
// model, whether the truth value was held as a bit, in a slot, or had just passed from one to the
// other.
TEST_F(PropertyTest, TruthValuesReadAndPublishTheSameWhetherTheyHaveASlotOrNot) {
    const std::array<const Property<bool>*, 3> switches{&Switchboard::OnProperty, &Switchboard::OffProperty,
                                                        &Switchboard::QuietProperty};
    const std::array<std::string, 3> names{"On", "Off", "Quiet"};
    const std::array<bool, 3> defaults{false, true, false};
    constexpr std::size_t BoardCount = 5;
    // Source names the board and the switch that a binding reads. While it is set, Value is not
    // consulted and may be out of date; whatever ends the binding writes Value anew.
    struct Switch {
        bool Value = false;
        std::optional<std::pair<std::size_t, std::size_t>> Source;
        std::vector<DependencyObject::Handler> Handlers;
    };
    // An empty Lit means that the board inherits it, and an empty Parent that it has no
    // inheritance source. The dials start at zero as the properties do.
    struct BoardModel {
        std::array<Switch, 3> Switches;
        std::optional<bool> Lit;
        std::optional<std::size_t> Parent;
        std::array<double, Switchboard::DialCount> Dials{};
        std::array<int, Switchboard::DialCount> DialHandlers{};
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        std::vector<std::string> log;
        std::vector<Ref<Switchboard>> boards;
        std::vector<BoardModel> models(BoardCount);
        for (std::size_t number = 0; number < BoardCount; ++number) {
            boards.push_back(Make<Switchboard>());
            boards.back()->Name = std::to_string(number);
            // Set before the first change, because the class callbacks write through this pointer.
            boards.back()->Log = &log;
            for (std::size_t index = 0; index < switches.size(); ++index) {
                models[number].Switches[index].Value = defaults[index];
            }
        }
        // Follows bindings until it meets a switch that holds its own value. It ends because a
        // board is bound to a lower-numbered one. The function gets itself as its first argument,
        // since a lambda has no name to call itself by.
        const auto valueOf = [&](auto& self, std::size_t number, std::size_t index) -> bool {
            const Switch& model = models[number].Switches[index];
            return model.Source ? self(self, model.Source->first, model.Source->second) : model.Value;
        };
        // An own value wins, then the parent's answer counts, and without a parent the result is
        // false, the default of Lit.
        const auto litOf = [&](auto& self, std::size_t number) -> bool {
            const BoardModel& model = models[number];
            return model.Lit ? *model.Lit : model.Parent && self(self, *model.Parent);
        };
        // A snapshot of every truth value under keys such as "2.On". Two snapshots differ exactly
        // where a change is expected to be told, also on boards that merely follow the one that
        // was touched.
        const auto state = [&] {
            std::map<std::string, bool> values;
            for (std::size_t number = 0; number < BoardCount; ++number) {
                for (std::size_t index = 0; index < switches.size(); ++index) {
                    values[Format("{0}.{1}", number, names[index])] = valueOf(valueOf, number, index);
                }
                values[Format("{0}.Lit", number)] = litOf(litOf, number);
            }
            return values;
        };
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            const std::size_t number = below(BoardCount);
            Switchboard& board = *boards[number];
            BoardModel& model = models[number];
            const std::size_t index = below(switches.size());
            const Property<bool>& property = *switches[index];
            Switch& modelled = model.Switches[index];
            const std::map<std::string, bool> before = state();
            log.clear();
            const std::size_t operation = below(11);
            // Filled when one step passes through an intermediate state that is published too, so
            // that two rounds of changes are expected and not one.
            std::optional<std::map<std::string, bool>> between;
            SCOPED_TRACE(Format("operation {0} on {1}.{2}", operation, number, names[index]));
            switch (operation) {
            case 0:
            case 1: {
                const bool value = below(2) == 1;
                board.Set(property, value);
                // A store ends the binding and leaves the handlers in place. The handlers are
                // moved into the new Switch before it is assigned over the old one, so none are
                // lost.
                modelled = {value, std::nullopt, std::move(modelled.Handlers)};
                break;
            }
            case 2:
                board.ClearLocalValue(property);
                // Goes back to the switch's own default, which for Off is true.
                modelled = {defaults[index], std::nullopt, std::move(modelled.Handlers)};
                break;
            case 3: {
                const std::string name = Format("h {0}.{1}", number, names[index]);
                modelled.Handlers.push_back({Owner(), [&log, name] { log.push_back(name); }});
                board.AddHandler(property, modelled.Handlers.back());
                break;
            }
            case 4:
                // Takes away the handler that was added last, and hands over the copy that the
                // model kept.
                if (!modelled.Handlers.empty()) {
                    board.RemoveHandler(property, modelled.Handlers.back());
                    modelled.Handlers.pop_back();
                }
                break;
            case 5:
                if (number > 0) {
                    const std::size_t source = below(number);
                    // Any of the three switches may be read, so On can follow the Off of another
                    // board, whose default is the opposite. Binding may thus be a change at once.
                    const std::size_t read = below(switches.size());
                    board.AddMarkupExtension(property, Create(boards[source], "{Binding " + names[read] + "}"));
                    modelled.Source = std::pair{source, read};
                }
                break;
            // Gives a number to a dial of the same board, with a handler now and then. Neither
            // says anything about truth values; the point is that the board's storage is
            // rearranged around them.
            case 6: {
                const std::size_t dial = below(Switchboard::DialCount);
                model.Dials[dial] = static_cast<double>(below(4));
                board.Set(Switchboard::DialProperties[dial], model.Dials[dial]);
                if (below(4) == 0) {
                    board.AddHandler(Switchboard::DialProperties[dial], {Owner(), [] {}});
                    ++model.DialHandlers[dial];
                }
                break;
            }
            case 7:
                if (below(3) == 0) {
                    board.ClearLocalValue(Switchboard::LitProperty);
                    // A clear goes back to the default before it inherits.
                    if (model.Lit.value_or(false)) {
                        model.Lit = false;
                        between = state();
                    }
                    model.Lit.reset();
                } else {
                    // A value equal to the one inherited leaves the property inheriting.
                    const bool lit = below(2) == 1;
                    if (lit != litOf(litOf, number)) {
                        model.Lit = lit;
                    }
                    board.Set(Switchboard::LitProperty, lit);
                }
                break;
            case 8: {
                // The class's handler follows the property in the midst of its change, which the handlers after it
                // hear then.
                const std::string name = Format("h {0}.On", number);
                const DependencyObject::Handler handler{Owner(), [&log, name] { log.push_back(name); }};
                board.OnNextOn = [&board, handler] { board.AddHandler(Switchboard::OnProperty, handler); };
                // The opposite of the current value, so a change is certain and the hook is bound
                // to run within this step.
                const bool on = !valueOf(valueOf, number, 0);
                board.Set(Switchboard::OnProperty, on);
                // The new handler is in the model before the expected log is built, so it is
                // expected to hear the very change during which it was added.
                model.Switches[0] = {on, std::nullopt, std::move(model.Switches[0].Handlers)};
                model.Switches[0].Handlers.push_back(handler);
                break;
            }
            // Covers the last two numbers, so a new inheritance source is drawn twice as often as
            // most other steps. A parent has a lower number, which keeps the recursion of the
            // model finite.
            default:
                model.Parent = number > 0 && below(3) != 0 ? std::optional(below(number)) : std::nullopt;
                board.SetInheritanceSource(model.Parent ? boards[*model.Parent] : nullptr);
                break;
            }
            std::vector<std::string> expected;
            // Turns the difference between two snapshots into log entries. A changed switch gives
            // one entry of the class, except for Quiet, and one for each handler on it. Lit gets
            // no handler entries because the test adds none there.
            const auto expect = [&](const std::map<std::string, bool>& from, const std::map<std::string, bool>& to) {
                for (const auto& [name, value] : to) {
                    if (value == from.at(name)) {
                        continue;
                    }
                    const std::size_t dot = name.find('.');
                    const std::string property = name.substr(dot + 1);
                    if (property != "Quiet") {
                        expected.push_back(Format("{0}:{1}>{2}", name, from.at(name), value));
                    }
                    if (property != "Lit") {
                        // Splits a key such as "2.On" back into the board's number and the switch,
                        // to find out how many handlers the model has there.
                        const std::size_t changed = std::stoul(name.substr(0, dot));
                        const auto read = static_cast<std::size_t>(std::ranges::find(names, property) - names.begin());
                        for (std::size_t count = 0; count < models[changed].Switches[read].Handlers.size(); ++count) {
                            expected.push_back("h " + name);
                        }
                    }
                }
            };
            const std::map<std::string, bool> after = state();
            // Without an intermediate state the first call covers the whole step and the second
            // compares the final state with itself, adding nothing. With one, the two calls give
            // the two rounds.
            expect(before, between.value_or(after));
            expect(between.value_or(after), after);
            // Both lists are sorted, so this test fixes what is told and how often, but leaves the
            // order among boards and handlers open.
            std::ranges::sort(expected);
            std::ranges::sort(log);
            ASSERT_EQ(log, expected);

            for (std::size_t each = 0; each < BoardCount; ++each) {
                const Switchboard& checked = *boards[each];
                for (std::size_t read = 0; read < switches.size(); ++read) {
                    const Switch& expectedSwitch = models[each].Switches[read];
                    // A binding listens to its source by a handler there, so the count on a switch
                    // is made up of the test's handlers and of one for each binding that reads it.
                    int readers = 0;
                    for (const BoardModel& other : models) {
                        for (const Switch& reading : other.Switches) {
                            readers += reading.Source == std::pair{each, read} ? 1 : 0;
                        }
                    }
                    ASSERT_EQ(checked.Get(*switches[read]), valueOf(valueOf, each, read)) << each << names[read];
                    ASSERT_EQ(checked.ChangedHandlersCount(*switches[read]),
                              std::ssize(expectedSwitch.Handlers) + readers)
                        << each << names[read];
                    ASSERT_EQ(checked.HasMarkupExtensionForProperty(*switches[read]),
                              expectedSwitch.Source.has_value());
                    // None of the three is inheritable, so even a board with an inheritance source
                    // has to deny it.
                    ASSERT_FALSE(checked.IsPropertyValueInherited(*switches[read]));
                }
                ASSERT_EQ(checked.Get(Switchboard::LitProperty), litOf(litOf, each)) << each;
                for (std::size_t dial = 0; dial < Switchboard::DialCount; ++dial) {
                    ASSERT_EQ(checked.Get(Switchboard::DialProperties[dial]), models[each].Dials[dial]);
                    ASSERT_EQ(checked.ChangedHandlersCount(Switchboard::DialProperties[dial]),
                              models[each].DialHandlers[dial]);
                }
            }
        }
        for (const Ref<Switchboard>& board : boards) {
            // Ends the bindings between the boards and removes the handlers, which write into the
            // log of this seed's round, before that log goes out of scope.
            board->ReleaseReferences();
        }
    }
}

// An object keeps the one property that has an expression apart and lists the properties only once a second has one:
// whatever the count goes through, each property must follow its own binding, in the order in which the bindings of
// one source came, and keep its value once its binding is gone. The oracle is a plain list of the bindings.
TEST_F(PropertyTest,
       APropertyFollowsItsBindingHoweverManyOfTheObjectsPropertiesHaveOneAndInWhateverOrderTheyComeAndGo) {
    const auto& dials = Switchboard::DialProperties;
    constexpr std::size_t SourceCount = 2;
    // One line of the model: the bound dial of the board, the source it reads and the dial it
    // reads there.
    struct Bound {
        std::size_t Dial;
        std::size_t Source;
        std::size_t Read;
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        std::vector<Ref<Switchboard>> sources;
        // Zero like the dials' default, so the model is right before anything has been stored.
        std::array<std::array<double, Switchboard::DialCount>, SourceCount> sourceValues{};
        for (std::size_t source = 0; source < SourceCount; ++source) {
            sources.push_back(Make<Switchboard>());
        }
        const Ref<Switchboard> board = Make<Switchboard>();
        // What each dial holds when it is not bound. An entry may be out of date while a binding
        // stands, because the two steps that end a binding without giving another one write it
        // anew.
        std::array<double, Switchboard::DialCount> ownValues{};
        // In the order in which they were attached.
        std::vector<Bound> bindings;
        std::vector<std::string> heard;
        for (std::size_t dial = 0; dial < dials.size(); ++dial) {
            // Sources and board have no Log, which is fine as this test changes dials alone; what
            // is heard comes from these handlers.
            board->AddHandler(dials[dial], {Owner(), [&heard, dial](const Value& oldValue, const Value& newValue) {
                                                heard.push_back(Format("{0}:{1}>{2}", dial, oldValue, newValue));
                                            }});
        }
        // A dial has at most one entry, since each new binding first takes out the old one.
        const auto bindingOf = [&](std::size_t dial) {
            return std::ranges::find_if(bindings, [&](const Bound& bound) { return bound.Dial == dial; });
        };
        const auto valueOf = [&](std::size_t dial) {
            const auto bound = bindingOf(dial);
            return bound == bindings.end() ? ownValues[dial] : sourceValues[bound->Source][bound->Read];
        };
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            const std::size_t dial = below(dials.size());
            const double value = static_cast<double>(below(5));
            std::vector<std::string> expected;
            // A new value equal to the old one is not told, so nothing is expected for it.
            const auto expectChange = [&](std::size_t changed, double before, double after) {
                if (before != after) {
                    expected.push_back(Format("{0}:{1}>{2}", changed, before, after));
                }
            };
            heard.clear();
            switch (below(5)) {
            case 0:
            case 1: {
                const std::size_t source = below(SourceCount);
                const std::size_t read = below(dials.size());
                // Read from the model before the old binding is taken out, because that binding
                // may be what gives the dial its present value.
                const double before = valueOf(dial);
                if (const auto bound = bindingOf(dial); bound != bindings.end()) {
                    bindings.erase(bound);
                }
                // A dial that is bound again goes to the end of the list, even if it reads the
                // same source as before. The order of later changes depends on that.
                bindings.push_back({dial, source, read});
                board->AddMarkupExtension(dials[dial],
                                          Create(sources[source], "{Binding Dial" + std::to_string(read) + "}"));
                expectChange(dial, before, valueOf(dial));
                break;
            }
            case 2: {
                const std::size_t source = below(SourceCount);
                const std::size_t read = below(dials.size());
                // Goes through the bindings in the order of attachment, which is the order in
                // which the dials must be heard. With dial 3 bound before dial 1 to the same
                // number, "3:" has to come before "1:".
                for (const Bound& bound : bindings) {
                    if (bound.Source == source && bound.Read == read) {
                        expectChange(bound.Dial, sourceValues[source][read], value);
                    }
                }
                sourceValues[source][read] = value;
                sources[source]->Set(dials[read], value);
                break;
            }
            case 3: {
                const double before = valueOf(dial);
                if (const auto bound = bindingOf(dial); bound != bindings.end()) {
                    bindings.erase(bound);
                }
                // Storing ends the binding, so the dial keeps this number when the source changes
                // later on.
                ownValues[dial] = value;
                board->Set(dials[dial], value);
                expectChange(dial, before, value);
                break;
            }
            case 4: {
                // Clearing lets go of the binding and goes back to the default.
                const double before = valueOf(dial);
                if (const auto bound = bindingOf(dial); bound != bindings.end()) {
                    bindings.erase(bound);
                }
                ownValues[dial] = 0;
                board->ClearLocalValue(dials[dial]);
                expectChange(dial, before, 0);
                break;
            }
            }
            ASSERT_EQ(heard, expected);
            for (std::size_t other = 0; other < dials.size(); ++other) {
                ASSERT_EQ(board->Get(dials[other]), valueOf(other)) << other;
                // Checked on every dial, not just on the one that was touched, since removing one
                // binding rearranges what the object keeps for the others.
                ASSERT_EQ(board->HasMarkupExtensionForProperty(dials[other]), bindingOf(other) != bindings.end())
                    << other;
            }
        }
        board->ReleaseReferences();
    }
}

// Adds two helpers to the common fixture: one builds a row of things bound one to the next, the
// other writes down every change of a property across all objects. Global handlers run after an
// object's own, so a chain's last link normally comes first in the log.
class ChainTest : public CoreTest {
protected:
    /// Things with the ids L0, L1 and so on, each but the first bound to the property of the one before.
    std::vector<Ptr<Thing>> BindChain(const DependencyProperty& property, int length, std::string_view mode = "") {
        std::vector<Ptr<Thing>> chain;
        for (int link = 0; link < length; ++link) {
            // Each link is added before the next one is bound to it, so the id in the expression
            // can be resolved at once.
            chain.push_back(Add(Format("L{0}", link)));
            if (link > 0) {
                // Link 2 for Volume gets "{Binding Volume, ElementId=L1}". The mode is inserted
                // before the closing brace, so it has to bring its own comma.
                chain.back()->SetValueFromString(
                    property, Format("{{Binding {0}, ElementId=L{1}{2}}}", property.GetName(), link - 1, mode));
            }
        }
        return chain;
    }

    /// Collects every change of a property as "id old>new", in the order that the global handlers hear of them.
    void RecordAll(const DependencyProperty& property) {
        // The property is captured by reference and must outlive the handler, which holds for the
        // static properties that the tests pass in. An unset value leaves its side of the arrow
        // empty.
        DependencyObject::AddGlobalHandler(
            {Owner(), [this, &property](DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
                 if (&change.Property == &property) {
                     changes.push_back(Format("{0} {1}>{2}", sender.GetId(), change.OldValue, change.NewValue));
                 }
             }});
    }

    // Belongs to the fixture and not to a test, because the handler of RecordAll reaches it
    // through this.
    std::vector<std::string> changes;
};

// A change runs down the chain before any link tells the global handlers, so L3 is heard first and
// L0 last. L1 adds 1 and holds 6, yet L2 gets the 5 that came through the expression. For 500 the
// first link is limited to 100, L1 comes to 101 and L2 again takes 100. C, which inherits from L3,
// is heard right after it.
TEST_F(ChainTest, EachLinkCoercesWhatItReadsAndTellsItsHandlersAndInheritorsBeforeTheOneBefore) {
    // A link reads the one before as its expression gives it, whatever that one stored of it.
    const auto chain = BindChain(Thing::LevelProperty, 4);
    chain[0]->SetValueFromString(Thing::LevelProperty, "{Binding Any, ElementId=Engine}");
    chain[1]->AddCoerceCallback(Thing::LevelProperty, {Owner(), [](int level) { return level + 1; }});
    Thing& inheritor = Add("C", chain[3]);
    RecordAll(Thing::LevelProperty);
    engine->Set(Thing::AnyProperty, 5);
    engine->Set(Thing::AnyProperty, 500);
    EXPECT_THAT(changes, ElementsAre("L3 0>5", "C 0>5", "L2 0>5", "L1 0>6", "L0 0>5", "L3 5>100", "C 5>100", "L2 5>100",
                                     "L1 6>101", "L0 5>100"));
    EXPECT_EQ(inheritor.Get(Thing::LevelProperty), 100);
    EXPECT_TRUE(inheritor.IsPropertyValueInherited(Thing::LevelProperty));
    EXPECT_FALSE(chain[2]->IsPropertyValueInherited(Thing::LevelProperty));
}

// The callback multiplies by 10 on the middle link alone: for 2 it stores 20, while the link after
// it still takes 2. The second store shows the same for a chain that has already carried a value.
TEST_F(ChainTest, ALinkStoresWhatItsCoerceCallbackGives) {
    const auto chain = BindChain(Thing::VolumeProperty, 3);
    chain[1]->AddCoerceCallback(Thing::VolumeProperty, {Owner(), [](double volume) { return volume * 10; }});
    RecordAll(Thing::VolumeProperty);
    chain[0]->Set(Thing::VolumeProperty, 2);
    chain[0]->Set(Thing::VolumeProperty, 3);
    EXPECT_THAT(changes, ElementsAre("L2 0>2", "L1 0>20", "L0 0>2", "L2 2>3", "L1 20>30", "L0 2>3"));
}

// A bound link changes without writing to its model, so the first one is the sole writer for the
// value 1, and the models of the others keep their expressions. Storing 1 again tells nothing. At
// 2 the middle link's handler stores 7 into the last link, which ends that binding; 3 therefore
// reaches L1 but not L2.
TEST_F(ChainTest, ALinkKeepsItsExpressionInTheModelAndItsHandlersRunOnceForEachChange) {
    const auto chain = BindChain(Thing::VolumeProperty, 3);
    std::vector<const DependencyObject*> writers;
    DependencyObject::AddPersistentPropertyGlobalHandler(
        {Owner(),
         [&](DependencyObject& sender, const DependencyPropertyChangedEventArgs&) { writers.push_back(&sender); }});
    // A handler of the middle link that stores into the last one directly ends that link's binding.
    chain[1]->AddHandler(Thing::VolumeProperty, {Owner(), [&](double volume) {
                                                     if (volume == 2) {
                                                         chain[2]->Set(Thing::VolumeProperty, 7);
                                                     }
                                                 }});
    RecordAll(Thing::VolumeProperty);
    chain[0]->Set(Thing::VolumeProperty, 1);
    EXPECT_EQ(chain[1]->Model->Volume, "{Binding Volume, ElementId=L0}");
    EXPECT_EQ(chain[2]->Model->Volume, "{Binding Volume, ElementId=L1}");
    EXPECT_THAT(writers, ElementsAre(chain[0].Get()));
    chain[0]->Set(Thing::VolumeProperty, 1);
    chain[0]->Set(Thing::VolumeProperty, 2);
    chain[0]->Set(Thing::VolumeProperty, 3);
    EXPECT_THAT(changes,
                ElementsAre("L2 0>1", "L1 0>1", "L0 0>1", "L2 1>2", "L2 2>7", "L1 1>2", "L0 1>2", "L1 2>3", "L0 2>3"));
    EXPECT_EQ(chain[2]->Model->Volume, "7");
    EXPECT_EQ(chain[2]->Get(Thing::VolumeProperty), 7);
}

// The panel has no model and Gauge is persistent, so the binding's value cannot be written and the
// store on the source fails with that message. The value has arrived by then and stays. The second
// round shows that the binding is still at work after the first failure.
TEST_F(ChainTest, ALinkWithoutAModelRefusesEachPersistentValueAndKeepsIt) {
    Thing& source = Add("Source");
    const Ref<Panel> panel = Make<Panel>();
    panel->AddMarkupExtension(Panel::GaugeProperty, Create(source, "{Binding Volume}"));
    for (const double volume : {1, 2}) {
        EXPECT_THAT(FailureOf([&] { source.Set(Thing::VolumeProperty, volume); }),
                    HasSubstr("Gauge is persistent, but no model attached"));
        EXPECT_EQ(panel->Get(Panel::GaugeProperty), volume);
    }
}

// The pause of the middle link holds back what lies behind it, while L0 tells its own two changes
// at once. On resume L2 hears "0>2", since it has not seen the 1, whereas L1 tells its last step,
// "1>2".
TEST_F(ChainTest, APausedLinkPassesTheChangeOnWhenItResumes) {
    const auto chain = BindChain(Thing::VolumeProperty, 3);
    RecordAll(Thing::VolumeProperty);
    chain[1]->PauseChangePublishing();
    chain[0]->Set(Thing::VolumeProperty, 1);
    chain[0]->Set(Thing::VolumeProperty, 2);
    EXPECT_THAT(changes, ElementsAre("L0 0>1", "L0 1>2"));
    chain[1]->ResumeChangePublishing();
    EXPECT_THAT(changes, ElementsAre("L0 0>1", "L0 1>2", "L2 0>2", "L1 1>2"));
}

// The second link's expression is replaced by a one-time one. It takes the 3, passes it on and is
// gone afterwards, so the 4 is told by L0 alone and the rest of the chain keeps 3. The empty left
// side of the first entries is the unset value.
TEST_F(ChainTest, AOneTimeLinkPassesOnItsFirstValueOnly) {
    const auto chain = BindChain(Thing::AnyProperty, 3);
    chain[1]->SetValueFromString(Thing::AnyProperty, "{Binding Any, ElementId=L0, Mode=OneTime}");
    RecordAll(Thing::AnyProperty);
    chain[0]->Set(Thing::AnyProperty, 3);
    EXPECT_FALSE(chain[1]->HasMarkupExtensionForProperty(Thing::AnyProperty));
    chain[0]->Set(Thing::AnyProperty, 4);
    EXPECT_THAT(changes, ElementsAre("L2 >3", "L1 >3", "L0 >3", "L0 3>4"));
    EXPECT_EQ(chain[2]->Get(Thing::AnyProperty), Value(3));
}

// Freeing the object has to empty each link, also those that got it through a binding. The second
// round repeats this with links that have already seen an object go, to show that they still take
// a new one.
TEST_F(ChainTest, ObjectsPassedAlongAChainAreHeldWeaklyAtEachLink) {
    const auto chain = BindChain(Thing::NextProperty, 3);
    for (const bool isFirst : {true, false}) {
        Thing& next = Add();
        chain[0]->Set(Thing::NextProperty, next);
        EXPECT_EQ(chain[2]->Get(Thing::NextProperty), &next);
        Free(next);
        for (const Ptr<Thing>& link : chain) {
            EXPECT_EQ(link->Get(Thing::NextProperty), nullptr) << isFirst;
        }
        chain[0]->Set(Thing::NextProperty, nullptr);
    }
}

// Handlers told once more of a value that did not change tell a link nothing new: NaN equals NaN, -0 equals 0.
TEST_F(ChainTest, ALinkTakesTheNumberThatItHoldsAsNoChange) {
    const auto chain = BindChain(Thing::VolumeProperty, 3);
    RecordAll(Thing::VolumeProperty);
    // In this order the zeros come last, -0.0 and then 0.0, so the last store changes nothing by
    // the rule of equality and the recorded value is a zero either way.
    for (const double volume : {std::nan(""), 2.0, -0.0, 0.0}) {
        chain[0]->Set(Thing::VolumeProperty, volume);
        changes.clear();
        chain[0]->InvokePropertyChangedHandlersOnce(Thing::VolumeProperty);
        // Exactly one entry is left, that of the first link, whose handlers were told to run. L1
        // and L2 were reached but found the number they already hold.
        ASSERT_EQ(changes.size(), 1U) << volume;
        EXPECT_THAT(changes[0], testing::StartsWith("L0 ")) << volume;
    }
    chain[0]->Set(Thing::VolumeProperty, 5);
    // The first entry is left over from the loop's last round, in which L0 told its unchanged 0.
    // The three after it show that the chain still passes on a real change.
    EXPECT_THAT(changes, ElementsAre("L0 0>0", "L2 0>5", "L1 0>5", "L0 0>5"));
}

// A binding whose path moves on to another object reads the number there; one equal to what the target holds, as -0
// is to 0 and NaN to NaN, is no change, then or when the new source tells of it again, and the target tells nobody.
TEST_F(ChainTest, ABindingThatMovesToAnEqualNumberElsewhereChangesNothing) {
    // Held is the number at the first object and Elsewhere the one at the second. Each pair is
    // equal for the property system, though the bits of the zeros differ.
    const struct {
        const char* Name;
        double Held;
        double Elsewhere;
    } numbers[] = {{"-0 then 0", -0.0, 0.0}, {"0 then -0", 0.0, -0.0}, {"NaN then NaN", std::nan(""), std::nan("")}};
    int round = 0;
    for (const auto& [name, held, elsewhere] : numbers) {
        SCOPED_TRACE(name);
        ++round;
        Thing& first = Add();
        Thing& second = Add();
        Thing& holder = Add(Format("Holder{0}", round));
        Thing& target = Add();
        // Both numbers are stored, so that each object holds its own.
        for (Thing* thing : {&first, &second}) {
            thing->Set(Thing::VolumeProperty, 5);
        }
        holder.Set(Thing::NextProperty, &first);
        // The path has two steps: the holder's Next gives the object and Volume the number there.
        // So the binding has to follow a change of either.
        target.SetValueFromString(Thing::VolumeProperty, Format("{{Binding Next.Volume, ElementId=Holder{0}}}", round));
        first.Set(Thing::VolumeProperty, held);
        second.Set(Thing::VolumeProperty, elsewhere);
        std::vector<std::string> heard;
        Record(target, Thing::VolumeProperty, heard);

        // Moves the path to the second object. The target reads an equal number there, and nothing
        // may be heard.
        holder.Set(Thing::NextProperty, &second);
        EXPECT_THAT(heard, testing::IsEmpty());
        // Told once more of its number, the new source tells the target nothing new either.
        (void)target.Get(Thing::VolumeProperty);
        second.InvokePropertyChangedHandlersOnce(Thing::VolumeProperty);
        EXPECT_THAT(heard, testing::IsEmpty());
        // The binding has moved all the same: the next number comes from there.
        second.Set(Thing::VolumeProperty, 7);
        EXPECT_EQ(target.Get(Thing::VolumeProperty), 7);
    }
}

// Equality of values includes the kind: going from 3 to 3.0 is a change although both are written
// as "3", and the last link must end with the same kind as the first. A missing value is written
// as nothing, so the last change reads "True>".
TEST_F(ChainTest, ALinkThatTakesAnyValuePassesOnEachKindAsItIs) {
    const auto chain = BindChain(Thing::AnyProperty, 3);
    RecordAll(Thing::AnyProperty);
    for (const Value& value : {Value(2.5), Value("text"), Value(2.5), Value(3), Value(3.0), Value(true), Value()}) {
        chain[0]->Set(Thing::AnyProperty, value);
        EXPECT_EQ(chain[2]->Get(Thing::AnyProperty), value);
        EXPECT_EQ(chain[2]->Get(Thing::AnyProperty).GetKind(), value.GetKind());
    }
    EXPECT_THAT(changes,
                ElementsAre("L2 >2.5", "L1 >2.5", "L0 >2.5", "L2 2.5>text", "L1 2.5>text", "L0 2.5>text", "L2 text>2.5",
                            "L1 text>2.5", "L0 text>2.5", "L2 2.5>3", "L1 2.5>3", "L0 2.5>3", "L2 3>3", "L1 3>3",
                            "L0 3>3", "L2 3>True", "L1 3>True", "L0 3>True", "L2 True>", "L1 True>", "L0 True>"));
}

// Each lamp's converter adds a pair of brackets on reading. The first stores "a" and reads "<a>",
// the second stores that and reads "<<a>>", and the third comes to three pairs. In the expected
// text the first ">" is the arrow after an empty old value.
TEST_F(ChainTest, ALinkReadsItsSourceThroughTheSourcesReadConverter) {
    std::vector<Ref<Lamp>> chain{Make<Lamp>(), Make<Lamp>(), Make<Lamp>()};
    for (const Ref<Lamp>& lamp : chain) {
        lamp->AttachModel(*Make<ThingModel>(), engine);
    }
    for (std::size_t link = 1; link < chain.size(); ++link) {
        chain[link]->AddMarkupExtension(Lamp::LabelProperty, Create(chain[link - 1], "{Binding Label}"));
    }
    std::vector<std::string> labels;
    Record(*chain[2], Lamp::LabelProperty, labels);
    chain[0]->Set(Lamp::LabelProperty, "a");
    EXPECT_THAT(labels, ElementsAre("><<<a>>>"));
    EXPECT_EQ(chain[2]->Get(Lamp::LabelProperty), "<<<a>>>");
}

// A property that holds its objects weakly holds weakly what a binding brings it from one that holds them strongly,
// whatever it held before: the object goes once nothing else keeps it.
TEST_F(PropertyTest, AWeakPropertyFedByAStrongOneStillHoldsItsObjectsWeakly) {
    Keeper& source = engine->Add<Keeper>("Source");
    Keeper& target = engine->Add<Keeper>("Target");
    // Kept holds strongly and Next weakly. The binding must not carry the strong hold of its
    // source over into the target.
    target.SetValueFromString(Thing::NextProperty, "{Binding Kept, ElementId=Source}");
    Thing& first = Add();
    Ref<Thing> second = Make<Thing>(*Make<ThingModel>(), engine);
    // The second object comes after the property has held an object and then nothing.
    source.Set(Keeper::KeptProperty, &first);
    source.Set(Keeper::KeptProperty, nullptr);
    source.Set(Keeper::KeptProperty, second);
    EXPECT_EQ(target.Get(Thing::NextProperty), second);
    // Without the binding the target goes on holding the second object by itself, so the check is
    // about the target's own hold and not about what the expression would read.
    target.RemoveMarkupExtension(Thing::NextProperty);
    const Weak<Thing> watched = second;
    // Gives up the test's own reference, and the next line that of the source. Should the object
    // outlive the collection, the target would be what keeps it.
    second = nullptr;
    source.Set(Keeper::KeptProperty, nullptr);
    FreeUnreferencedObjects();
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(target.Get(Thing::NextProperty), nullptr);
}

using ScopeTest = CoreTest;

// The inner scope asks its parent for ids that it does not have. A subscriber to "A" is called
// when the outer one appears and again when the inner one takes its place. Renaming the outer
// object is then hidden behind the inner one and makes no third call. The joined ids list the
// outer scope before the inner one.
TEST_F(ScopeTest, AnInnerIdShadowsAnOuterOne) {
    Thing& room = Add("Room");
    room.OpenScope();
    HierarchicalDictionary& inner = *room.GetLookup();
    int calls = 0;
    inner.Subscribe("A", {Owner(), [&] { ++calls; }});

    Thing& outerA = Add("A");
    EXPECT_EQ(inner["A"], &outerA);
    Thing& innerA = Add("A", room);
    outerA.SetId("B");
    EXPECT_EQ(inner["A"], &innerA);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(IdsOf(inner.GetValuesInSelfAndParents()), "RoomBA");
    // Taking back a subscription that was never made is an error and not a silent no-op.
    EXPECT_THROW(inner.Unsubscribe("Z", {Owner(), [] {}}), PlatformException);
}

// The two subscribers count in ones and tens, so the sum shows who was called. Linking the middle
// scope brings "A" into reach, and adding "B" is heard through two scopes: 11. Unlinking takes
// both away: 22. The removal of "A" afterwards happens out of reach and adds nothing.
TEST_F(ScopeTest, RelinkingTellsOfTheIdsThatLeftOrJoined) {
    Add("A");
    const auto middle = Make<HierarchicalDictionary>();
    const auto inner = Make<HierarchicalDictionary>();
    inner->SetParent(middle);
    int calls = 0;
    inner->Subscribe("A", {Owner(), [&] { ++calls; }});
    inner->Subscribe("B", {Owner(), [&] { calls += 10; }});
    middle->SetParent(engine->GetLookup());
    Add("B");
    EXPECT_EQ(calls, 11);
    middle->SetParent(nullptr);
    engine->GetLookup()->Remove("A");
    EXPECT_EQ(calls, 22);
}

// Three objects claim "A" and the first keeps it. Renaming or detaching one of the refused objects
// must not take away an entry that it never had. Asking for a taken id by SetId throws, while
// adding such an object merely notes the refusal. Once the first object is freed, the id can be
// taken again.
TEST_F(ScopeTest, ADuplicateNeverUnregistersTheFirstObject) {
    Thing& first = Add("A");
    Thing& renamed = Add("A");
    Thing& removed = Add("A");
    EXPECT_THAT(renamed.Refusals, ElementsAre(HasSubstr("Cannot register object with Id 'A'")));
    renamed.SetId("B");
    removed.MoveTo(nullptr);
    EXPECT_EQ(engine->GetLookup()->Find("A"), &first);
    EXPECT_THROW(renamed.SetId("A"), ArgumentException);

    Free(first);
    EXPECT_THAT(Add("A").Refusals, IsEmpty());
    EXPECT_FALSE(Helpers::LookupHelper::ShouldBeRegistered(std::string_view("State")));
}

// An addition in an inner scope is told at the root alone, although the object lies in the inner
// one. A listener at the inner scope would wait in vain.
TEST_F(ScopeTest, OnlyTheRootTellsOfAnAddition) {
    Thing& room = Add("Room");
    room.OpenScope();
    int rootCalls = 0;
    int innerCalls = 0;
    engine->GetLookup()->ItemAddedToSelfOrChild += {Owner(), [&] { ++rootCalls; }};
    room.GetLookup()->ItemAddedToSelfOrChild += {Owner(), [&] { ++innerCalls; }};
    Add("X", room);
    EXPECT_EQ(rootCalls, 1);
    EXPECT_EQ(innerCalls, 0);
}

/// Adds, removes and frees at random, in scopes of a few, some tens and some hundreds of ids, and holds the scope to
/// a plain list of keys and weak links in the order they came: a key under its object's own id or another, an
/// object that has gone keeps its place until its key is added again, and only a live entry refuses a new one.
TEST_F(ScopeTest, AScopeFindsAndWalksItsIdsAsAPlainListInOrderWouldHoweverTheyComeAndGo) {
    // Three sizes, since a scope may look up a handful of ids differently from hundreds.
    for (const auto [seed, keyCount] : {std::pair{1u, 6}, {2u, 40}, {3u, 400}}) {
        SCOPED_TRACE(Format("seed {0}, {1} keys", seed, keyCount));
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const auto scope = Make<HierarchicalDictionary>();
        // The weak link lets the model notice by itself that an object has gone, while its key and
        // its place remain.
        std::vector<std::pair<std::string, Weak<Thing>>> expected;
        const auto entryOf = [&](const std::string& key) {
            return std::ranges::find(expected, key, &std::pair<std::string, Weak<Thing>>::first);
        };
        // The number of steps grows with the number of keys, from 480 to 1500 and 12300, so that
        // each key is likely to come and go many times.
        for (int step = 0; step < 30 * keyCount + 300; ++step) {
            const std::string key = Format("k{0}", pick(keyCount));
            const int choice = pick(10);
            if (choice < 5) {
                // Half of them under the object's own id, whose text the scope may share.
                Thing& thing = Add(pick(2) == 0 ? key : "");
                const auto held = entryOf(key);
                // An entry whose object still lives refuses a second one under the same key, and
                // the refused step leaves the scope as it was.
                if (held != expected.end() && held->second) {
                    EXPECT_THROW(scope->Add(key, thing), ArgumentException);
                    continue;
                }
                // The entry of an object that has gone is replaced, and the key moves to the end
                // instead of keeping its old place.
                if (held != expected.end()) {
                    expected.erase(held);
                }
                scope->Add(key, thing);
                expected.emplace_back(key, thing);
            } else if (choice < 9) {
                // Called whether or not the key is present; removing an absent key must pass
                // quietly.
                scope->Remove(key);
                if (const auto held = entryOf(key); held != expected.end()) {
                    expected.erase(held);
                }
            } else if (const auto held = entryOf(key); held != expected.end() && held->second) {
                Free(*held->second);
            }

            std::vector<Ptr<DependencyObject>> live;
            // Entries without an object are looked up as well and must give null, but they are
            // left out of the list of values that the scope is expected to return.
            for (const auto& [name, thing] : expected) {
                if (thing) {
                    live.emplace_back(thing.Get());
                }
                ASSERT_EQ(scope->FindOwn(name), thing.Get()) << "step " << step << ": " << name;
            }
            ASSERT_EQ(scope->GetValues(), live) << "step " << step;
            const std::string absent = Format("k{0}", pick(keyCount));
            if (entryOf(absent) == expected.end()) {
                ASSERT_EQ(scope->FindOwn(absent), nullptr) << "step " << step << ": " << absent;
            }
        }
    }
}

using AttachedTest = CoreTest;
using namespace AttachedProperties;

// The subscriber hears changes of the value that counts for the child, wherever it was set. Moving
// the parent below the external thing gives true. Setting the parent to true changes nothing for
// the child. Its own false is heard, and removing it brings back the inherited true. After the
// unsubscription the last store is not heard.
TEST_F(AttachedTest, SubscribersFollowTheEffectiveValueThroughTheTree) {
    Thing& external = Add();
    Thing& parent = Add();
    Thing& child = Add("", parent);
    std::vector<bool> values;
    const decltype(IsExternal)::ChangeHandler handler{
        Owner(), [&](DependencyObject&, const Value&, const Value& value) { values.push_back(value.As<bool>()); }};
    IsExternal.Subscribe(child, handler);
    IsExternal.SetValue(external, true);
    parent.MoveTo(external);
    IsExternal.SetValue(parent, true);
    IsExternal.SetValue(child, false);
    IsExternal.RemoveValue(child);
    IsExternal.Unsubscribe(child, handler);
    IsExternal.SetValue(child, false);
    EXPECT_THAT(values, ElementsAre(true, false, true));
    // IsExternal does not take global subscribers, unlike IsCreatedByScreen in a later test, and
    // says so by throwing.
    EXPECT_THROW(IsExternal.SubscribeGlobally(handler), PlatformException);
}

// Reading is tolerant: a space before the name, an empty entry and a doubled equals sign are
// accepted, while the space in front of "Door" belongs to the value. The text stays untouched
// until a value changes, and then it is written anew in a regular form. With the last value gone
// the attribute goes too, instead of being left empty.
TEST_F(AttachedTest, PersistentValuesAreKeptInTheAttachedText) {
    const auto model = Make<ThingModel>();
    model->Attached = " StateManager.ElementId= Door;;StateManager.StateGroup==Lock";
    Thing& thing = engine->Add("", nullptr, model);
    EXPECT_EQ(StateManager::ElementId.GetValue(thing), " Door");
    EXPECT_EQ(model->Attached, " StateManager.ElementId= Door;;StateManager.StateGroup==Lock");

    StateManager::ElementId.RemoveValue(thing);
    StateManager::ActiveWhenInState.SetValue(thing, "Open");
    EXPECT_EQ(model->Attached, "StateManager.ActiveWhenInState=Open;StateManager.StateGroup=Lock");
    StateManager::ActiveWhenInState.RemoveValue(thing);
    StateManager::StateGroup.RemoveValue(thing);
    EXPECT_EQ(model->Attached, std::nullopt);

    // Two texts that must fail: one with a second equals sign further on in the entry, and one
    // naming an attached property that is not kept in the model.
    for (const auto& [text, failure] :
         {std::pair("A=b=c", "invalid attached property format: A=b=c"),
          std::pair("IsExternal=true", "Can't find attached property storage IsExternal")}) {
        model->Attached = text;
        EXPECT_THAT(FailureOf([&] { engine->Add("", nullptr, model); }), HasSubstr(failure));
    }
}

// Global handlers are called for each set, even with an equal value, while the thing's own
// subscriber hears changes alone: two calls against one. Subscribing the same global handler twice
// is refused.
TEST_F(AttachedTest, GlobalHandlersHearEverySet) {
    Thing& thing = Add();
    int globalCalls = 0;
    int ownCalls = 0;
    const decltype(IsCreatedByScreen)::ChangeHandler global{Owner(), [&] { ++globalCalls; }};
    IsCreatedByScreen.SubscribeGlobally(global);
    IsCreatedByScreen.Subscribe(thing, {Owner(), [&] { ++ownCalls; }});
    IsCreatedByScreen.SetValue(thing, true);
    IsCreatedByScreen.SetValue(thing, true);
    EXPECT_THROW(IsCreatedByScreen.SubscribeGlobally(global), PlatformException);
    IsCreatedByScreen.UnsubscribeGlobally(global);
    EXPECT_EQ(globalCalls, 2);
    EXPECT_EQ(ownCalls, 1);
}

using CollectionTest = CoreTest;

// The string tells the whole course. Removing "b" changes positions 1 and 2, then comes Changed:
// "12!". Within ChangeAtOnce, setting position 2 of two letters appends, "2", and clearing goes
// from the back, "210"; the one "!" follows at the end. On the emptied collection a removal, a
// position past the end and a value of another type each throw their own exception.
TEST_F(CollectionTest, PositionsAreToldAtOnceAndChangedCanWait) {
    const auto letters = Make<ObservableCollection<std::string>>(std::vector{"a", "b", "c"});
    std::string calls;
    for (int position = 0; position < 3; ++position) {
        letters->Subscribe(position, {Owner(), [&calls, position] { calls += std::to_string(position); }});
    }
    letters->Changed += {Owner(), [&] { calls += "!"; }};
    letters->RemoveAt(1);
    letters->ChangeAtOnce([&] {
        letters->Set(2, "d");
        letters->Clear();
    });
    EXPECT_EQ(calls, "12!2210!");
    EXPECT_THROW(letters->Remove("a"), PlatformException);
    EXPECT_THROW(letters->Set(1, "a"), ArgumentOutOfRangeException);
    EXPECT_THROW(letters->AddValue(1), InvalidCastException);
}

// The first part of the path is a key of the dictionary and the second a property of the thing
// found there. The binding is made before the key exists, gets its value on the addition and loses
// it on the removal. Tearing it down after the dictionary was destroyed must not fail.
TEST_F(CollectionTest, ABindingFollowsADictionaryAndOutlivesItsDestruction) {
    const auto tags = Make<Zemra::Zarar::ViewModels::Collections::ObservableDictionary<std::string, Ref<Thing>>>();
    const auto binding = Create(tags, "{Binding Glass.Id}");
    tags->Add("Glass", Add("A"));
    EXPECT_EQ(binding->GetValue(), Value("A"));
    tags->Remove("Glass");
    EXPECT_FALSE(binding->HasValue());
    tags->Destroy();
    EXPECT_NO_THROW(binding->TearDown());
}

// The three calls are the second adding of the kept item, the removal of the other and the last
// volume change. The removed item is no longer heard. The kept one counts once although the
// collection holds it twice, and it is still heard after the monitor has stopped; what ends there
// is the listening to the collection, so adding "C" is missed.
TEST_F(CollectionTest, TheMonitorWatchesEachPresentItemOnce) {
    int calls = 0;
    using Monitor = Utils::CollectionDependencyPropertyMonitor;
    const auto monitor =
        Make<Monitor>(engine->Items(), Thing::VolumeProperty, Monitor::ChangedHandler{Owner(), [&] { ++calls; }});
    Thing& kept = AddItem(*engine, "A");
    Thing& removed = AddItem(*engine, "B");
    monitor->StartMonitoring();
    engine->Items().Add(kept);
    engine->Items().Remove(removed);
    removed.Set(Thing::VolumeProperty, 1);
    monitor->StopMonitoring();
    AddItem(*engine, "C");
    kept.Set(Thing::VolumeProperty, 1);
    EXPECT_EQ(calls, 3);
}

// Items come and go in any order, twice over and more, while the monitor runs and while it is stopped: each item
// that the collection held at the last change that the monitor heard is watched once, and only those.
TEST_F(CollectionTest, TheMonitorWatchesOnceWhatTheCollectionHeldAtTheLastChangeItHeard) {
    using Monitor = Utils::CollectionDependencyPropertyMonitor;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto owner = Make<Thing>(*Make<ThingModel>(), engine);
        std::vector<Ptr<Thing>> things;
        for (int number = 0; number < 12; ++number) {
            things.push_back(&Add(Format("T{0}_{1}", seed, number)));
        }
        // Counts calls by sender. Reading a missing sender through the brackets gives 0, which the
        // comparison below uses.
        std::map<const DependencyObject*, int> heard;
        int collectionChanges = 0;
        const auto monitor =
            Make<Monitor>(owner->Items(), Thing::VolumeProperty,
                          Monitor::ChangedHandler{Owner(), [&](Ptr<DependencyObject> sender, const auto*) {
                                                      // A call without a sender reports a change of the
                                                      // collection itself, one with a sender a change of
                                                      // that item's volume.
                                                      sender ? ++heard[sender.Get()] : ++collectionChanges;
                                                  }});
        // The model's view of what is watched. As a set it keeps an item once, however often the
        // collection holds it.
        std::set<const DependencyObject*> watched;
        bool isRunning = false;
        int expectedChanges = 0;
        // Copies the content of the collection at a moment when the monitor is known to look at
        // it: at its start and at each change while it runs.
        const auto align = [&] {
            watched.clear();
            for (const Value& value : owner->Items().ToValues()) {
                watched.insert(Cast<DependencyObject>(value).Get());
            }
        };
        for (int step = 0; step < 300; ++step) {
            const int choice = static_cast<int>(random() % 10);
            Thing& thing = *things[random() % things.size()];
            if (choice < 4) {
                owner->Items().Add(thing);
            } else if (choice < 7 && owner->Items().GetCount() > 0) {
                owner->Items().RemoveAt(static_cast<int>(random() % owner->Items().GetCount()));
            } else if (choice == 7 && !isRunning) {
                // Starting reads the collection anew, so what was added or removed while the
                // monitor stood still is taken up here.
                monitor->StartMonitoring();
                isRunning = true;
                align();
                continue;
            } else if (choice == 8 && isRunning) {
                // The watched set is left as it is: stopping freezes it, and the items in it go on
                // being heard.
                monitor->StopMonitoring();
                isRunning = false;
                continue;
            } else {
                // Taken when the drawn action does not fit, such as a removal from an empty
                // collection or a start while the monitor runs. There is nothing new to compare
                // then.
                continue;
            }
            if (isRunning) {
                ++expectedChanges;
                align();
            }
            // Drops calls from earlier steps, so that the counts cover the one round of volume
            // changes that follows.
            heard.clear();
            for (const Ptr<Thing>& each : things) {
                each->Set(Thing::VolumeProperty, each->Get(Thing::VolumeProperty) + 1);
            }
            for (const Ptr<Thing>& each : things) {
                ASSERT_EQ(heard[each.Get()], watched.contains(each.Get()) ? 1 : 0) << "step " << step;
            }
        }
        // One call for each change made while the monitor ran, also when an item was added that
        // the collection already held, and none for changes while it stood still.
        EXPECT_EQ(collectionChanges, expectedChanges);
    }
}

} // namespace
} // namespace Testing::StandIns
namespace Testing::StandIns {
namespace {

// A handler that, in one publication, adds a handler, takes another or itself away and gives its property an
// expression or a coerce callback, in every order: the handlers that were there when the publication began hear it,
// those added hear what follows, and the slot keeps each as it was given, whether it had one handler or more.
TEST_F(PropertyTest, AHandlerThatAddsAndRemovesHandlersAndGivesAnExpressionInAnyOrderKeepsEach) {
    // A adds a handler, R removes the other one, S removes itself, E gives an expression, C a coerce callback.
    const std::vector<std::string> orders{"AE",   "EA",   "RE", "ER", "SE", "ES",  "ARSE",
                                          "ESRA", "SRAE", "EC", "CE", "SC", "CSA", "ECS"};
    // Each order is run with the acting handler alone and with a second one behind it, because the
    // change from one handler to several may change how the slot keeps them.
    for (const bool isLone : {true, false}) {
        for (std::size_t number = 0; number < orders.size(); ++number) {
            const std::string& order = orders[number];
            SCOPED_TRACE(order + (isLone ? " alone" : " with another"));
            const std::string sourceId = Format("OrderSource{0}{1}", number, isLone);
            Thing& source = Add(sourceId);
            source.Set(Thing::CountProperty, 7);
            Thing& thing = Add();
            std::vector<std::string> calls;
            bool hasGiven = false;
            const DependencyObject::Handler late{Owner(),
                                                 [&](int count) { calls.push_back(Format("late:{0}", count)); }};
            const DependencyObject::Handler other{Owner(),
                                                  [&](int count) { calls.push_back(Format("other:{0}", count)); }};
            // Declared before it is assigned, since the function refers to the handler itself in
            // order to remove it.
            DependencyObject::Handler self;
            self = DependencyObject::Handler{
                Owner(), [&](int count) {
                    calls.push_back(Format("self:{0}", count));
                    // The steps are taken in the first call alone. The later publications, which
                    // the steps themselves bring about in part, must find the handler passive.
                    if (std::exchange(hasGiven, true)) {
                        return;
                    }
                    for (const char step : order) {
                        if (step == 'A') {
                            thing.AddHandler(Thing::CountProperty, late);
                        } else if (step == 'R') {
                            // In the run with a lone handler the other one was never added, so
                            // this removal has to pass without effect.
                            thing.RemoveHandler(Thing::CountProperty, other);
                        } else if (step == 'S') {
                            thing.RemoveHandler(Thing::CountProperty, self);
                        } else if (step == 'E') {
                            thing.SetValueFromString(Thing::CountProperty,
                                                     "{Binding Count, ElementId=" + sourceId + "}");
                        } else {
                            thing.AddCoerceCallback(Thing::CountProperty,
                                                    {Owner(), [](int value) { return value * 10; }});
                        }
                    }
                }};
            thing.AddHandler(Thing::CountProperty, self);
            if (!isLone) {
                thing.AddHandler(Thing::CountProperty, other);
            }
            // Three changes from outside: the first triggers the steps, the second comes through
            // the binding if one was given, and the third is a plain store that ends it.
            thing.Set(Thing::CountProperty, 1);
            source.Set(Thing::CountProperty, 8);
            thing.Set(Thing::CountProperty, 2);

            const auto has = [&](char step) { return order.find(step) != std::string::npos; };
            const bool isCoerced = has('C');
            const bool isBound = has('E');
            // What each handler hears after the first publication, in the order they stand.
            std::vector<std::string> expected{"self:1"};
            // The other handler hears the first change even if the steps remove it, because the
            // publication goes on with the handlers it began with.
            if (!isLone) {
                expected.push_back("other:1");
            }
            std::vector<int> later;
            if (isBound) {
                // The expression's first value comes from within the first publication, coerced if the callback
                // came first; the source's change follows; the plain store ends the binding.
                const bool isCoercedFirst = isCoerced && order.find('C') < order.find('E');
                // For the order CE the source's 7 is coerced on arrival and gives 70. For EC it
                // arrives as 7, and the callback acts from the next value on, 80. The same
                // callback makes 20 of the last store.
                later.push_back(isCoercedFirst ? 70 : 7);
                later.push_back(isCoerced ? 80 : 8);
            }
            later.push_back(isCoerced ? 20 : 2);
            // In "ARSE" with another handler the first and the other are both gone, so what
            // follows is "late:7", "late:8" and "late:2".
            for (const int count : later) {
                if (!has('S')) {
                    expected.push_back(Format("self:{0}", count));
                }
                if (!isLone && !has('R')) {
                    expected.push_back(Format("other:{0}", count));
                }
                if (has('A')) {
                    expected.push_back(Format("late:{0}", count));
                }
            }
            EXPECT_EQ(calls, expected);
            EXPECT_EQ(thing.Get(Thing::CountProperty), isCoerced ? 20 : 2);
            // Counts what is left: the acting handler unless it removed itself, the late one if it
            // was added, and the other one if it existed and was not removed.
            EXPECT_EQ(thing.ChangedHandlersCount(Thing::CountProperty),
                      (has('S') ? 0 : 1) + (has('A') ? 1 : 0) + (!isLone && !has('R') ? 1 : 0));
            EXPECT_FALSE(thing.HasMarkupExtensionForProperty(Thing::CountProperty));
        }
    }
}

// A binding given, ended by a store and given again, with a coerce callback now and then, over and over: each
// round the property follows its source while bound, keeps what was stored after, and its handler stays one.
TEST_F(PropertyTest, ABindingGivenAndEndedAgainAndAgainFollowsItsSourceOnlyWhileGiven) {
    Thing& source = Add("RepeatedSource");
    source.Set(Thing::CountProperty, 5);
    Thing& thing = Add();
    std::vector<int> heard;
    thing.AddHandler(Thing::CountProperty, {Owner(), [&](int count) { heard.push_back(count); }});
    std::vector<int> expected;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        thing.SetValueFromString(Thing::CountProperty, "{Binding Count, ElementId=RepeatedSource}");
        // The binding is in force, so this reaches the thing. The later store of 200 + round comes
        // after the plain store has ended the binding and must go unheard.
        source.Set(Thing::CountProperty, 100 + round);
        EXPECT_EQ(thing.Get(Thing::CountProperty), 100 + round);
        thing.Set(Thing::CountProperty, round);
        source.Set(Thing::CountProperty, 200 + round);
        EXPECT_EQ(thing.Get(Thing::CountProperty), round);
        // Each round starts with the source's present number: 5 at first, then what the round
        // before left there, so round 1 starts with 200. After it come the bound change and the
        // store.
        expected.insert(expected.end(), {round == 0 ? 5 : 199 + round, 100 + round, round});
        // In odd rounds a callback is added and removed again, so the next binding starts on a
        // property that has been coerced. The 1001 it left stays until the binding brings its own
        // number.
        if (round % 2 == 1) {
            thing.AddCoerceCallback(Thing::CountProperty, {Owner(), [](int value) { return value + 1000; }});
            thing.Set(Thing::CountProperty, 1);
            EXPECT_EQ(thing.Get(Thing::CountProperty), 1001);
            thing.RemoveCoerceCallback(Thing::CountProperty);
            expected.push_back(1001);
        }
    }
    EXPECT_EQ(heard, expected);
    // Five bindings and two callbacks later there is still just the test's own handler.
    EXPECT_EQ(thing.ChangedHandlersCount(Thing::CountProperty), 1);
}

// Reads and sets by type against reads and sets of any type, wherever the value lies: two forests of dimmers take the
// same random steps, one set by type and one by value, among them sets to NaN and to either zero, texts, clearing,
// bindings to an earlier dimmer, a new inheritance source, coercion that comes and goes, a value made when first
// needed, partners that go, a set from inside the handler of the same property and paused publication. Every read by
// type must give what the read of any type gives, after each step and while each change is told, and both forests
// must tell the same changes in the same order.
TEST_F(PropertyTest, ReadsAndSetsByTypeAgreeWithThoseOfAnyTypeWhereverTheValueLies) {
    const std::array<const DependencyProperty*, 5> properties{&Dimmer::ShownProperty, &Dimmer::HeldProperty,
                                                              &Dimmer::WarmthProperty, &Dimmer::StepsProperty,
                                                              &Dimmer::MadeProperty};
    const std::array<std::string, 5> names{"Shown", "Held", "Warmth", "Steps", "Made"};
    // Both zeros, NaN, a very small and a negative number, next to ordinary ones. They are the
    // cases in which an optimized path for numbers could differ from the general one.
    const std::array<double, 7> numbers{0.0, -0.0, 0.5, 2.25, 1e-300, std::numeric_limits<double>::quiet_NaN(), -3.0};
    constexpr std::size_t DimmerCount = 5;
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        SCOPED_TRACE(seed);
        // One of the twins. The first forest is set by type and the second by value of any type,
        // and both see the same steps.
        struct Forest {
            std::vector<Ref<Dimmer>> Dimmers;
            std::vector<Ref<Dimmer>> Spares;
            std::vector<std::string> Told;
            /// A value that the next change of a dimmer's warmth sets from inside its handler.
            std::vector<std::optional<double>> Echo;
        };
        std::array<Forest, 2> forests;
        int mismatches = 0;
        int checks = 0;
        // The same bits, or NaN on both sides. Plain equality would let a lost sign of zero pass
        // and would reject NaN.
        const auto sameNumber = [](double first, double second) {
            return std::bit_cast<std::uint64_t>(first) == std::bit_cast<std::uint64_t>(second) ||
                   (std::isnan(first) && std::isnan(second));
        };
        // Each dimmer is read both ways for each kind of property. It also runs inside handlers,
        // so the agreement is checked while other dimmers have not yet taken the change. The
        // number of reported failures is limited to 20.
        const auto checkAll = [&](const Forest& forest, std::string_view when) {
            for (std::size_t number = 0; number < forest.Dimmers.size(); ++number) {
                const Dimmer& dimmer = *forest.Dimmers[number];
                const auto expect = [&](const DependencyProperty& property, bool isEqual) {
                    ++checks;
                    if (!isEqual && ++mismatches <= 20) {
                        ADD_FAILURE() << when << ": " << number << "." << property.GetName() << " reads "
                                      << ToText(dimmer.GetValueAnyType(property)) << " of any type";
                    }
                };
                expect(Dimmer::ShownProperty,
                       dimmer.Get(Dimmer::ShownProperty) == dimmer.GetValueAnyType(Dimmer::ShownProperty).As<bool>());
                expect(Dimmer::HeldProperty,
                       dimmer.Get(Dimmer::HeldProperty) == dimmer.GetValueAnyType(Dimmer::HeldProperty).As<bool>());
                expect(Dimmer::WarmthProperty, sameNumber(dimmer.Get(Dimmer::WarmthProperty),
                                                          dimmer.GetValueAnyType(Dimmer::WarmthProperty).As<double>()));
                expect(Dimmer::StepsProperty,
                       dimmer.Get(Dimmer::StepsProperty) == dimmer.GetValueAnyType(Dimmer::StepsProperty).As<int>());
                // The read of any type makes the value where it is still to be made: the read by type comes first.
                const double made = dimmer.Get(Dimmer::MadeProperty);
                expect(Dimmer::MadeProperty,
                       sameNumber(made, dimmer.GetValueAnyType(Dimmer::MadeProperty).As<double>()));
                expect(Dimmer::PartnerProperty,
                       dimmer.Get(Dimmer::PartnerProperty) ==
                           dimmer.GetValueAnyType(Dimmer::PartnerProperty).As<Ptr<DependencyObject>>());
            }
        };
        for (std::size_t side = 0; side < forests.size(); ++side) {
            Forest& forest = forests[side];
            forest.Echo.resize(DimmerCount);
            for (std::size_t number = 0; number < DimmerCount; ++number) {
                Ref<Dimmer> dimmer = Make<Dimmer>();
                // Gives 0, 0.25, 0.5, 0.75 and 1, so the number made on demand tells which dimmer
                // it belongs to.
                dimmer->MadeValue = 0.25 * static_cast<double>(number);
                if (number > 0) {
                    // At first each dimmer inherits from the one before it, so a value on the
                    // first can run through all five.
                    dimmer->SetInheritanceSource(forest.Dimmers.back());
                }
                // The even dimmers make the value of this property on first need, the odd ones
                // hold it in the ordinary way.
                if (number % 2 == 0) {
                    dimmer->MakeValueWhenNeeded(Dimmer::MadeProperty, false);
                }
                // The last dimmers are heard by none, and so hold their truth values as bits.
                for (std::size_t which = 0; which < (number < 3 ? properties.size() : 0); ++which) {
                    dimmer->AddHandler(
                        *properties[which],
                        {Owner(), [&forest, &checkAll, number, which, &names](const Value& before, const Value& after) {
                             forest.Told.push_back(
                                 Format("{0}.{1}:{2}>{3}", number, names[which], ToText(before), ToText(after)));
                             checkAll(forest, "while a change is told");
                         }});
                }
                // Must be added after the recording handlers, so that the change is recorded
                // before the echo stores a new value from inside the same publication.
                if (number < 3) {
                    dimmer->AddHandler(
                        Dimmer::WarmthProperty,
                        {Owner(), [&forest, number, side] {
                             // The exchange empties the entry before the store. The change made by
                             // the echo calls this handler again, which then finds nothing and
                             // ends the chain.
                             if (const std::optional<double> echo = std::exchange(forest.Echo[number], {})) {
                                 side == 0 ? forest.Dimmers[number]->Set(Dimmer::WarmthProperty, *echo)
                                           : forest.Dimmers[number]->SetValueAnyType(Dimmer::WarmthProperty, *echo);
                             }
                         }});
                }
                forest.Dimmers.push_back(dimmer);
            }
            for (int spare = 0; spare < 3; ++spare) {
                forest.Spares.push_back(Make<Dimmer>());
            }
        }
        std::mt19937 random(seed);
        const auto below = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        for (int step = 0; step < 400 && mismatches <= 20; ++step) {
            SCOPED_TRACE(step);
            // Drawn once for both forests, so that they take the same step with the same numbers.
            const std::size_t number = below(DimmerCount);
            const std::size_t which = below(properties.size());
            const std::size_t operation = below(10);
            const std::size_t choice = below(1000);
            // Lower than the dimmer's own number, for bindings as well as for the inheritance
            // source, so no ring can arise.
            const std::size_t other = number > 0 ? below(number) : 0;
            for (std::size_t side = 0; side < forests.size(); ++side) {
                Forest& forest = forests[side];
                Dimmer& dimmer = *forest.Dimmers[number];
                const DependencyProperty& property = *properties[which];
                const bool isTyped = side == 0;
                const double figure = numbers[choice % numbers.size()];
                switch (operation) {
                case 0:
                case 1:
                    if (which < 2) {
                        const auto& truth = which == 0 ? Dimmer::ShownProperty : Dimmer::HeldProperty;
                        isTyped ? dimmer.Set(truth, choice % 2 == 1) : dimmer.SetValueAnyType(truth, choice % 2 == 1);
                    } else if (which == 3) {
                        // Runs from -2 to 6, past both ends of the range from 0 to 4 to which the
                        // callback of operation 6 limits the steps.
                        const int steps = static_cast<int>(choice % 9) - 2;
                        isTyped ? dimmer.Set(Dimmer::StepsProperty, steps)
                                : dimmer.SetValueAnyType(Dimmer::StepsProperty, steps);
                    } else {
                        const auto& number = which == 2 ? Dimmer::WarmthProperty : Dimmer::MadeProperty;
                        isTyped ? dimmer.Set(number, figure) : dimmer.SetValueAnyType(number, figure);
                    }
                    break;
                case 2:
                    // Texts go through parsing in both forests, so this step gives them equal
                    // starting points, including "-0" and "NaN".
                    dimmer.SetValueFromString(property, which < 2    ? (choice % 2 == 1 ? "True" : "False")
                                                        : which == 3 ? std::to_string(choice % 7)
                                                                     : (choice % 2 == 1 ? "-0" : "NaN"));
                    break;
                case 3:
                    dimmer.ClearLocalValue(property);
                    break;
                case 4:
                    if (number > 0) {
                        dimmer.AddMarkupExtension(
                            property, Create(forest.Dimmers[other], Format("{{Binding {0}}}", names[which])));
                    }
                    break;
                case 5:
                    dimmer.SetInheritanceSource(number > 0 && choice % 3 != 0 ? Ptr<Dimmer>(forest.Dimmers[other])
                                                                              : Ptr<Dimmer>());
                    break;
                case 6:
                    // Removes first, so there is at most one callback, and in half of the cases
                    // none is left. With it, 6 becomes 4 and -2 becomes 0.
                    dimmer.RemoveCoerceCallback(Dimmer::StepsProperty);
                    if (choice % 2 == 0) {
                        dimmer.AddCoerceCallback(Dimmer::StepsProperty,
                                                 {Owner(), [](int steps) { return std::clamp(steps, 0, 4); }});
                    }
                    break;
                case 7:
                    // Lets the last spare dimmer go in each forest and collects. A dimmer that had
                    // it as its partner must read null both ways afterwards.
                    if (choice % 4 == 0 && !forest.Spares.empty()) {
                        forest.Spares.pop_back();
                        FreeUnreferencedObjects();
                    } else {
                        // With three spares the numbers 0 to 2 name a spare, 3 to 7 one of the
                        // dimmers and 8 nobody. The partner is set by the same call in both
                        // forests; it is the reading that is compared.
                        const std::size_t target = choice % (forest.Spares.size() + DimmerCount + 1);
                        dimmer.Set(Dimmer::PartnerProperty,
                                   target < forest.Spares.size() ? Ptr<DependencyObject>(forest.Spares[target])
                                   : target < forest.Spares.size() + DimmerCount
                                       ? Ptr<DependencyObject>(forest.Dimmers[target - forest.Spares.size()])
                                       : Ptr<DependencyObject>());
                    }
                    break;
                case 8:
                    // Divided by 7 first, so that the echoed number does not simply repeat the one
                    // that is stored.
                    forest.Echo[number] = numbers[(choice / 7) % numbers.size()];
                    isTyped ? dimmer.Set(Dimmer::WarmthProperty, figure)
                            : dimmer.SetValueAnyType(Dimmer::WarmthProperty, figure);
                    // The handler may not have run: the store may have been equal, the publication
                    // paused, or the dimmer one without an echo handler. A leftover entry would
                    // then fire in a later, unrelated step.
                    forest.Echo[number].reset();
                    break;
                default:
                    if (choice % 2 == 0) {
                        dimmer.PauseChangePublishing();
                    } else {
                        dimmer.ResumeChangePublishing();
                    }
                    break;
                }
                checkAll(forest, "after the step");
            }
            // Compared after each step and in order, so the two ways of setting must agree on
            // which changes are told as well as on when.
            ASSERT_EQ(forests[0].Told, forests[1].Told);
        }
        for (Forest& forest : forests) {
            for (const Ref<Dimmer>& dimmer : forest.Dimmers) {
                dimmer->ResumeChangePublishing();
            }
            checkAll(forest, "once every dimmer publishes");
        }
        // Once more after the final resumes, which may have told changes that were still waiting.
        EXPECT_EQ(forests[0].Told, forests[1].Told);
        EXPECT_EQ(mismatches, 0);
        // The agreement counts for something only if enough comparisons were made; this catches a
        // loop that ended early or a check that was skipped.
        EXPECT_GT(checks, 10000);
    }
}

} // namespace
} // namespace Testing::StandIns
