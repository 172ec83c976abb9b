#include "viewmodels/scene/surfaces/FlatContainer.h"

#include "foundation/random/RandomFactory.h"
#include "model/scene/FlatContainerModels.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/scene/containers/BenchTest.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "viewmodels/scene/surfaces/SurfaceContentCollection.h"
#include "viewmodels/scene/surfaces/SurfacePointCollection.h"

namespace {

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::ViewModels;
using Model::Color;
using Model::SurfacePoint;
using Model::Vector2;
using testing::ElementsAre;
using Testing::FailureOf;
using testing::HasSubstr;
using testing::IsEmpty;

class PlateTest : public Testing::BenchTest {
protected:
    static std::string Plate(const Amounts& perPoint, const std::string& attributes = {}) {
        return Format(R"(<FlatContainer Id="Plate" Radius="2" {0}>{1}</FlatContainer>)", attributes, Holding(perPoint));
    }

    FlatContainer& GetPlate() const { return Find<FlatContainer>("Plate"); }
    Collections::SurfacePointCollection& Dots() const { return *GetPlate().GetSurfacePoints(); }
    SurfacePoint& Centre() const { return *Dots().GetList().at(0); }
    void Press(Vector2 at) { GetPlate().OnGameObjectPress({HandType::Primary, true, 0, at, {}}); }
    void Drag(Vector2 to) { GetPlate().OnGameObjectHover({HandType::Primary, true, 0, to, {}}); }

    std::vector<double> AmountsOnDots() const {
        std::vector<double> amounts;
        for (const auto& point : Dots().GetList()) {
            amounts.push_back(Dots().GetContentsAmount(*point));
        }
        return amounts;
    }
};

TEST_F(PlateTest, DotsLieOnRings) {
    const struct {
        int Density;
        int OutermostRing;
        double Spacing;
    } cases[] = {{1, 0, 0.5}, {7, 1, 1.0 / 3}, {100, 6, 1.0 / 7}};
    for (const auto& row : cases) {
        StartBench(Plate({{"A", 2}}, Format(R"(Density="{0}")", row.Density)));
        EXPECT_EQ(std::ssize(Dots().GetList()), row.Density);
        EXPECT_NEAR(Dots().GetList().back()->Coordinate.DistanceTo({}), row.OutermostRing * row.Spacing,
                    row.Spacing * 0.48);
        EXPECT_EQ(GetPlate().GetTotalContentAmount(), 2 * row.Density);
    }
    EXPECT_EQ(GetPlate().GetMaxAmountPerDot(), 2000);
    EXPECT_THAT(FailureOf([&] { StartBench(Plate({}, R"(Density="0")")); }),
                HasSubstr("Density cannot be less than 1 for FlatContainer: Plate"));
}

TEST_F(PlateTest, ADenseLayoutTakesStepsAndKeepsWhatItMadeWhenCutShort) {
    StartBench(Plate({{"A", 1}}, R"(Density="1200")"));
    EXPECT_LT(Dots().GetList().size(), 1200u);
    RunFor(1);
    EXPECT_EQ(GetPlate().GetTotalContentAmount(), 1200);

    StartBench(Plate({{"A", 1}}, R"(Density="1200")"));
    const Ref<Model::SurfacePointsModel> model = Dots().GetModel<Model::SurfacePointsModel>();
    const auto made = std::ssize(Dots().GetList());
    GetPlate().Discard();
    Step(2);
    EXPECT_EQ(model->Points->GetCount(), made);
    EXPECT_EQ(model->SurfaceContents->List->At(0)->Amount, made);
}

TEST_F(PlateTest, ADotHasItsOwnCapacityAndColour) {
    StartBench(Plate({}, R"(Density="2" MaxAmount="24")"));
    Dots().AddContent(*Dots().GetList()[1], "Dye", 1);
    Dots().AddContent(Centre(), "Dye", 1);
    Dots().AddContent(Centre(), "A", 4);
    EXPECT_EQ(Centre().Color, Color::Green());
    Dots().RemoveContent(Centre(), "Dye", 1);
    EXPECT_EQ(Centre().Color, Color::Red());

    Dots().AddContent(Centre(), "B", 12);
    EXPECT_EQ(Dots().GetContentAmount(Centre(), "A"), 3);
    EXPECT_EQ(Dots().GetContentAmount(Centre(), "B"), 9);
    Dots().AddContent(Centre(), "Gel", 20);
    EXPECT_EQ(Dots().GetContentsAmount(Centre()), 20);
    EXPECT_THAT(Dots().GetCurrentContentTypes(), ElementsAre("Dye", "Gel"));
}

TEST_F(PlateTest, TakingEvenlySparesWhatStaysBehind) {
    const struct {
        double Removed;
        Amounts Left;
        Amounts Taken;
    } cases[] = {{6, {{"A", 2}, {"B", 4}, {"Gel", 5}}, {{"A", 2}, {"B", 4}}},
                 {20, {{"A", 0}, {"B", 0}, {"Gel", 5}}, {{"A", 4}, {"B", 8}}}};
    for (const auto& row : cases) {
        StartBench(Plate({}, R"(Density="1" MaxAmount="100")"));
        for (const auto& [type, amount] : Amounts{{"A", 4}, {"B", 8}, {"Gel", 5}}) {
            Dots().AddContent(Centre(), type, amount);
        }
        Amounts taken;
        for (const auto content : *Dots().RemoveContentEvenly(Centre(), row.Removed)->List) {
            taken.emplace_back(*content->Type, content->Amount);
        }
        EXPECT_EQ(taken, row.Taken);
        for (const auto& [type, amount] : row.Left) {
            EXPECT_EQ(Dots().GetContentAmount(Centre(), type), amount) << type;
        }
    }
    EXPECT_THAT(Dots().GetCurrentContentTypes(), ElementsAre("Gel"));
}

TEST_F(PlateTest, AToolTouchesTheDotsNearItsTipAlongItsWayAndFullerOnesFromFurther) {
    StartBench(Plate({}, R"(Density="1")"));
    // The plate's radius is 2, so that this tool reaches 0.11 of it.
    const auto touches = [&](Vector2 from, Vector2 to) { return !Dots().GetCollidedPoints(from, to, 0.22f).empty(); };
    EXPECT_TRUE(touches({0.1f, 0}, {0.1f, 0}));
    EXPECT_FALSE(touches({0.12f, 0}, {0.12f, 0}));
    EXPECT_TRUE(touches({0.1f, -0.5f}, {0.1f, 0.5f}));
    Dots().AddContent(Centre(), "A", 50000);
    EXPECT_TRUE(touches({0.8f, 0}, {0.8f, 0}));
    EXPECT_FALSE(touches({0.9f, 0}, {0.9f, 0}));
}

TEST_F(PlateTest, APressTakesWholeUnitsWithinTheSquare) {
    const struct {
        double OnDot;
        Vector2 At;
        double Taken;
    } cases[] = {{3, {0, 0}, 2}, {1, {0, 0}, 0}, {3, {2, 0}, 0}, {3, {1.98f, 1.98f}, 2}};
    for (const auto& row : cases) {
        StartBench(Plate({{"A", row.OnDot}}, R"(Density="1")"), Jug("", R"(PickupRate="0.5" SurfaceRadius="20")"));
        Press(row.At);
        EXPECT_EQ(ContentsOf("Jug").GetAmount(), row.Taken);
        EXPECT_EQ(GetPlate().GetTotalContentAmount(), row.OnDot - row.Taken);
    }
}

TEST_F(PlateTest, AnEmptyHandOnlyTurnsBackAndARateOfNothingOnlyTakes) {
    StartBench(Plate({{"A", 10}}, R"(Density="1")"));
    int reversed = 0;
    GetEngine().GetPlayer()->OnReverseHand += {Testing::Owner(), [&](HandType, Callback) { ++reversed; }};
    Press({});
    EXPECT_EQ(reversed, 0);
    GetPlate().OnGameObjectPress({HandType::Primary, false, 0, {}, {}});
    EXPECT_EQ(reversed, 1);
    EXPECT_EQ(GetPlate().GetTotalContentAmount(), 10);

    StartBench(Plate({{"A", 10}}, R"(Density="1")"),
               Jug(Holding({{"B", 100}}), R"(MaxAmount="1000" PickupRate="0.5" DropoffRate="0" SurfaceRadius="1")"));
    std::vector<std::string> strokes;
    GetPlate().OnMouseHoverAction += {Testing::Owner(), [&](Vector2 from, Vector2 to, float radius) {
                                          strokes.push_back(Format("{0} {1} {2}", from.X, to.X, radius));
                                      }};
    Press({0.2f, 0});
    Drag({0, 0});
    EXPECT_THAT(strokes, ElementsAre("0.1 0 0.15"));
    EXPECT_EQ(AmountsIn("Jug"), (Amounts{{"B", 100}, {"A", 7}}));
    EXPECT_EQ(Dots().GetContentAmount(Centre(), "A"), 3);
    EXPECT_EQ(Dots().GetContentAmount(Centre(), "B"), 0);
}

TEST_F(PlateTest, AToolThatRefusesATypeTakesNothing) {
    StartBench(Plate({{"A", 4}, {"B", 4}}, R"(Density="1")"), Jug("", R"(AcceptableContents="A" SurfaceRadius="1")"));
    EXPECT_THAT(FailureOf([&] { Press({}); }), HasSubstr("'B' which is not accepted"));
    EXPECT_EQ(GetPlate().GetTotalContentAmount(), 8);
    EXPECT_THAT(AmountsIn("Jug"), IsEmpty());
}

TEST_F(PlateTest, AStrokeSpreadsTheSameAmountsForTheSameSeedAndTheyAreSaved) {
    StartBench("", Jug(Holding({{"A", 5000}}),
                       R"(MaxAmount="9000" PickupRate="0.1" DropoffRate="[Distance] * 500" SurfaceRadius="1")"));
    Helpers::RandomFactory::SetGlobalSeed(7);
    const auto model = Make<Model::FlatContainerModel>();
    model->SetId("Plate");
    model->Radius = 2;
    const Ref<Element> plate = Element::Instantiate(*model, Find<Element>("Lab"));
    Find<Element>("Lab").GetElements()->Add(plate);
    plate->Activate();
    plate->Show();

    Press({-1.5f, 0});
    for (const float x : {-0.5f, 0.5f, 1.5f}) {
        Drag({x, 0});
    }
    const std::vector<double> amounts = AmountsOnDots();
    // Recorded histories replay only for as long as this figure stays.
    EXPECT_EQ(GetPlate().GetTotalContentAmount(), 753);
    EXPECT_NEAR(GetPlate().GetTotalContentAmount() + ContentsOf("Jug").GetAmount(), 5000, 1e-6);
    for (const auto& point : Dots().GetList()) {
        EXPECT_TRUE(std::abs(point->Coordinate.Y) < 0.3 || Dots().GetContentsAmount(*point) == 0);
    }

    Resume();
    EXPECT_EQ(AmountsOnDots(), amounts);
}

TEST_F(PlateTest, TheSimulationRunsForEachDot) {
    StartBench(Plate({{"Germ", 1}, {"Spore", 3}}, R"(Density="3" MaxAmount="300")"));
    Dots().AddContent(Centre(), "Spore", 10);
    Find<Simulators::Simulation>("Growth").TriggerIterations(2);
    EXPECT_EQ(AmountsOnDots(), (std::vector<double>{24, 14, 14}));

    Find<Simulators::Simulation>("Decay").TriggerIterations(1);
    EXPECT_EQ(AmountsOnDots(), (std::vector<double>{19, 11, 11}));
    Find<Simulators::Simulation>("Decay").TriggerIterations(3);
    EXPECT_EQ(GetPlate().GetTotalContentAmount(), 33);
    EXPECT_THAT(Dots().GetCurrentContentTypes(), ElementsAre("Germ"));
    Step(2);
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

/// A plate on a shelf whose germs, once they have grown on a dot, make the shelf put it away.
TEST_F(PlateTest, AGrowthThatPutsThePlateAwayStillCountsWhatItGrew) {
    StartScene(R"(<Element Id="Shelf"><StateGroups><StateGroup Id="Stock"><States>
            <State Id="Stocked" IsDefault="true"><Elements>)" +
                   Plate({{"Germ", 1}}, R"(Density="3" MaxAmount="300")") + R"(</Elements></State>
            <State Id="Bare"/></States></StateGroup></StateGroups></Element>)",
               R"(<ContentTypes><ContentType Id="Germ" Simulation="Spread"/></ContentTypes>
            <Simulations><Simulation Id="Spread" MinutesBetweenIterations="1000" MaxIterationSkip="0"><Actions>
                <Setter Target="{Binding Amount, Source={RelativeSource AncestorLevel=2}}" Adjustment="5"/>
                <GotoState TargetElement="Shelf" StateId="Bare"/></Actions></Simulation></Simulations>)");
    Find<Simulators::Simulation>("Spread").TriggerIterations(1);
    EXPECT_FALSE(GetPlate().IsActive());
    EXPECT_EQ(AmountsOnDots(), (std::vector<double>{6, 1, 1}));
    EXPECT_EQ(GetPlate().GetTotalContentAmount(), 8);
}

TEST_F(PlateTest, ASurfaceSwitchesOffWhatStandsOnIt) {
    StartBench(R"(<Surface Id="Table"><Elements><Container Id="Cup"/></Elements></Surface>)");
    EXPECT_FALSE(Find<Surface>("Table").IsClickEnabled());
    EXPECT_TRUE(Find<Container>("Cup").IsClickEnabled());
    Find<Surface>("Table").SetIsClickable(false);
    EXPECT_FALSE(Find<Container>("Cup").IsClickEnabled());
}

} // namespace
