/*
 * Exercises the XML text that DependencyObjectSerializer gives for an object, and how that text
 * follows later changes. Small local classes supply the property shapes: plain values, a single
 * child, a collection of children, surface points and amounts. The tests build a serializer over a
 * root object, change the object through its setters or collection, then ask the same serializer
 * for the text again. Two tests go through DependencyObjectSerializationStrategy, where a worker
 * takes in the changes, so they wait for it to be idle before looking at results. The live tests
 * need a started scene and serialize objects looked up by Id.
 */
#include "save/DependencyObjectSerializer.h"

#include "core/collections/ObservableCollection.h"
#include "kit/io/File.h"
#include "kit/xml/XmlDocument.h"
#include "model/scene/SurfacePoint.h"
#include "support/EngineFixture.h"
#include "support/Testing.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/progression/quizzes/TextCollections.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Helpers::Serialization;
using testing::HasSubstr, testing::Not;

namespace {

class Vial : public DependencyObject {
    OBJECT(Vial, DependencyObject)

public:
    static const Property<int> VolumeProperty;
    static const Property<std::string> LabelProperty;

    void SetVolume(int value) { Set(VolumeProperty, value); }
    void SetLabel(const std::string& value) { Set(LabelProperty, value); }
};

// The flag does not keep a value out of the text here: the tests expect Label, Volume and the
// flagged properties of the other classes to be written.
const Property<int> Vial::VolumeProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::string> Vial::LabelProperty{{.Flags = Flag::NonPersistentOnPurpose}};

void Vial::Describe(TypeBuilder<Vial>& type) {
    type.Property("Volume", VolumeProperty).Property("Label", LabelProperty);
}

// Adds no properties of its own. It gives a rack's Spare a value whose class differs from the Vial
// that the property declares.
class BigVial : public Vial {
    OBJECT(BigVial, Vial)
};

void BigVial::Describe(TypeBuilder<BigVial>&) {}

class Rack : public DependencyObject {
    OBJECT(Rack, DependencyObject)

public:
    static const Property<Ref<Tirnel::Collection<Vial>>> VialsProperty;
    static const Property<int> SlotsProperty;
    static const Property<Ref<Vial>> SpareProperty;

    void Init() {
        // The collection is made per rack, after the base has been set up. GetVials dereferences
        // the property without a check, so it relies on this having run.
        Super::Init();
        Set(VialsProperty, Make<Tirnel::Collection<Vial>>());
    }
    Tirnel::Collection<Vial>& GetVials() const { return *Get(VialsProperty); }
    void SetSlots(int value) { Set(SlotsProperty, value); }
    void SetSpare(Ptr<Vial> value) { Set(SpareProperty, value); }
};

const Property<Ref<Tirnel::Collection<Vial>>> Rack::VialsProperty{{.Flags = Flag::NonPersistentOnPurpose}};
// A default other than zero lets a test tell "equal to the default" from "zero": 4 leaves the
// attribute out, while 6 is written.
const Property<int> Rack::SlotsProperty{{.Default = 4, .Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<Vial>> Rack::SpareProperty{{.Flags = Flag::NonPersistentOnPurpose}};

void Rack::Describe(TypeBuilder<Rack>& type) {
    type.Property("Vials", VialsProperty).Property("Slots", SlotsProperty).Property("Spare", SpareProperty);
}

/// The text with the attributes of each element in the order of their names.
std::string Canonical(const std::string& text) {
    XmlDocument document = XmlDocument::Parse(text);
    document.GetRoot().ForEachElement([](XmlElement& element) {
        // The attributes are all taken off before sorting, so adding them again puts them down in
        // name order: Volume, Label becomes Label, Volume. Child elements are not moved, so a
        // comparison of two results still notices items in a different order.
        std::vector<XmlAttribute> attributes = element.RemoveAttributes();
        std::ranges::sort(attributes, {}, &XmlAttribute::Name);
        for (XmlAttribute& attribute : attributes) {
            element.AddAttribute(attribute.Name, std::move(attribute.Value));
        }
    });
    return document.GetRoot().ToString();
}

/// A surface and what lies on its points.
class Plate : public DependencyObject {
    OBJECT(Plate, DependencyObject)

public:
    using Points = ViewModels::Collections::ObservableCollection<Model::SurfacePoint>;
    // Unlike the rack's collection, neither property is filled in when a plate is made; the test
    // sets both.
    static const Property<Ref<Points>> PointsProperty;
    static const Property<Ref<Model::PointAmountMap>> AmountsProperty;

    void SetPoints(Ptr<Points> value) { Set(PointsProperty, value); }
    void SetAmounts(Ptr<Model::PointAmountMap> value) { Set(AmountsProperty, value); }
};

const Property<Ref<Plate::Points>> Plate::PointsProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<Model::PointAmountMap>> Plate::AmountsProperty{{.Flags = Flag::NonPersistentOnPurpose}};

void Plate::Describe(TypeBuilder<Plate>& type) {
    type.Property("Points", PointsProperty).Property("Amounts", AmountsProperty);
}

class DependencyObjectSerializerTest : public testing::Test {
protected:
    // The test framework constructs the fixture anew for each test, so the types are registered
    // before the test body makes any of them.
    DependencyObjectSerializerTest() { RegisterType<Vial, BigVial, Rack, Plate>(); }

    // Labels count from zero, so two vials are V0 and V1. With zero vials the rack still has a
    // collection, only an empty one.
    Ref<Rack> RackOf(int vials) {
        const Ref<Rack> rack = Make<Rack>();
        for (int i = 0; i < vials; ++i) {
            const Ref<Vial> vial = Make<Vial>();
            vial->SetLabel(Format("V{0}", i));
            rack->GetVials().Add(vial);
        }
        return rack;
    }
};

TEST_F(DependencyObjectSerializerTest, AnAttributeIsWrittenOnlyWhileItsValueDiffersFromTheDefault) {
    const Ref<Rack> rack = RackOf(0);
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*rack);
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr("xmlns:xsi="));
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("Slots=")));
    rack->SetSlots(6);
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr(R"(Slots="6")"));
    // Going back to the default has to take an attribute already in the mirror out again, not
    // leave it as 4.
    rack->SetSlots(4);
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("Slots=")));
}

TEST_F(DependencyObjectSerializerTest, TheMirrorFollowsTheItemsOfACollection) {
    const Ref<Rack> rack = RackOf(2);
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*rack);
    const std::string before = serializer->GetXmlText(*rack);
    EXPECT_THAT(before, HasSubstr(R"(Label="V0")"));
    // Positions in the text stand for the order of the items.
    EXPECT_LT(before.find("V0"), before.find("V1"));

    const Ref<Vial> middle = Make<Vial>();
    middle->SetLabel("Middle");
    rack->GetVials().Insert(1, middle);
    const std::string inserted = serializer->GetXmlText(*rack);
    EXPECT_LT(inserted.find("V0"), inserted.find("Middle"));
    EXPECT_LT(inserted.find("Middle"), inserted.find("V1"));
    // The vial joined after the serializer was built, so this shows that late items are followed
    // for their own changes too.
    middle->SetVolume(3);
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr(R"(Volume="3")"));

    rack->GetVials().RemoveAt(0);
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("V0")));
    // Clearing must remove the wrapping element as well, not leave an empty one behind.
    rack->GetVials().Clear();
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("<Vials")));
}

// The serializer keeps what mirrors each object for as long as it lives: the frames that free what nothing owns
// leave it following every change.
TEST_F(DependencyObjectSerializerTest, TheMirrorFollowsChangesMadeFramesLater) {
    const Ref<Rack> rack = RackOf(2);
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*rack);
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr(R"(Label="V1")"));
    // Runs between building the mirror and changing the objects, so any part of the mirror that
    // nothing held would be gone before the changes arrive. The second call does the same between
    // the changes and the reading.
    FreeUnreferencedObjects();
    rack->SetSlots(6);
    rack->GetVials()[1]->SetVolume(3);
    FreeUnreferencedObjects();
    const std::string text = serializer->GetXmlText(*rack);
    EXPECT_THAT(text, HasSubstr(R"(Slots="6")"));
    EXPECT_THAT(text, HasSubstr(R"(Volume="3")"));
}

TEST_F(DependencyObjectSerializerTest, AChildOfAnotherClassThanItsPropertySaysWhichModelItIs) {
    const Ref<Rack> rack = RackOf(0);
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*rack);
    // A value of exactly the declared class needs no type mark. A BigVial gets xsi:type with its
    // class name followed by Model, and null drops the element.
    rack->SetSpare(Make<Vial>());
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr("<Spare />"));
    rack->SetSpare(Make<BigVial>());
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr(R"(<Spare xsi:type="BigVialModel" />)"));
    rack->SetSpare(nullptr);
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("<Spare")));
}

TEST_F(DependencyObjectSerializerTest, SurfacePointsAreWrittenAsTheirCoordinatesAndAnEmptySurfaceNotAtAll) {
    const Ref<Plate> plate = Make<Plate>();
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*plate);
    const Ref<Model::SurfacePoint> middle = Make<Model::SurfacePoint>(Model::Vector2{0.5f, 0.25f});
    const Ref<Model::SurfacePoint> edge = Make<Model::SurfacePoint>(Model::Vector2{0, 1});

    // These are empty collections, not null ones, and still no attribute may appear.
    plate->SetPoints(Make<Plate::Points>());
    plate->SetAmounts(Make<Model::PointAmountMap>());
    EXPECT_THAT(serializer->GetXmlText(*plate), Not(HasSubstr("Points=")));
    EXPECT_THAT(serializer->GetXmlText(*plate), Not(HasSubstr("Amounts=")));

    const Ref<Plate::Points> points = Make<Plate::Points>();
    points->Add(middle);
    points->Add(edge);
    const Ref<Model::PointAmountMap> amounts = Make<Model::PointAmountMap>();
    amounts->Set(*middle, 2);
    amounts->Set(*edge, 0.5);
    plate->SetPoints(points);
    plate->SetAmounts(amounts);
    // Points are separated by semicolons with none at the end, while each amount entry ends with
    // one: the middle point with amount 2 becomes "0.5,0.25:2;". The fractions used are exact in
    // binary, so they print short.
    EXPECT_THAT(serializer->GetXmlText(*plate), HasSubstr(R"(Points="0.5,0.25;0,1")"));
    EXPECT_THAT(serializer->GetXmlText(*plate), HasSubstr(R"(Amounts="0.5,0.25:2;0,1:0.5;")"));
}

TEST_F(DependencyObjectSerializerTest, TheWorkerBuildsTheSameMirrorWhileTheObjectsKeepChanging) {
    const Ref<Rack> rack = RackOf(3);
    const Ref<DependencyObjectSerializationStrategy> strategy = Make<DependencyObjectSerializationStrategy>();
    strategy->Initialize(rack);
    // The main thread goes on changing the objects while the worker takes in what it was given.
    for (int i = 0; i < 200; ++i) {
        // The values run from 0 to 6 and pass through the default 4, so the attribute comes and
        // goes while the worker is busy.
        rack->SetSlots(i % 7);
        const Ref<Vial> vial = Make<Vial>();
        vial->SetLabel(Format("N{0}", i));
        // The index is 0, 1 or 2 and stays in range: the rack starts with three vials, and each
        // round adds one and removes at most one. After 200 rounds with 50 removals, 153 are left.
        rack->GetVials().Insert(i % 3, vial);
        vial->SetVolume(i);
        if (i % 4 == 0) {
            rack->GetVials().RemoveAt(0);
        }
    }
    // The loop ends on 199 % 7, which is 3; the last value is 5, so the final text must carry a
    // Slots attribute.
    rack->SetSlots(5);
    // The queue count and the worker's mirror are settled only after this wait. The expected text
    // then comes from a new serializer built straight from the final state of the rack.
    strategy->WaitUntilIdle();
    EXPECT_TRUE(strategy->IsInitialized());
    EXPECT_EQ(0u, strategy->GetQueuedCount());
    // Attributes join in the order in which their values first differ from the default.
    EXPECT_EQ(Canonical(Make<DependencyObjectSerializer>(*rack)->GetXmlText(*rack)),
              Canonical(strategy->GetSerializer()->GetXmlText(*rack)));
    strategy->Cleanup();
    // The rack outlives the strategy's work, so a change after Cleanup must still go through.
    EXPECT_NO_THROW(rack->SetSlots(9));
}

TEST_F(DependencyObjectSerializerTest, ASequenceLeftEmptyComesBackWithItsNextItem) {
    const Ref<Rack> rack = RackOf(1);
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*rack);
    rack->GetVials().RemoveAt(0);
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("<Vials")));
    const Ref<Vial> vial = Make<Vial>();
    vial->SetLabel("Again");
    rack->GetVials().Add(vial);
    // The wrapper returns once, holding just the new item; Volume is absent because it was never
    // changed.
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr(R"(<Vials><Vial Label="Again" /></Vials>)"));
}

using LiveSerializerTest = Testing::EngineFixture;

TEST_F(LiveSerializerTest, AnExpressionIsWrittenAsItsTextUnlessItOnlyNamesItsSource) {
    // Each row pairs the attribute put into the scene with the text expected back; null means that
    // TargetElement must not be written at all. A one-time binding to Cup comes back as plain Cup,
    // while the same binding without the mode keeps its expression.
    const std::pair<const char*, const char*> cases[] = {
        {R"(TargetElement="{Binding}")", nullptr},
        {R"(TargetElement="{Binding Mode=OneTime, ElementId=Cup}")", R"(TargetElement="Cup")"},
        {R"(TargetElement="{Binding ElementId=Cup}")", R"(TargetElement="{Binding ElementId=Cup}")"},
    };
    for (const auto& [attribute, written] : cases) {
        StartScene(Format(R"(<Element Id="Cup"><StateGroups><StateGroup Id="Lid"><States><State Id="Shut"/>
                            </States></StateGroup></StateGroups><Triggers><EventTrigger Event="Click"><Actions>
                            <GotoState Id="Close" StateId="Shut" {0}/></Actions></EventTrigger></Triggers></Element>)",
                          attribute));
        const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(GetEngine());
        const std::string mirror = serializer->GetXmlText(Find<DependencyObject>("Close"));
        if (written) {
            EXPECT_THAT(mirror, HasSubstr(written)) << attribute;
        } else {
            EXPECT_THAT(mirror, Not(HasSubstr("TargetElement="))) << attribute;
        }
        // The serializer was built over the engine, so it is destroyed before Stop ends the scene.
        // The next row starts a new scene with a new serializer.
        serializer->Destroy();
        Stop();
    }
}

TEST_F(LiveSerializerTest, TheItemsOfACompactCollectionStandInTheirOwnersElement) {
    StartScene("", R"(<GUI><GUIPanel Id="Card"><GUILabel Id="Title"/><GUILabel Id="Note"/></GUIPanel></GUI>)");
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(GetEngine());
    const std::string mirror = serializer->GetXmlText(Find<DependencyObject>("Card"));
    // The labels must follow the panel's start tag directly and in order, with no wrapping element
    // such as the one Vials gets. The loose parts allow further attributes, and the pattern has to
    // match the whole text.
    EXPECT_THAT(mirror, testing::MatchesRegex(R"(<GUIPanel [^>]*Id="Card"[^>]*><GUILabel [^>]*Id="Title"[^>]*/>)"
                                              R"(<GUILabel [^>]*Id="Note"[^>]*/></GUIPanel>)"));
    serializer->Destroy();
}

TEST_F(LiveSerializerTest, ASaveWritesTheMirrorOnceTheMainThreadStepsTheStrategy) {
    IsKelvoAvailable = true;
    StartScene(R"(<Element Id="Cup" Mass="1"/>)");
    const Ref<DependencyObjectSerializationStrategy> strategy = Make<DependencyObjectSerializationStrategy>();
    strategy->Initialize(&GetEngine());
    // Changed after Initialize, so finding 2.5 in the saved file shows that the change was
    // followed, not just the loaded 1.
    Find<ViewModels::Element>("Cup").SetMass(2.5);
    GetEngine().GetShownConversations()->Add("Welcome");
    GetEngine().GetShownConversations()->Add("Goodbye");

    strategy->Save(GetEngine(), &GetEngine(), "m1");
    // With the worker idle, a missing file cannot be put down to work still queued there; the save
    // is waiting for Update on the main thread.
    strategy->WaitUntilIdle();
    const std::filesystem::path saved = Testing::TempFolder() / "autosave.xml";
    EXPECT_FALSE(std::filesystem::exists(saved)) << "the engine is reached on the main thread only";
    strategy->Update(0.02);
    // Stops the test if the file never appears, since the checks below read it.
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(saved); }, 5));

    const std::string text = File::ReadAllText(saved.string());
    EXPECT_THAT(text, HasSubstr(R"(Mass="2.5")"));
    EXPECT_THAT(text, HasSubstr("<ShownConversations><Id>Welcome</Id><Id>Goodbye</Id></ShownConversations>"));
    EXPECT_THAT(Log.Messages(), testing::Contains(HasSubstr("MainThread : SaveSerializationEvent.Consume")));
    strategy->Cleanup();
}

} // namespace
