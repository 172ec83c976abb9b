/*
 * Asks for descriptions of properties and types, using a container with a title as the subject,
 * and checks the names, flags and failure messages that come back. The fixture loads the scene,
 * makes a builder and hands it to the metadata service. Unknown properties and unsuitable types
 * are reported by exceptions, whose texts are compared word for word. A last test reads the
 * simulation id from a setup's document address and needs neither the builder nor the metadata
 * service.
 */
#include "authoring/remote/MetadataCommunicationService.h"

#include "authoring/protocol/Builder.h"
#include "authoring/remote/SmallCommunicationServices.h"
#include "settings/SetupBase.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/containers/Container.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::MetadataCommunicationService;

namespace {

class MetadataServiceTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        StartScene(R"(<Container Id="Cup" Title="Cup"/>)");
        // The builder is made but not initialized; questions about metadata are answered without
        // that step.
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _service = Make<MetadataCommunicationService>(_builder);
    }

    Ptr<DependencyObject> Cup() const { return Cast<DependencyObject>(FindOrNull("Cup")); }

    // Turns an exception into its message so that it can be compared as a value. A call that
    // doesn't throw gives "no failure", which makes the comparison fail with a readable text.
    static std::string FailureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "no failure";
    }

    Ref<Builder::Core::Builder> _builder;
    Ref<MetadataCommunicationService> _service;
};

TEST_F(MetadataServiceTest, DescribesPropertiesWithTheirTypeAndWhetherTheyMayBeBound) {
    const auto title = _service->GetDependencyPropertyInfo(Cup(), "Title");
    EXPECT_EQ(title.Name, "Title");
    EXPECT_EQ(title.Type.FullName, TypeOf<std::string>().GetFullName());
    // Generic arguments are null for a plain type such as a text, and set for a collection such as
    // Elements below.
    EXPECT_TRUE(title.Type.GenericTypeArguments.IsNull());
    EXPECT_TRUE(title.IsBindable) << "its model member is a text";
    EXPECT_FALSE(title.IsBound);

    const auto temperature = _service->GetDependencyPropertyInfo(Cup(), "Temperature");
    EXPECT_FALSE(temperature.IsBindable) << "a persistent number whose model member is a number";

    const auto elements = _service->GetDependencyPropertyInfo(Cup(), "Elements");
    EXPECT_TRUE(elements.Type.IsDependencyObjectCollection);
    EXPECT_FALSE(elements.Type.GenericTypeArguments.IsNull());

    const auto all = _service->GetDependencyPropertyInfos(Cup());
    EXPECT_EQ(all.size(), Cup()->GetDependencyProperties().size());
    EXPECT_EQ(FailureOf([&] { _service->GetDependencyPropertyInfo(Cup(), "Nope"); }),
              "Can't find property Container.Nope");
}

TEST_F(MetadataServiceTest, AnswersQuestionsAboutTypes) {
    // The last argument asks for an exact match. The cup is a Container, which derives from
    // Element, so it passes as an Element with false and fails with true.
    EXPECT_TRUE(_service->IsOfType(TypeOf<ViewModels::Element>(), Cup(), false));
    EXPECT_FALSE(_service->IsOfType(TypeOf<ViewModels::Element>(), Cup(), true));
    EXPECT_TRUE(_service->IsPropertyOfType(TypeOf<std::string>(), Cup(), "Title", true));

    const std::vector<std::string> hierarchy = _service->GetTypeHierarchy(Cup());
    // An assertion, because the lines below index into the list. The list runs from the object's
    // own type to the root type.
    ASSERT_GE(hierarchy.size(), 3u);
    EXPECT_EQ(hierarchy[0], "Container");
    EXPECT_EQ(hierarchy[1], "Element");
    EXPECT_EQ(hierarchy.back(), "DependencyObject");

    EXPECT_EQ(_service->GetAllEnumNames("Zemra.Zarar.Helpers.PauseState"),
              (std::vector<std::string>{"Play", "Pause", "Freeze"}));
    EXPECT_EQ(FailureOf([&] { _service->GetAllEnumNames("Zemra.Zarar.ViewModels.Element"); }),
              "Type Zemra.Zarar.ViewModels.Element isn't Enum");
    EXPECT_TRUE(_service->GetTypeInfo("Zemra.Zarar.ViewModels.Element").IsViewModel);
    // This asks about the type of the value a property holds, not its declared type. The scene
    // gives the cup no ExplodeAction, so the answer is empty, while its title holds a text.
    EXPECT_FALSE(_service->GetDependencyPropertyValueTypeInfo(Cup(), "ExplodeAction").has_value());
    EXPECT_EQ(_service->GetDependencyPropertyValueTypeInfo(Cup(), "Title")->Name, TypeOf<std::string>().GetName());
}

} // namespace

namespace {

TEST_F(MetadataServiceTest, TheSimulationIdIsNullWithoutReleaseInformationOrSettings) {
    using Builder::CommunicationServices::SimulationInfoCommunicationService;
    // Neither a missing setup nor the engine's own setup, which names no simulation, is an error:
    // both answer with no id.
    EXPECT_EQ(Make<SimulationInfoCommunicationService>(nullptr)->GetSimulationId(), std::nullopt);
    EXPECT_EQ(Make<SimulationInfoCommunicationService>(GetEngine().GetSetup())->GetSimulationId(), std::nullopt);

    // A document address of the release shape names the simulation; one whose ids are empty fails to read.
    const auto setup = Make<Settings::SetupBase>();
    const auto model = Make<Settings::SetupModel>();
    setup->SetModel(*model);
    const auto service = Make<SimulationInfoCommunicationService>(setup);
    for (const auto& [address, id] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"https://labs.example/simulation/42/r7/Engine_42.xml", "42"},
             {"https://labs.example/simulation//r/Engine_42.xml", std::nullopt}}) {
        model->EngineXML = address;
        // The service is made once, before the first address is set, so it has to read the setup
        // anew at each call. In the first address the id is the part after "simulation", 42; the
        // second has nothing there.
        setup->SetModel(*model);
        EXPECT_EQ(service->GetSimulationId(), id) << address;
    }
}

} // namespace
