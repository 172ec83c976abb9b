#include "SceneViewFixture.h"

#include "core/IoCContainer.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/window/Window.h"
#include "settings/ISetup.h"
#include "support/ChemistryDocument.h"
#include "support/LogCapture.h"
#include "support/ViewlessDrivers.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/scene/containers/BenchTest.h"
#include "viewmodels/scene/containers/Container.h"
#include "views/player/effects/ContentBinding.h"
#include "views/scene/base/SceneViewTypes.h"
#include "views/scene/containers/ContainerLiquid.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/containers/ImpactVisualizations.h"

namespace {

using namespace Zemra::Zarar;
using Kelvo::GameObject;
using Kelvo::Vector3;
using Model::Enums::ClosureFacing;
using ViewModels::Container;
using Views::ContainerView;
namespace Chemistry = Testing::Chemistry;

class ContainerViewTest : public Testing::SceneViewFixture {
protected:
    ContainerViewTest() { GetRegistry().RegisterFor<Container>().TypeOf<Views::IView>().To<ContainerView>(); }

    /// A flask as artists make them: its opening "Closure", a "Surface" for what lies on it, and a "Content" mesh.
    static GameObject& MakeFlask(const std::string& name, bool withClosure = true) {
        GameObject& flask = MakeBox(name, {0.1f, 0.2f, 0.1f});
        if (withClosure) {
            GameObject& closure = GameObject::Create("Closure", flask.GetTransform());
            closure.GetTransform().SetLocalPosition({0, 0.2f, 0});
            closure.AddComponent<Kelvo::BoxCollider>().SetSize({4, 1, 5});
        }
        GameObject& surface = GameObject::Create("Surface", flask.GetTransform());
        surface.AddComponent<Kelvo::BoxCollider>().SetSize({8, 1, 4});
        GameObject& content = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cylinder);
        content.SetName("Content");
        content.GetTransform().SetParent(flask.GetTransform(), false);
        content.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
        content.GetTransform().SetLocalPosition({0, 0.1f, 0});
        return flask;
    }

    ContainerView& ContainerViewOf(const std::string& id) const {
        return CastOrThrow<ContainerView>(Find<Container>(id).GetView());
    }
    std::vector<Kelvo::LiquidLayer>& LayersOf(const std::string& id) const {
        return *ContainerViewOf(id).GetLiquidLayers();
    }

    /// A flask "Flask" of one litre with water, and more layers as given.
    void StartFlask(const std::string& layers = Chemistry::Mixture({Chemistry::Water(0.5)}, "Lower"),
                    const std::string& capacity = "1") {
        MakeFlask("Flask");
        StartScene(R"(<Container Id="Flask" GameObjectId="Flask" MaxAmount=")" + capacity + R"(">)" + "<Mixtures>" +
                       layers + "</Mixtures></Container>",
                   Chemistry::SubstanceTypes());
        RunFor(0.3);
    }

    ViewModels::Substances::Mixture& MixtureOf(const std::string& id) const {
        return Find<ViewModels::Substances::Mixture>(id);
    }
    ViewModels::Substances::SubstanceType& SubstanceTypeOf(const std::string& id) const {
        return Find<ViewModels::Substances::SubstanceType>(id);
    }

    /// A picture of the scene through the main camera; with QUINTOR_PICTURES set it is kept there under `name`.
    struct Picture {
        Kelvo::Image Image;
        const Kelvo::Camera* Camera;
        Kelvo::Color At(Vector3 point) const {
            const Vector3 pixel = Camera->WorldToScreenPoint(point);
            return Image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).ToColor();
        }
        /// The mean colour along the front of the glass at the height `y`, which evens out a texture's speckles.
        Kelvo::Color Across(float y) const {
            Kelvo::Color sum{0, 0, 0, 0};
            constexpr int Count = 13;
            for (int step = 0; step < Count; ++step) {
                const Kelvo::Color color = At({-0.03f + 0.005f * static_cast<float>(step), y, -0.05f});
                sum = {sum.r + color.r / Count, sum.g + color.g / Count, sum.b + color.b / Count, 1};
            }
            return sum;
        }
    };
    Picture TakePicture(const std::string& name) const {
        Picture picture{Kelvo::Graphics::CaptureScreen().value(), _eye};
        if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
            Kelvo::Graphics::SaveScreenshot(std::string(folder) + "/" + name + ".png");
        }
        return picture;
    }

    /// A window on the flask "Flask" in a glass of 1 L, seen from the side and a little above, under a white sun.
    void LookAtAGlass() {
        _window = Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 256, .Height = 256, .IsOffscreen = true});
        GameObject& eye = GameObject::Create("Eye");
        eye.SetTag(std::string(Kelvo::Camera::MainTag));
        eye.GetTransform().SetPosition({0, 0.16f, -0.32f});
        eye.GetTransform().LookAt({0, 0.09f, 0});
        auto& camera = eye.AddComponent<Kelvo::Camera>();
        camera.BackgroundColor = {0.85f, 0.88f, 0.9f, 1};
        camera.NearClipPlane = 0.01f;
        _eye = &camera;
        GameObject& sun = GameObject::Create("Sun");
        sun.GetTransform().SetForward({0.3f, -1, 0.5f});
        sun.AddComponent<Kelvo::Light>().Kind = Kelvo::LightType::Directional;

        GameObject& flask = MakeFlask("Flask");
        GameObject& glass = Kelvo::Primitives::Create(Kelvo::PrimitiveType::Cylinder);
        glass.GetTransform().SetParent(flask.GetTransform(), false);
        glass.GetTransform().SetLocalScale({0.106f, 0.102f, 0.106f});
        glass.GetTransform().SetLocalPosition({0, 0.1f, 0});
        Kelvo::Material& glassLook = glass.GetComponent<Kelvo::Renderer>()->GetMaterial();
        glassLook.SetShader(Kelvo::Shader::Get(Kelvo::ShaderNames::StandardTransparent));
        glassLook.SetColor({0.9f, 0.95f, 1, 0.18f});
    }

    /// The names of the effects under the liquid's object that still emit.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        const Ptr<Kelvo::LiquidRenderer> liquid = ContainerViewOf("Flask").GetLiquidRenderer();
        for (const Ptr<Kelvo::Transform> child : liquid->GetTransform().GetChildren()) {
            const auto systems = child->GetGameObject().GetComponentsInChildren<Kelvo::ParticleSystem>();
            const bool emits = std::ranges::any_of(systems, [](auto system) { return system->IsEmitting(); });
            if (emits && child->GetGameObject().GetName() != "WhiteSmoke(Clone)") {
                names.push_back(child->GetGameObject().GetName());
            }
        }
        return names;
    }

private:
    Ref<Kelvo::Window> _window;
    const Kelvo::Camera* _eye = nullptr;
};

TEST_F(ContainerViewTest, MeasuresItsOpeningAndTellsWhichWayItFaces) {
    GameObject& flask = MakeFlask("Flask");
    StartScene(R"(<Container Id="Flask" GameObjectId="Flask"/>)");
    auto& flaskModel = Find<Container>("Flask");
    EXPECT_NEAR(flaskModel.GetClosureSurfaceArea(), 0.002, 1e-9);
    EXPECT_FLOAT_EQ(flaskModel.GetSurfaceRadius(), 3);
    EXPECT_FALSE(flask.GetTransform().Find("Closure")->GetGameObject().GetComponent<Kelvo::BoxCollider>()->IsEnabled());

    Kelvo::Transform& closure = *flask.GetTransform().Find("Closure");
    const std::pair<Vector3, ClosureFacing> tilts[] = {
        {{0, 0, -30}, ClosureFacing::Up},   {{0, 0, 100}, ClosureFacing::Down}, {{0, 0, -100}, ClosureFacing::Down},
        {{180, 0, 0}, ClosureFacing::Down}, {{0, 170, 0}, ClosureFacing::Up},
    };
    for (const auto& [angles, facing] : tilts) {
        closure.SetEulerAngles(angles);
        EXPECT_EQ(flaskModel.GetClosureFacing(), facing) << angles.x << " " << angles.y << " " << angles.z;
    }
}

TEST_F(ContainerViewTest, WithoutAClosureItSaysSoAndCannotTellWhichWayItFaces) {
    MakeFlask("Bottle", false);
    Testing::ExpectLogged("Container with ID 'Bottle' and GameObject ID 'Bottle' does not have a Closure child");
    StartScene(R"(<Container Id="Bottle" GameObjectId="Bottle"/>)");
    EXPECT_THAT(Log.Errors(), testing::Contains(testing::HasSubstr("[Error code: 6]")));
    EXPECT_EQ(Find<Container>("Bottle").GetClosureFacing(), ClosureFacing::Irrelevant);
}

TEST_F(ContainerViewTest, EachMixtureThatHoldsSomethingIsALayer) {
    MakeFlask("Flask");
    StartScene(R"(<Container Id="Flask" GameObjectId="Flask" MaxAmount="1"><Mixtures>)" +
                   Chemistry::Mixture({Chemistry::Water(0.5)}, "Bottom") + Chemistry::Mixture({}, "Empty") +
                   Chemistry::Mixture({Chemistry::Oil(2)}, "Top") + "</Mixtures></Container>",
               Chemistry::SubstanceTypes());
    RunFor(0.3);
    ASSERT_EQ(LayersOf("Flask").size(), 2U);
    EXPECT_NEAR(LayersOf("Flask")[0].Amount, 0.5f, 1e-4f);
    EXPECT_NEAR(LayersOf("Flask")[1].Amount, 0.99f, 1e-6f);
    EXPECT_EQ(LayersOf("Flask")[1].Murkiness, 0);
}

TEST_F(ContainerViewTest, AmountsAreSharesOfTheCapacityKeptAwayFromEmptyAndFull) {
    const std::pair<std::string, float> capacities[] = {{"1", 0.5f}, {"0.25", 0.99f}, {"-1", 0.01f}};
    for (const auto& [capacity, amount] : capacities) {
        StartFlask(Chemistry::Mixture({Chemistry::Water(0.5)}, "Lower"), capacity);
        ASSERT_EQ(LayersOf("Flask").size(), 1U);
        EXPECT_NEAR(LayersOf("Flask")[0].Amount, amount, 1e-4f) << capacity;
        Stop();
    }
}

TEST_F(ContainerViewTest, GasesAreCloudyLayersAndSendUpSmokeOfTheirColour) {
    StartFlask(Chemistry::Mixture({Chemistry::Water(0.5)}, "Lower") + Chemistry::Mixture({{"CO2", 0.5}}, "Gas"));
    ASSERT_EQ(LayersOf("Flask").size(), 2U);
    EXPECT_EQ(LayersOf("Flask")[0].Murkiness, 0);
    EXPECT_EQ(LayersOf("Flask")[1].Murkiness, 1);
    EXPECT_EQ(LayersOf("Flask")[1].MurkScale, 0.5f);
    const Ptr<Kelvo::ParticleSystem> smoke = ContainerViewOf("Flask").GetLiquid().GetSmoke();
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->GetTransform().GetParent(), &ContainerViewOf("Flask").GetLiquidRenderer()->GetTransform());
    EXPECT_TRUE(smoke->IsEmitting());
    EXPECT_EQ(smoke->EmissionRate, 25) << "five times the authored rate";

    MixtureOf("Gas").Clear();
    RunFor(0.3);
    EXPECT_EQ(LayersOf("Flask").size(), 1U);
    EXPECT_FALSE(smoke->IsEmitting());
    MixtureOf("Lower").Clear();
    RunFor(0.3);
    EXPECT_TRUE(LayersOf("Flask").empty());
}

/// Smoke rises from a gas alone: a flask of water sends up none as it first shows, nor once it is hidden and shown
/// again in any way, by its element, by its object, or by what it stands on, as a bench that the view leaves and comes
/// back to; and a flask of gas sends it up again each time it shows.
class ContainerSmokeTest : public ContainerViewTest, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Gases, ContainerSmokeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& gas) { return gas.param ? "WithGas" : "WithoutGas"; });

TEST_P(ContainerSmokeTest, AFlaskSendsUpSmokeOnlyOfAGasHoweverItIsHiddenAndShownAgain) {
    const bool hasGas = GetParam();
    StartFlask(Chemistry::Mixture({Chemistry::Water(0.5)}, "Lower") +
               (hasGas ? Chemistry::Mixture({{"CO2", 0.2}}, "Gas") : ""));
    const Ptr<Kelvo::ParticleSystem> smoke = ContainerViewOf("Flask").GetLiquid().GetSmoke();
    ASSERT_TRUE(smoke);
    GameObject& flask = *ContainerViewOf("Flask").GetGameObject();
    GameObject& bench = GameObject::Create("Bench");
    flask.GetTransform().SetParent(bench.GetTransform(), true);
    auto& element = Find<Container>("Flask");
    const std::vector<std::pair<std::string, std::function<void(bool)>>> ways{
        {"as it first shows", [](bool) {}},
        {"by its element", [&](bool isShown) { element.SetIsVisible(isShown); }},
        {"by its object", [&](bool isShown) { flask.SetActive(isShown); }},
        {"by what it stands on", [&](bool isShown) { bench.SetActive(isShown); }},
    };
    for (const auto& [way, show] : ways) {
        show(false);
        RunFor(0.3);
        show(true);
        RunFor(1);
        EXPECT_EQ(smoke->IsEmitting(), hasGas) << way;
        EXPECT_EQ(smoke->GetParticleCount() > 0, hasGas) << way;
    }
}

TEST_F(ContainerViewTest, TheSmokeOfAGasStandsOnTheSurfaceAndFollowsItWhileTheLiquidRises) {
    StartFlask(Chemistry::Mixture({Chemistry::Water(0.3)}, "Lower") + Chemistry::Mixture({{"CO2", 0.1}}, "Gas"));
    const Ptr<Kelvo::ParticleSystem> smoke = ContainerViewOf("Flask").GetLiquid().GetSmoke();
    ASSERT_TRUE(smoke);
    Kelvo::LiquidRenderer& liquid = *ContainerViewOf("Flask").GetLiquidRenderer();
    const float surface = liquid.GetSurfaceHeight();
    MixtureOf("Lower").AddVolume(SubstanceTypeOf("Water"), 0.4);
    RunFor(0.5);
    ASSERT_TRUE(liquid.IsMoving());
    EXPECT_NEAR(smoke->GetTransform().GetPosition().y, liquid.GetSurfaceHeight(), 0.02f) << "on its way";
    RunFor(3);
    EXPECT_GT(liquid.GetSurfaceHeight(), surface + 0.05f);
    EXPECT_NEAR(smoke->GetTransform().GetPosition().y, liquid.GetSurfaceHeight(), 0.01f);
}

TEST_F(ContainerViewTest, ABurstOfChangesIsShownOnceALittleLater) {
    StartFlask();
    for (int change = 0; change < 10; ++change) {
        MixtureOf("Lower").AddVolume(SubstanceTypeOf("Water"), 0.02);
        Step();
    }
    EXPECT_NEAR(LayersOf("Flask")[0].Amount, 0.5f, 1e-4f) << "not yet";
    RunFor(0.04);
    EXPECT_NEAR(LayersOf("Flask")[0].Amount, 0.7f, 1e-3f);
}

TEST_F(ContainerViewTest, ImpactsComeAndGoByName) {
    StartFlask();
    auto& flask = Find<Container>("Flask");
    flask.SetImpacts({"smoking"});
    EXPECT_THAT(Effects(), testing::ElementsAre("SmokingImpact"));
    flask.SetImpacts({"steaming", "Smoking", "dancing"});
    EXPECT_THAT(Effects(), testing::UnorderedElementsAre("SteamingPrefab", "SmokingImpact"));
    EXPECT_EQ(ContainerViewOf("Flask").GetLiquid().GetActiveImpacts().GetKeys(),
              (std::vector<std::string>{"steaming", "Smoking"}));
    flask.SetImpacts({});
    EXPECT_THAT(Effects(), testing::IsEmpty());
    RunFor(5);
    EXPECT_FALSE(ContainerViewOf("Flask").GetLiquidRenderer()->GetTransform().Find("SmokingImpact"));
}

TEST_F(ContainerViewTest, BubblesThatComeAndGoLeaveTheLiquidALittleClearer) {
    StartFlask();
    const float alpha = LayersOf("Flask")[0].Tint.a;
    auto& flask = Find<Container>("Flask");
    flask.SetImpacts({"Bubbling"});
    EXPECT_EQ(LayersOf("Flask")[0].BubblesOpacity, 1);
    EXPECT_NEAR(LayersOf("Flask")[0].Tint.a, alpha * 0.8f, 1e-5f);
    EXPECT_EQ(ContainerViewOf("Flask").GetLiquidRenderer()->Bubbles.Amount, 25);
    flask.SetImpacts({});
    EXPECT_EQ(LayersOf("Flask")[0].BubblesOpacity, 0);
    EXPECT_NEAR(LayersOf("Flask")[0].Tint.a, alpha * 0.96f, 1e-5f);
}

TEST_F(ContainerViewTest, LayersRebuiltWhileItBubblesKeepTheirBubblesHoweverTheNameIsWritten) {
    for (const std::string name : {"bubbling", "Bubbling", "BUBBLING"}) {
        StartFlask(Chemistry::Mixture({Chemistry::Water(0.5)}, "Lower") + Chemistry::Mixture({{"CO2", 0.5}}, "Gas"));
        Find<Container>("Flask").SetImpacts({name});
        MixtureOf("Gas").Clear();
        RunFor(0.3);
        ASSERT_EQ(LayersOf("Flask").size(), 1U) << name;
        EXPECT_GT(LayersOf("Flask")[0].BubblesOpacity, 0) << name;
        Stop();
    }
}

TEST_F(ContainerViewTest, FlamesStandOnTheSurfaceAndFollowItWhileTheLiquidMoves) {
    StartFlask();
    auto& flask = Find<Container>("Flask");
    flask.SetImpacts({"flaming"});
    const Ptr<Kelvo::Transform> flame =
        ContainerViewOf("Flask").GetLiquidRenderer()->GetTransform().Find("FlameImpact");
    ASSERT_TRUE(flame);
    const float surface = ContainerViewOf("Flask").GetLiquidRenderer()->GetSurfaceHeight();
    EXPECT_NEAR(flame->GetPosition().y, surface, 1e-4f);
    MixtureOf("Lower").AddVolume(SubstanceTypeOf("Water"), 0.3);
    RunFor(3);
    EXPECT_GT(ContainerViewOf("Flask").GetLiquidRenderer()->GetSurfaceHeight(), surface + 0.01f);
    EXPECT_NEAR(flame->GetPosition().y, ContainerViewOf("Flask").GetLiquidRenderer()->GetSurfaceHeight(), 0.01f);
}

TEST_F(ContainerViewTest, ShownAgainItShowsItsLiquidAndItsImpacts) {
    StartFlask();
    auto& flask = Find<Container>("Flask");
    flask.SetImpacts({"flaming"});
    flask.Hide();
    EXPECT_THAT(Effects(), testing::IsEmpty());
    flask.Show();
    RunFor(0.3);
    EXPECT_TRUE(ContainerViewOf("Flask").GetContentRenderer()->IsEnabled());
    EXPECT_THAT(Effects(), testing::ElementsAre("FlameImpact"));
    flask.SetImpacts({"flaming", "bubbling"});
    EXPECT_EQ(LayersOf("Flask")[0].BubblesOpacity, 1);
}

TEST_F(ContainerViewTest, ALateRefreshOfAContainerThatIsGoneDoesNothing) {
    StartFlask();
    MixtureOf("Lower").AddVolume(SubstanceTypeOf("Water"), 0.1);
    ContainerViewOf("Flask").GetGameObject()->DestroyImmediate();
    RunFor(0.3);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// A glass with a pink solution, as the learner sees it.
TEST_F(ContainerViewTest, PinkLiquidFillsTheLowerHalfOfTheGlass) {
    LookAtAGlass();
    StartScene(R"(<Container Id="Flask" GameObjectId="Flask" MaxAmount="1"><Mixtures>)" +
                   Chemistry::Mixture({{"Rose", 50}}, "Pink") + "</Mixtures></Container>",
               R"(<SubstanceTypes><SubstanceType Id="Rose" MolarMassExpression="0.01" DensityExpression="1"
                   ColorExpression="240,60,160,235"/></SubstanceTypes>)");
    RunFor(2);
    ASSERT_EQ(LayersOf("Flask").size(), 1U);
    EXPECT_NEAR(LayersOf("Flask")[0].Amount, 0.5f, 1e-3f);
    const Picture picture = TakePicture("PinkLiquidInAGlass");
    const Kelvo::Color low = picture.At({0, 0.03f, -0.05f});
    EXPECT_GT(low.r, low.g + 0.25f) << "pink below";
    EXPECT_GT(low.b, low.g);
    const Kelvo::Color high = picture.At({0, 0.17f, -0.05f});
    EXPECT_LT(std::abs(high.r - high.g), 0.1f) << "clear glass above";
}

/// docs/content.md shows crystals this way. Potassium nitrate in hot water, cooled: what crystallises settles in a
/// layer of its own, which the glass shows as an opaque grey-white layer under the clear solution; warmed again, the
/// layers flow together and the crystals dissolve. The solubility follows the temperature, and the crystals part from
/// the solution only while it is cool.
TEST_F(ContainerViewTest, CrystalsThatSettleFromACoolingSolutionAreDrawnAsAWhiteLayerUnderIt) {
    LookAtAGlass();
    StartScene(R"(<Container Id="Flask" GameObjectId="Flask" MaxAmount="0.2" InheritTemperature="false"
        Temperature="60"><Mixtures><Mixture><Substances><Substance Type="Water" Moles="5.55"/>
        <Substance Type="KNO3" Moles="0.5"/></Substances></Mixture></Mixtures></Container>)",
               R"(<SubstanceTypes>
        <SubstanceType Id="Water" MolarMassExpression="0.018" DensityExpression="1" ColorExpression="190,225,250,85"
            IsSolventExpression="True"/>
        <SubstanceType Id="KNO3" MolarMassExpression="0.1011" DensityExpression="2.11"
            ColorExpression="250,250,250,255" StateOfMatterExpression="Solid"/>
        <SubstanceType Id="KNO3aq" MolarMassExpression="0.1011" DensityExpression="2.11"
            StateOfMatterExpression="Dissolved"/></SubstanceTypes>
        <Rules><SolutionRule SolventType="Water" Frequency="10" DissolveSpeedExpression="1"
            CrystallizationSpeedExpression="1" SolubilityExpression="{Binding Parent.Temperature, Converter=Evaluate,
                ConverterParameter='0.133 + 0.0055 * {0} + 0.00017 * {0} * {0}'}">
            <UndissolvedSolute SubstanceType="KNO3"/><DissolvedSolute><Reagent SubstanceType="KNO3aq"/></DissolvedSolute>
        </SolutionRule>
        <PhaseSeparationRule SeparationSpeed="0.002"><Conditions><Condition Expression="{Binding Parent.Temperature,
            Converter=Evaluate, ConverterParameter='{0} &lt; 30'}"/></Conditions>
            <Phase1 Type="KNO3"/><Phase2 Type="Water"><AssociatedSubstances><AssociatedSubstance Type="KNO3aq"/>
            </AssociatedSubstances></Phase2></PhaseSeparationRule></Rules>)");
    const auto crystals = [&] {
        std::vector<std::string> layers;
        for (const Ptr<ViewModels::Substances::Mixture> mixture : *Find<Container>("Flask").GetMixtures()) {
            layers.push_back(ToText(mixture->GetStateOfMatter()));
        }
        return Text::Join(" ", layers);
    };
    RunFor(10);
    EXPECT_EQ(crystals(), "Liquid") << "all of it dissolved at 60 degrees";
    const Picture hot = TakePicture("PotassiumNitrateDissolvedAt60");

    Find<Container>("Flask").SetTemperature(10);
    RunFor(20);
    ASSERT_EQ(crystals(), "Solid Liquid") << "the crystals below the solution";
    ASSERT_EQ(LayersOf("Flask").size(), 2U);
    EXPECT_EQ(LayersOf("Flask")[0].Murkiness, 1);
    EXPECT_NEAR(LayersOf("Flask")[0].Amount, 0.0713f, 0.003f) << "29 g of crystals, 14 mL";
    const Picture cold = TakePicture("PotassiumNitrateCrystallisedAt10");
    // The solution is a clear pale blue; the crystals are an opaque white, lighter than the solution was.
    constexpr float Bottom = 0.008f;
    constexpr float Middle = 0.06f;
    const auto blueness = [](Kelvo::Color color) { return color.b - color.r; };
    EXPECT_LT(blueness(cold.Across(Bottom)), blueness(hot.Across(Bottom)) - 0.04f) << "white crystals at the bottom";
    EXPECT_GT(cold.Across(Bottom).Grayscale(), hot.Across(Bottom).Grayscale() + 0.05f) << "and light";
    EXPECT_NEAR(cold.Across(Middle).Grayscale(), hot.Across(Middle).Grayscale(), 0.03f) << "a clear solution above";
    EXPECT_NEAR(blueness(cold.Across(Middle)), blueness(hot.Across(Middle)), 0.02f);

    Find<Container>("Flask").SetTemperature(60);
    RunFor(20);
    EXPECT_EQ(crystals(), "Liquid") << "dissolved again";
    const Kelvo::Color again = TakePicture("PotassiumNitrateDissolvedAgain").Across(Bottom);
    EXPECT_NEAR(again.Grayscale(), hot.Across(Bottom).Grayscale(), 0.03f);
    EXPECT_NEAR(blueness(again), blueness(hot.Across(Bottom)), 0.02f);
}

/// Salt that sank under water with oil over it, in the colours a lab gives them: three layers that the eye tells
/// apart. The salt is an opaque white powder, so it is drawn lighter than the water in front of the same background,
/// lit on the side that looks away from the sun as well, and with a clear band of water between it and the oil.
TEST_F(ContainerViewTest, SaltWaterAndOilAreThreeLayersThatTheEyeTellsApart) {
    LookAtAGlass();
    StartScene(R"(<Container Id="Flask" GameObjectId="Flask" MaxAmount="0.2"><Mixtures>)" +
                   Chemistry::Mixture({{"Salt", 0.41}}, "Sunk") + Chemistry::Mixture({{"Water", 5.55}}, "Solution") +
                   Chemistry::Mixture({{"Oil", 0.04}}, "OilOnTop") + "</Mixtures></Container>",
               R"(<SubstanceTypes>
        <SubstanceType Id="Water" MolarMassExpression="0.018" DensityExpression="1" ColorExpression="190,225,250,85"
            IsSolventExpression="True"/>
        <SubstanceType Id="Salt" MolarMassExpression="0.05844" DensityExpression="2.16" StateOfMatterExpression="Solid"
            ColorExpression="255,255,255,255" ColorStrengthExpression="6"/>
        <SubstanceType Id="Oil" MolarMassExpression="0.876" DensityExpression="0.92"
            ColorExpression="250,195,40,205"/></SubstanceTypes>
        <Rules><PhaseSeparationRule SeparationSpeed="1"><Phase1 Type="Salt"/><Phase2 Type="Water"/></PhaseSeparationRule>
        <PhaseSeparationRule SeparationSpeed="1"><Phase1 Type="Water"/><Phase2 Type="Oil"/></PhaseSeparationRule>
        </Rules>)");
    RunFor(3);
    ASSERT_EQ(LayersOf("Flask").size(), 3U);
    const Picture picture = TakePicture("SaltWaterAndOil");
    // 24 g of salt, 11 mL; 100 mL of water over it; 40 mL of oil on top.
    const Kelvo::Color salt = picture.Across(0.006f);
    const Kelvo::Color water = picture.Across(0.06f);
    const Kelvo::Color oil = picture.Across(0.128f);
    const Kelvo::Color background = picture.At({0.09f, 0.006f, -0.05f});
    const auto blueness = [](Kelvo::Color color) { return color.b - color.r; };
    EXPECT_GT(salt.Grayscale(), water.Grayscale() + 0.04f) << "white salt under the water";
    EXPECT_GT(salt.Grayscale(), background.Grayscale()) << "lighter than what is behind it";
    EXPECT_LT(std::abs(blueness(salt)), 0.04f) << "white, not the sky's blue";
    EXPECT_GT(blueness(water), blueness(salt) + 0.03f) << "pale blue water";
    EXPECT_GT(oil.r - oil.b, 0.25f) << "yellow oil";
}

/// A liquid that changes at every step of the lab, as salt that dissolves, saved at any step between two of its
/// refreshes: from the first refresh after the save on, the resumed lab draws at each step of its own what the lab that
/// went on drew at that step, whatever refresh was under way in the lab that went on as it was saved.
TEST_F(ContainerViewTest, ALiquidSavedAtAnyStepOfItsChangesIsDrawnAsInTheLabThatWentOn) {
    const std::string document = R"(<Container Id="Flask" GameObjectId="Flask" MaxAmount="1"><Mixtures>)" +
                                 Chemistry::Mixture({Chemistry::Water(0.2)}, "Lower") + "</Mixtures></Container>";
    // The lab itself pours a little water in at each step of its own, and the test notes how many it took.
    int labSteps = 0;
    const auto pourAtEachStep = [&] {
        GetEngine().EngineFixedUpdate += {Testing::Owner(), [this, &labSteps](double) {
                                              if (GetEngine().IsLabGoingOn()) {
                                                  ++labSteps;
                                                  MixtureOf("Lower").AddVolume(SubstanceTypeOf("Water"), 0.003);
                                              }
                                          }};
    };
    constexpr int Refresh = Views::ContainerLiquid::RefreshDelayMilliseconds / 20;
    // Each lab opens on a flask of its own, as a lab's scene is loaded anew.
    const auto open = [&](const std::string& saved, bool isResume) {
        Stop();
        while (const Ptr<GameObject> old = GameObject::Find("Flask")) {
            old->DestroyImmediate();
        }
        MakeFlask("Flask");
        if (isResume) {
            ResumeNextStart();
        }
        Load(saved);
        labSteps = 0;
        pourAtEachStep();
        Initialize();
    };
    constexpr int Played = 4 * Refresh;
    for (int savedAt = 0; savedAt <= Refresh + 1; ++savedAt) {
        SCOPED_TRACE(Format("saved {0} steps into the pouring", savedAt));
        open(R"(<Scenes><Scene Id="Lab"><Elements>)" + document + "</Elements></Scene></Scenes>" +
                 Chemistry::SubstanceTypes(),
             false);
        RunUntil([&] { return labSteps >= 20 + savedAt; });
        const std::string saved = Save();
        labSteps = 0;
        std::map<int, float> drawn;
        while (labSteps < Played) {
            Step();
            drawn[labSteps] = LayersOf("Flask").at(0).Amount;
        }
        open(saved, true);
        while (labSteps < Played && !HasFailure()) {
            if (labSteps > Refresh) {
                EXPECT_EQ(LayersOf("Flask").at(0).Amount, drawn.at(labSteps)) << "after " << labSteps << " steps";
            }
            Step();
        }
        Stop();
    }
}

/// An author's save keeps what the author wrote, however soon after a change of the liquid it is taken: the refresh
/// that the change planned is a moment of play, which only a learner's save keeps.
TEST_F(ContainerViewTest, AnAuthorsSaveKeepsNoRefreshOfTheLiquidUnderWay) {
    Load(R"(<Scenes><Scene Id="Lab"><Elements><Container Id="Flask" GameObjectId="Flask" MaxAmount="1"><Mixtures>)" +
         Chemistry::Mixture({Chemistry::Water(0.2)}, "Lower") + "</Mixtures></Container></Elements></Scene></Scenes>" +
         Chemistry::SubstanceTypes());
    MakeFlask("Flask");
    Initialize();
    for (const bool isAuthors : {false, true}) {
        SCOPED_TRACE(isAuthors ? "an author's save" : "a learner's save");
        GetEngine().GetSetup()->SetIsBuilderMode(isAuthors);
        // A change, and the save a step later, well within the refresh's wait.
        MixtureOf("Lower").AddVolume(SubstanceTypeOf("Water"), 0.003);
        Step();
        EXPECT_EQ(Save().find("LiquidRefreshWaited=") == std::string::npos, isAuthors);
    }
    GetEngine().GetSetup()->SetIsBuilderMode(false);
}

/// Flames and steam over the same glass.
TEST_F(ContainerViewTest, EffectsStandOverTheLiquid) {
    const Ref<Kelvo::Window> window =
        Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 256, .Height = 256, .IsOffscreen = true});
    GameObject& eye = GameObject::Create("Eye");
    eye.SetTag(std::string(Kelvo::Camera::MainTag));
    eye.GetTransform().SetPosition({0, 0.2f, -0.45f});
    eye.GetTransform().LookAt({0, 0.15f, 0});
    auto& camera = eye.AddComponent<Kelvo::Camera>();
    camera.BackgroundColor = {0.2f, 0.22f, 0.25f, 1};
    camera.NearClipPlane = 0.01f;
    GameObject::Create("Sun").AddComponent<Kelvo::Light>().Kind = Kelvo::LightType::Directional;
    StartFlask();
    Find<Container>("Flask").SetImpacts({"flaming"});
    RunFor(1);
    const Kelvo::Image flames = Kelvo::Graphics::CaptureScreen().value();
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        Kelvo::Graphics::SaveScreenshot(std::string(folder) + "/Flames.png");
    }
    Find<Container>("Flask").SetImpacts({"steaming", "smoking"});
    RunFor(2);
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        Kelvo::Graphics::SaveScreenshot(std::string(folder) + "/SteamAndSmoke.png");
    }
    Find<Container>("Flask").SetImpacts({"stirring", "bubbling", "splashing"});
    RunFor(1);
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        Kelvo::Graphics::SaveScreenshot(std::string(folder) + "/StirBubbleSplash.png");
    }
    Find<Container>("Flask").SetImpacts({"exploding"});
    RunFor(0.2);
    if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
        Kelvo::Graphics::SaveScreenshot(std::string(folder) + "/Explosion.png");
    }
    const float surface = ContainerViewOf("Flask").GetLiquidRenderer()->GetSurfaceHeight();
    const Vector3 above = camera.WorldToScreenPoint({0, surface + 0.04f, 0});
    // The particles fall differently each run, so the reddest pixel near the point stands for the fire.
    float red = 0;
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            red = std::max(red, flames.At(static_cast<int>(above.x) + dx, static_cast<int>(above.y) + dy).ToColor().r);
        }
    }
    EXPECT_GT(red, camera.BackgroundColor.r + 0.2f) << "fire over the liquid";
}

} // namespace

namespace {

using namespace Zemra::Zarar;

class ContainerContentsTest : public Testing::BenchTest {
protected:
    ContainerContentsTest() {
        Views::RegisterSceneViewMappings(GetRegistry());
        Testing::RegisterViewlessDrivers(GetRegistry(), Playback);
        GetRegistry().RegisterFor<Container>().TypeOf<Views::IView>().To<Views::ContainerView>();
    }
};

TEST_F(ContainerContentsTest, ShowTheContentMeshOnlyWhileThereIsSomethingInside) {
    Kelvo::GameObject& cup = Kelvo::GameObject::Create("Cup");
    cup.AddComponent<Kelvo::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    Kelvo::GameObject& closure = Kelvo::GameObject::Create("Closure", cup.GetTransform());
    closure.GetTransform().SetLocalPosition({0, 0.1f, 0});
    closure.AddComponent<Kelvo::BoxCollider>().SetSize({0.04f, 0.01f, 0.04f});
    Testing::MakeContent(cup, {0.1f, 0.1f, 0.1f});
    StartBench(Cup("", R"(GameObjectId="Cup" MaxAmount="10")"));
    const auto& view = CastOrThrow<Views::ContainerView>(Find<Container>("Cup").GetView());
    EXPECT_FALSE(view.GetContentRenderer()->IsEnabled());
    EXPECT_EQ(cup.GetComponents<Zemra::Zarar::Helpers::Ploma::ContentBinding>().size(), 1U);
    EXPECT_FALSE(view.GetLiquidRenderer());

    ContentsOf("Cup").AddContent("A", 5);
    EXPECT_TRUE(view.GetContentRenderer()->IsEnabled());
    Find<Container>("Cup").Hide();
    Find<Container>("Cup").Show();
    EXPECT_TRUE(view.GetContentRenderer()->IsEnabled());
    EXPECT_EQ(cup.GetComponents<Zemra::Zarar::Helpers::Ploma::ContentBinding>().size(), 1U);
}

} // namespace

#include "LabRigFixture.h"
#include "engine/managers/PouringManager.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/GUIViewTypes.h"

namespace {

using namespace Zemra::Zarar;

class PouringContainerTest : public Testing::LabRigFixture {
protected:
    PouringContainerTest() { UseGUIViews(); }

    /// A beaker on the bench and a jug to pour from; `tooltips` are more templates beside the pouring one.
    void StartJugAndBeaker(const std::string& beakerAttributes = {}, const std::string& tooltips = {},
                           const std::string& jugPouringMode = "true") {
        ExpectUnlistedBundles({"lab", "templates"});
        StartLab(
            Format(R"(<Container Id="Beaker" GameObjectId="Beaker" {0}/>
            <Container Id="Jug" GameObjectId="Jug" IsPouringMode="{1}"/>)",
                   beakerAttributes, jugPouringMode),
            std::string(Hands) + R"(<GUI>)" + tooltips + R"(<GUITooltip3D Id="PourTip" DisplayMode="Pouring"/></GUI>)",
            std::string(Beaker) + R"(,{"name":"Jug","translation":[0.5,0,0],"children":[7,8],
                 "extras":{"components":[{"type":"BoxCollider","Size":[0.1,0.2,0.1]}]}},
                {"name":"Closure","translation":[0,0.2,0],
                 "extras":{"components":[{"type":"BoxCollider","Size":[0.03,0.01,0.03]}]}},{"name":"Content","mesh":0,"scale":[0.08,0.18,0.08]})",
            ",3,6");
        // The jug's glass, which its glTF node carries no data for.
        ObjectOf("Jug").AddComponent<Kelvo::MeshFilter>().SetSharedMesh(
            &Kelvo::Primitives::GetMesh(Kelvo::PrimitiveType::Cube));
    }

    ViewModels::Container& TheJug() const { return Find<ViewModels::Container>("Jug"); }
    ViewModels::Container& TheBeaker() const { return Find<ViewModels::Container>("Beaker"); }
    Interfaces::IPouringManager& Pouring() const { return *GetEngine().GetPouringManager(); }

    void HoldTheJug() {
        GetPlayer().PickupElement(Model::HandType::Primary, &TheJug());
        RunFor(0.1);
        ASSERT_EQ(Find<ViewModels::Hand>("RightHand").GetCurrentElement(), &TheJug());
    }

    /// Brings the held jug over the beaker until the hand is ready to pour; gives the beaker's tooltip then.
    Ptr<ViewModels::GUI::GUIScreen> BringTheJugOverTheBeaker() {
        Pouring().EnterPouringMode(TheJug(), TheBeaker());
        RunFor(0.1);
        EXPECT_TRUE(Pouring().IsReadyToPour());
        const Ptr<ViewModels::GUI::GUIScreen> shown = TheBeaker().GetTooltipScreen().GetGUIScreen();
        EXPECT_TRUE(Is<ViewModels::GUI::GUITooltip3D>(shown));
        return shown;
    }

    /// The beaker's pouring tooltip shows while the hand is ready, and fades out and leaves its screen after the pour.
    void PourAndExpectTheBeakersTooltipWhileItLasts() {
        const Ptr<ViewModels::GUI::GUIScreen> shown = BringTheJugOverTheBeaker();
        ASSERT_TRUE(shown && !HasFailure());
        Pouring().ExitPouringMode();
        RunFor(1);
        EXPECT_FALSE(shown->GetScreen()) << "the tooltip faded out and left the screen";
    }
};

TEST_F(PouringContainerTest, TheTargetsTooltipShowsWhileTheHeldJugIsReadyAndTheJugStillTellsItsFacing) {
    StartJugAndBeaker();
    auto& jug = TheJug();
    auto& pouring = Pouring();
    ASSERT_NO_FATAL_FAILURE(HoldTheJug());
    EXPECT_EQ(jug.GetClosureFacing(), Model::Enums::ClosureFacing::Up);

    const Ptr<ViewModels::GUI::GUIScreen> shown = BringTheJugOverTheBeaker();
    ASSERT_TRUE(shown && !HasFailure());
    EXPECT_TRUE(shown->GetId().starts_with("PourTip")) << "a copy of the pouring template";

    pouring.ExitPouringMode();
    RunFor(1);
    EXPECT_FALSE(shown->GetScreen()) << "the tooltip faded out and left the screen";
    EXPECT_FALSE(shown->IsActive());
    EXPECT_EQ(jug.GetClosureFacing(), Model::Enums::ClosureFacing::Up) << "the jug still answers after its pour";
}

} // namespace

namespace {

/// The learner's pointer leaves the beaker, and before its tooltip has faded the held jug is brought over the beaker to
/// pour: the pouring takes the fading tooltip back. Once the pour ends, the tooltip fades out once, quietly, and the
/// beaker's tooltip shows again on the next hover.
TEST_F(PouringContainerTest, PouringOverABeakerWhoseTooltipFadesLeavesItFreeToHideAndShowAgain) {
    StartJugAndBeaker(R"(Tooltip="Beaker")", R"(<GUITooltip3D Id="HoverTip"><GUILabel Id="Text"
        Text="{Binding Tooltip}" Size="300,40"/></GUITooltip3D>)");
    auto& jug = Find<ViewModels::Container>("Jug");
    auto& beaker = Find<ViewModels::Container>("Beaker");
    ViewModels::Screen& screen = beaker.GetTooltipScreen();
    beaker.OnGameObjectTooltip(true);
    RunFor(0.3);
    ASSERT_TRUE(screen.IsShown()) << "the beaker's tooltip shows on hover";
    GetPlayer().PickupElement(Model::HandType::Primary, &jug);
    RunFor(0.1);
    ASSERT_EQ(Find<ViewModels::Hand>("RightHand").GetCurrentElement(), &jug);

    const Testing::LogCapture log;
    beaker.OnGameObjectTooltip(false);
    ASSERT_TRUE(screen.IsStartHiding());
    auto& pouring = *GetEngine().GetPouringManager();
    pouring.EnterPouringMode(jug, beaker);
    RunFor(0.1);
    ASSERT_TRUE(pouring.IsReadyToPour());
    EXPECT_TRUE(screen.IsShown());
    EXPECT_FALSE(screen.IsStartHiding());
    pouring.ExitPouringMode();
    RunFor(1);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_FALSE(screen.IsShown());
    EXPECT_FALSE(screen.IsStartHiding());
    EXPECT_FALSE(screen.GetGUIScreen() && screen.GetGUIScreen()->IsActive());

    beaker.OnGameObjectTooltip(true);
    RunFor(0.3);
    EXPECT_TRUE(screen.IsShown()) << "the beaker's tooltip shows again";
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

} // namespace

namespace {

/// Content throws the jug away while the hand is ready to pour from it. The beaker's pouring tooltip goes with the
/// pour, as at any end of a pour, although the jug is no longer there to hear of that end.
TEST_F(PouringContainerTest, AJugThrownAwayWhileItPoursTakesTheBeakersPouringTooltipWithIt) {
    StartJugAndBeaker();
    ASSERT_NO_FATAL_FAILURE(HoldTheJug());
    const Ptr<ViewModels::GUI::GUIScreen> shown = BringTheJugOverTheBeaker();
    ASSERT_TRUE(shown && !HasFailure());

    const Testing::LogCapture log;
    TheJug().Discard();
    RunFor(1);
    EXPECT_FALSE(Pouring().IsPouringModeActive());
    EXPECT_FALSE(shown->GetScreen()) << "the tooltip faded out and left the screen";
    EXPECT_FALSE(shown->IsActive());
    EXPECT_FALSE(TheBeaker().GetTooltipScreen().IsShown());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

} // namespace

namespace {

/// A lab may begin with the jug in hand, as one resumed from a save made while the learner held it: no pick-up comes
/// before its pour, and the beaker's pouring tooltip shows all the same.
TEST_F(PouringContainerTest, AJugInHandFromTheStartShowsTheBeakersPouringTooltip) {
    ExpectUnlistedBundles({"lab", "templates", "Jug"});
    StartLab(R"(<Container Id="Beaker" GameObjectId="Beaker"/>)",
             R"(<Player><Hands><Hand Id="RightHand" GameObjectId="RightHand" HandType="Primary">
                <CurrentElement xsi:type="ContainerModel" Id="Jug" SourceId="Jug" IsPouringMode="true"/></Hand>
                <Hand Id="LeftHand" GameObjectId="LeftHand" HandType="Secondary"/></Hands></Player>
             <GUI><GUITooltip3D Id="PourTip" DisplayMode="Pouring"/></GUI>)",
             std::string(Beaker), ",3", {{"Jug", ContainerTemplate("Jug", {0.1f, 0.2f, 0.1f})}});
    RunFor(0.2);
    ASSERT_EQ(Find<ViewModels::Hand>("RightHand").GetCurrentElement(), &TheJug());
    PourAndExpectTheBeakersTooltipWhileItLasts();
}

} // namespace

namespace {

/// Content switches the jug to pouring mode after the lab has begun, as a setter at the start of a task does. Its pour
/// shows the beaker's pouring tooltip as one of a jug in pouring mode from the start.
TEST_F(PouringContainerTest, AJugSwitchedToPouringModeLaterShowsTheBeakersPouringTooltip) {
    StartJugAndBeaker({}, {}, "false");
    RunFor(0.1);
    TheJug().SetIsPouringMode(true);
    ASSERT_NO_FATAL_FAILURE(HoldTheJug());
    PourAndExpectTheBeakersTooltipWhileItLasts();
}

} // namespace
