/*
 * Checks how an exposer gives objects ids, lists an object's properties under its id and reports
 * their changes until the object is unexposed or the exposer is reset. A small dependency object
 * with one listed and one unlisted property serves as the model. The fixture builds an exposer
 * that already knows one object under the fixed id "Scenes" and gathers the reported changes in a
 * list that the tests read back. The id has to be asked for first, since exposing, unexposing and
 * looking up all go by it.
 */
#include "authoring/protocol/ObjectExposer.h"

#include "authoring/protocol/BuilderException.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Builder::Managers::Communication;
using testing::ElementsAre, testing::HasSubstr;
using Zemra::Zarar::Builder::Core::Exceptions::BuilderException;

namespace {

class Gauge : public DependencyObject {
    OBJECT(Gauge, DependencyObject)

public:
    static const Property<float> ReadingProperty;
    static const Property<std::string> HiddenProperty;

    void SetReading(float value) { Set(ReadingProperty, value); }
};

// Both properties are non-persistent, so that flag alone does not keep one out of the listing;
// what sets Hidden apart is NotExposed.
const Property<float> Gauge::ReadingProperty{{.Default = 1.5f, .Flags = Flag::NonPersistent}};
const Property<std::string> Gauge::HiddenProperty{{.Flags = Flag::NonPersistent | Flag::NotExposed}};

// Both names are registered, so Hidden's absence from a record comes from its flag and not from a
// missing registration.
void Gauge::Describe(TypeBuilder<Gauge>& type) {
    type.Property("Reading", ReadingProperty).Property("Hidden", HiddenProperty);
}

struct Change {
    std::string Id;
    std::string Name;
    Value Old;
    Value New;
};

class ObjectExposerTest : public testing::Test {
protected:
    ObjectExposerTest() {
        // Members are initialised before this body runs, so Exposer already exists when the
        // handler is attached.
        RegisterType<Gauge>();
        Exposer->PropertyChanged += {Testing::Owner(), [this](std::string id, std::string name, Value old, Value now) {
                                         Changes.push_back({id, name, old, now});
                                     }};
    }

    // Turns a BuilderException into its message so that a case fits in one comparison. An
    // exception of another type is not caught here and fails the test.
    static std::string FailureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const BuilderException& failure) {
            return failure.GetMessage();
        }
        return "no failure";
    }

    // Must stay above Exposer: members are initialised in order of declaration, and Exposer's
    // initialiser uses Known.
    Ref<Gauge> Known = Make<Gauge>();
    Ref<ObjectExposer> Exposer =
        Make<ObjectExposer>(nullptr, std::vector<std::pair<std::string, Ref<Object>>>{{"Scenes", Known}});
    std::vector<Change> Changes;
};

TEST_F(ObjectExposerTest, AnExposedObjectListsItsPropertiesAndReportsTheirChangesUntilUnexposed) {
    const Ref<Gauge> gauge = Make<Gauge>();
    const std::string id = Exposer->GetObjectExposeId(*gauge);
    EXPECT_EQ(id, Exposer->GetObjectExposeId(*gauge));

    const auto record = Exposer->ExposeObject(id);
    EXPECT_EQ("Gauge", record.Type);
    ASSERT_TRUE(record.Properties);
    // The search goes by name, so the test does not depend on the order in which properties are
    // listed.
    const auto reading = std::ranges::find(*record.Properties, "Reading", [](const auto& p) { return p.Name; });
    ASSERT_NE(reading, record.Properties->end());
    EXPECT_EQ("Single", reading->Type);
    EXPECT_FALSE(reading->IsExposableObject);
    // Nothing has been set yet, so this is the property's default.
    EXPECT_EQ(Value(1.5f), reading->Value);
    EXPECT_EQ(record.Properties->end(),
              std::ranges::find(*record.Properties, "Hidden", [](const auto& p) { return p.Name; }));
    EXPECT_EQ("Cannot expose already exposed object " + id, FailureOf([&] { Exposer->ExposeObject(id); }));

    gauge->SetReading(3);
    ASSERT_EQ(1u, Changes.size());
    EXPECT_EQ(id, Changes[0].Id);
    EXPECT_EQ("Reading", Changes[0].Name);
    EXPECT_EQ(Value(1.5f), Changes[0].Old);
    EXPECT_EQ(Value(3.0f), Changes[0].New);

    // Unexposing ends the reports but keeps the id: the change from 3 to 4 adds nothing to the
    // list, while the lookup still finds the gauge.
    Exposer->UnexposeObject(id);
    gauge->SetReading(4);
    EXPECT_EQ(1u, Changes.size());
    EXPECT_EQ(gauge, Exposer->GetExposedObject(id));
    EXPECT_EQ("Cannot unexpose not exposed object " + id, FailureOf([&] { Exposer->UnexposeObject(id); }));
}

TEST_F(ObjectExposerTest, ResetForgetsEveryIdButThoseOfTheKnownObjects) {
    const Ref<Gauge> gauge = Make<Gauge>();
    const std::string id = Exposer->GetObjectExposeId(*gauge);
    Exposer->ExposeObject(id);
    // The known object is exposed too, so that the two SetReading(9) calls below show that a reset
    // ends reports for both kinds, although only the known id survives.
    Exposer->ExposeObject("Scenes");
    Exposer->Reset();

    EXPECT_EQ("Cannot find object by ExposeId: " + id, FailureOf([&] { Exposer->GetExposedObject(id); }));
    EXPECT_EQ(Known, Exposer->GetExposedObject("Scenes"));
    gauge->SetReading(9);
    Known->SetReading(9);
    EXPECT_TRUE(Changes.empty());
    EXPECT_NE(id, Exposer->GetObjectExposeId(*gauge));
}

TEST_F(ObjectExposerTest, ObjectsThatAreGoneNeitherBlockLookupsNorStopTheCleanUp) {
    Ref<Gauge> exposedOne = Make<Gauge>();
    Ref<Gauge> exposedTwo = Make<Gauge>();
    Ref<Gauge> plain = Make<Gauge>();
    const Ref<Gauge> alive = Make<Gauge>();
    const std::string first = Exposer->GetObjectExposeId(*exposedOne);
    const std::string second = Exposer->GetObjectExposeId(*exposedTwo);
    const std::string plainId = Exposer->GetObjectExposeId(*plain);
    const std::string aliveId = Exposer->GetObjectExposeId(*alive);
    Exposer->ExposeObject(first);
    Exposer->ExposeObject(second);
    // These were the test's last references, so the next collection can destroy the three objects
    // while the exposer still holds their ids.
    exposedOne = nullptr;
    exposedTwo = nullptr;
    plain = nullptr;
    FreeUnreferencedObjects();

    // A destroyed object whose id is still in the table gets another message than an unknown id,
    // which is what the same lookup gives after the clean-up.
    EXPECT_EQ(first + ": object was destroyed", FailureOf([&] { Exposer->GetExposedObject(first); }));
    EXPECT_EQ(aliveId, Exposer->GetObjectExposeId(*alive));
    // The clean-up finishes before it throws: the message names just the two exposed objects, yet
    // plainId is forgotten as well. A second run therefore finds nothing to report.
    EXPECT_EQ("Exposed object is destroyed: " + first + ", " + second,
              FailureOf([&] { Exposer->RemoveBrokenReferences(); }));
    for (const std::string& id : {first, second, plainId}) {
        EXPECT_EQ("Cannot find object by ExposeId: " + id, FailureOf([&] { Exposer->GetExposedObject(id); }));
    }
    EXPECT_EQ("no failure", FailureOf([&] { Exposer->RemoveBrokenReferences(); }));

    // Leaves an exposed object destroyed without a clean-up, so that Reset itself meets the broken
    // reference and must still get through to the end.
    Ref<Gauge> late = Make<Gauge>();
    Exposer->ExposeObject(Exposer->GetObjectExposeId(*late));
    late = nullptr;
    FreeUnreferencedObjects();
    Exposer->Reset();
    EXPECT_EQ(Known, Exposer->GetExposedObject("Scenes"));
    EXPECT_EQ(1u, Exposer->GetAllContainers().size());
}

} // namespace
