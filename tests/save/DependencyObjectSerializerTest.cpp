#include "save/DependencyObjectSerializer.h"

#include "support/Testing.h"
#include "viewmodels/base/collections/Collection.h"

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

const Property<int> Vial::VolumeProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::string> Vial::LabelProperty{{.Flags = Flag::NonPersistentOnPurpose}};

void Vial::Describe(TypeBuilder<Vial>& type) {
    type.Property("Volume", VolumeProperty).Property("Label", LabelProperty);
}

class Rack : public DependencyObject {
    OBJECT(Rack, DependencyObject)

public:
    static const Property<Ref<Tirnel::Collection<Vial>>> VialsProperty;
    static const Property<int> SlotsProperty;

    void Init() {
        Super::Init();
        Set(VialsProperty, Make<Tirnel::Collection<Vial>>());
    }
    Tirnel::Collection<Vial>& GetVials() const { return *Get(VialsProperty); }
    void SetSlots(int value) { Set(SlotsProperty, value); }
};

const Property<Ref<Tirnel::Collection<Vial>>> Rack::VialsProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<int> Rack::SlotsProperty{{.Default = 4, .Flags = Flag::NonPersistentOnPurpose}};

void Rack::Describe(TypeBuilder<Rack>& type) {
    type.Property("Vials", VialsProperty).Property("Slots", SlotsProperty);
}

class DependencyObjectSerializerTest : public testing::Test {
protected:
    DependencyObjectSerializerTest() { RegisterType<Vial, Rack>(); }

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
    rack->SetSlots(4);
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("Slots=")));
}

TEST_F(DependencyObjectSerializerTest, TheMirrorFollowsTheItemsOfACollection) {
    const Ref<Rack> rack = RackOf(2);
    const Ref<DependencyObjectSerializer> serializer = Make<DependencyObjectSerializer>(*rack);
    const std::string before = serializer->GetXmlText(*rack);
    EXPECT_THAT(before, HasSubstr(R"(Label="V0")"));
    EXPECT_LT(before.find("V0"), before.find("V1"));

    const Ref<Vial> middle = Make<Vial>();
    middle->SetLabel("Middle");
    rack->GetVials().Insert(1, middle);
    const std::string inserted = serializer->GetXmlText(*rack);
    EXPECT_LT(inserted.find("V0"), inserted.find("Middle"));
    EXPECT_LT(inserted.find("Middle"), inserted.find("V1"));
    middle->SetVolume(3);
    EXPECT_THAT(serializer->GetXmlText(*rack), HasSubstr(R"(Volume="3")"));

    rack->GetVials().RemoveAt(0);
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("V0")));
    rack->GetVials().Clear();
    EXPECT_THAT(serializer->GetXmlText(*rack), Not(HasSubstr("<Vials")));
}

TEST_F(DependencyObjectSerializerTest, AStrategyTakesChangesInOnlyWhenItIsStepped) {
    const Ref<Rack> rack = RackOf(1);
    const Ref<DependencyObjectSerializationStrategy> strategy = Make<DependencyObjectSerializationStrategy>();
    strategy->Initialize(rack);
    ASSERT_TRUE(strategy->IsInitialized());
    rack->SetSlots(9);
    rack->GetVials().Clear();
    EXPECT_EQ(2u, strategy->GetQueuedCount());
    EXPECT_THAT(strategy->GetSerializer()->GetXmlText(*rack), Not(HasSubstr("Slots=")));
    strategy->Update(0.02);
    EXPECT_EQ(0u, strategy->GetQueuedCount());
    EXPECT_THAT(strategy->GetSerializer()->GetXmlText(*rack), HasSubstr(R"(Slots="9")"));
    EXPECT_THAT(strategy->GetSerializer()->GetXmlText(*rack), Not(HasSubstr("V0")));
    strategy->Cleanup();
}

} // namespace
