/*
 * Checks charts from their small parts up to the finished picture: the record of drawn values, the
 * logarithmic mapping and the axis labels are called directly, and the rest runs a chart inside a
 * whole scene. There StartChart builds the scene, SetHeat changes the attribute that a series is
 * bound to, and Iterate makes the content step, on which the drawer takes a point and the chart
 * manager adjusts scales and numbers. Points are compared in axis units through GetPoints and in
 * pixels through GetDrawablePoints. Drawers are looked up again after a resume or a new showing,
 * while a reset keeps them.
 */
#include "views/gui/charts/GUIChartView.h"

#include "core/bindings/Binding.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Text.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/render/textures/Image.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/window/Window.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/chemistry/simulations/PlotData.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/scene/containers/Content.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/charts/ChartDrawers.h"
#include "views/gui/charts/ChartViewTypes.h"
#include "views/gui/charts/GUIAxesView.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"

namespace Zemra::Zarar::Views::GUI {
namespace {

using Components::BaseDrawer;
using Components::ChartDrawer;
using Components::ChartHistory;
using ::testing::ElementsAre;
using ViewModels::GUI::GUIChart;
using ViewModels::GUI::GUISeries;

// One entry more than the limit is added, so the oldest pair, 0 and 0, drops out of both lists
// together. The lists then begin with 1 and its double, 2, which shows that they stay in step.
TEST(ChartHistoryTest, KeepsTheLastThousandEntriesWholeAndClearsBothTexts) {
    const auto history = Make<ChartHistory>();
    for (int value = 0; value < 1001; ++value) {
        history->Add(ToText(value), ToText(value * 2));
    }
    ASSERT_EQ(history->GetSeriesValues().size(), 1000U);
    EXPECT_EQ(history->GetSeriesValues().front(), "1");
    EXPECT_EQ(history->GetDataValues().front(), "2");

    // A plot's text holds commas of its own, and stays one entry.
    const auto plots = Make<ChartHistory>();
    for (int plot = 0; plot < 1001; ++plot) {
        plots->Add(Format("[Plots:[[[0,{0}],[1,2]]], Thickness:2, Color:'255,0,0,255' ]", plot));
    }
    ASSERT_EQ(plots->GetSeriesValues().size(), 1000U);
    EXPECT_EQ(plots->GetSeriesValues().front(), "[Plots:[[[0,1],[1,2]]], Thickness:2, Color:'255,0,0,255' ]");
    history->Clear();
    EXPECT_TRUE(history->GetSeriesValues().empty());
    EXPECT_TRUE(history->GetDataValues().empty());
}

// From 0.1 to 1000 the base-ten logarithm runs from -1 to 3, which is four decades, so 400 pixels
// give 100 to each. The value 10 has the logarithm 1, two decades above the start, and lands at
// 200.
TEST(ChartMappingTest, ALogarithmicAxisGivesEachDecadeItsShare) {
    float logMin = 0;
    const float decade = BaseDrawer::CalculateLogarithmicInterval(0.1f, 1000, 400, logMin);
    EXPECT_FLOAT_EQ(decade, 100);
    EXPECT_FLOAT_EQ(logMin, -1);
    EXPECT_FLOAT_EQ(BaseDrawer::GetLogarithmicScale(10, decade, logMin), 200);
    // Values below 0.1 are drawn as 0.1.
    EXPECT_FLOAT_EQ(BaseDrawer::GetLogarithmicScale(0.001f, decade, logMin), 0);
}

// The clock form has to be told apart from a unit that happens to contain the same letters: mm:ss
// turns 90 seconds into 01:30, while the mm in a millimetre or millimole label is plain text after
// the number.
TEST(ChartLabelTest, NumbersAreFormattedAsCompositeFormatsOrClockTimes) {
    const struct {
        std::string format;
        double value;
        std::string expected;
    } cases[] = {
        {"{0}", 2.5, "2.5"},       {"{0:0.0}", 2, "2.0"},  {"{0} mm", 5, "5 mm"},
        {"{0} mmol", 5, "5 mmol"}, {"mm:ss", 90, "01:30"}, {"{0:mm:ss}", 125, "02:05"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(GUIAxesView::ProcessAxisLabel(Kit::Value(each.value), each.format), each.expected) << each.format;
    }
}

/// A chart on the GUI over a dish whose content has a simulation; the test runs the iterations itself.
class GUIChartTest : public GUIViewFixture {
protected:
    // The mappings have to be in the registry before StartChart builds the scene, since the
    // chart's views are made from them.
    GUIChartTest() { RegisterChartViewMappings(GetRegistry()); }

    // Puts the given pieces of markup into a fixed scene: a dish holding cells, a simulation of
    // half a minute per iteration, the attributes Heat and Time, and a chart of 400 by 200 pixels.
    // Most expected numbers in the tests below follow from these values, so a change here moves
    // them all.
    void StartChart(std::string_view chartAttributes, std::string_view axes, std::string_view series,
                    std::string_view dataAttributes = {}) {
        // The second text goes through Format, so the braces of its own binding are doubled. The
        // pieces passed in are arguments and not part of the format, and keep single braces.
        StartScene(
            R"(<Container Id="Dish"><Contents><Content Id="DishCells" Type="Cells" Amount="1"/></Contents></Container>)",
            Format(R"(<ContentTypes><ContentType Id="Cells" Simulation="Growth"/></ContentTypes>
                <Simulations><Simulation Id="Growth" MinutesBetweenIterations="0.5"/></Simulations>
                <Attributes><Attribute Id="Heat" Value="0"/><Attribute Id="Time" Value="0"/></Attributes>
                <GUI><GUIPanel Id="Panel" Position="-300,-150" Source="Dish"><GUIChart Id="Chart" Size="400,200" ImageSource="Solid"
                    Color="30,40,60" {0}><GUIAxes Position="0,200" ImageSource="Solid">{1}</GUIAxes>
                  <GUIData Position="0,200" Content="{{Binding Lookup.DishCells}}" {3}>{2}</GUIData>
                </GUIChart></GUIPanel></GUI>)",
                   chartAttributes, axes, series, dataAttributes));
        // The views get two frames before the test reads them or runs an iteration.
        Step(2);
    }

    // The first axis is X, the second the primary Y axis, and a third one, where a test adds it,
    // the secondary Y axis. A list of maxima is climbed one by one as values outgrow the current
    // one: here Y starts at 10 and can go to 20 and then 50.
    static constexpr std::string_view TwoAxes =
        R"(<GUIAxis Label="minutes" Max="10" Interval="1" TextSize="18" Thickness="2"/>)"
        R"(<GUIAxis Label="heat" Max="10,20,50" Interval="5" TextSize="18" Thickness="2"/>)";

    ViewModels::Content& Cells() const { return Find<ViewModels::Content>("DishCells"); }
    // Raises the content's iteration directly instead of letting simulated time pass, so a test
    // knows exactly how many iterations the chart has seen.
    void Iterate(int count = 1) {
        for (int iteration = 0; iteration < count; ++iteration) {
            Cells().SimulationIteration(Cells());
        }
    }
    // The line does not change until the next Iterate, when the series reads its bound value.
    void SetHeat(double value) { Find<ViewModels::Attribute>("Heat").SetValue(value); }
    // Asks the view for its drawer at each call, because a new showing of the chart comes with a
    // new drawer. A reference kept from before a Hide and Show or a Resume must not be used
    // afterwards.
    ChartDrawer& Drawer(const std::string& id) const {
        return CastOrThrow<ChartDrawer>(ViewOf<GUISeriesView>(id).GetDrawer());
    }
    Components::ChartManager& Manager() const { return *ViewOf<GUIChartView>("Chart").GetChartManager(); }
    // These are positions in units of the X axis, minutes in most tests, and not pixels.
    std::vector<float> XsOf(const ChartDrawer& drawer) const {
        std::vector<float> xs;
        for (const Kelvo::Vector2 point : drawer.GetPoints()) {
            xs.push_back(point.x);
        }
        return xs;
    }
};

TEST_F(GUIChartTest, EachCountedIterationAddsAPointAndASegment) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    for (const double heat : {1.0, 2.0, 4.0, 3.0}) {
        SetHeat(heat);
        Iterate();
    }
    ChartDrawer& drawer = Drawer("Line");
    // Half a minute per iteration, one X unit per minute; the first value sits at 0.
    EXPECT_THAT(XsOf(drawer), ElementsAre(0.0f, 0.5f, 1.0f, 1.5f));
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "[1,2,4,3]");
    // A segment carries the index of the point it ends at. Four points, 0 to 3, therefore give the
    // segments 1, 2 and 3 and no 4.
    for (const char* segment : {"1", "2", "3"}) {
        EXPECT_TRUE(drawer.GetTransform().Find(segment)) << segment;
    }
    EXPECT_FALSE(drawer.GetTransform().Find("4"));
    // The X axis of 400 pixels over 10 minutes: 40 pixels a minute.
    EXPECT_FLOAT_EQ(drawer.GetXAxisMultiplier(), 40);
    // Half a minute at 40 pixels a minute.
    EXPECT_FLOAT_EQ(drawer.GetDrawablePoints()[2].x - drawer.GetDrawablePoints()[1].x, 20);
}

// With one iteration skipped between counted ones, the step is 1 for the skipped iteration plus
// 0.5 for the interval, 1.5 in all. The skipped one adds a whole unit and not another half minute.
TEST_F(GUIChartTest, SkippedIterationsAddOneUnitEach) {
    StartChart(R"(IterationSkip="1")", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    Iterate(5);
    // Iterations 0, 2 and 4 are counted; each after the first adds the skipped one and the interval.
    EXPECT_THAT(XsOf(Drawer("Line")), ElementsAre(0.0f, 1.5f, 3.0f));
}

TEST_F(GUIChartTest, DegenerateSettingsDrawWithoutHarm) {
    // Announced before the chart starts, because the message is logged while the chart is being
    // built.
    Testing::ExpectLogged("Chart Chart has 4 axes; only the first three are shown.");
    // A negative skip counts every iteration; a maximum of 0, a one-entry range and a fourth axis are borne.
    StartChart(R"(IterationSkip="-1")",
               R"(<GUIAxis Max="0" Numbers="5" Interval="1"/><GUIAxis Max="0" Interval="1"/>)"
               R"(<GUIAxis Max="10" Interval="1"/><GUIAxis Max="10" Interval="1"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    SetHeat(3);
    Iterate(3);
    EXPECT_EQ(Drawer("Line").GetPoints().size(), 3U);
    EXPECT_TRUE(Log.Contains("only the first three are shown"));
    // A maximum of 0 leaves a scale without extent, where a plain division would give infinity or
    // NaN. Such coordinates must not reach the drawing.
    for (const Kelvo::Vector2 point : Drawer("Line").GetDrawablePoints()) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
}

TEST_F(GUIChartTest, ASecondaryAxisHasItsNumbersRightOfTheChartAndItsOwnScale) {
    StartChart("", std::string(TwoAxes) + R"(<GUIAxis Label="pH" Max="14" Interval="7" TextSize="18"/>)",
               R"(<GUISeries Id="Warmth" DataSource="{Binding Lookup.Heat.Value}"/>)"
               R"(<GUISeries Id="Acidity" UseSecondaryAxis="true" DataSource="{Binding Lookup.Heat.Value}"/>)");
    // One value tests both scales: 12 is above the primary axis's first maximum of 10 but below
    // the secondary axis's 14.
    SetHeat(12);
    Iterate();
    EXPECT_TRUE(Drawer("Acidity").IsSecondaryYAxis);
    EXPECT_FLOAT_EQ(Drawer("Acidity").GetMaximumValue(), 14);
    // The primary axis stepped to 20; the secondary one has no further maximum and stays.
    EXPECT_EQ(Manager().YAxes[0]->MaxValueIndex, 1);
    EXPECT_EQ(Manager().YAxes[1]->MaxValueIndex, 0);
    const auto xOf = [](const Weak<Kelvo::UILabel>& label) {
        return label->GetTransform().GetParent()->GetLocalPosition().x;
    };
    // The numbers of the two axes lie 440 pixels apart: the chart's width of 400 and 40 more,
    // which puts the secondary ones outside the right edge.
    EXPECT_NEAR(xOf(Manager().YAxes[1]->NumbersList[0].front()) - xOf(Manager().YAxes[0]->NumbersList[0].front()), 440,
                0.5);
}

// Walks the Y axis through its range: 5 fits, 10 sits exactly on the maximum and still fits, and
// 11 moves the axis on to 20. Twice the range over the same height halves the pixels per unit.
TEST_F(GUIChartTest, AValueAboveTheMaximumStepsTheAxisAndRescalesTheLine) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    SetHeat(5);
    Iterate();
    ChartDrawer& drawer = Drawer("Line");
    const float before = drawer.YAxisMultiplier;
    const std::shared_ptr<Components::ChartManager::Axis> y = Manager().YAxes[0];
    ASSERT_TRUE(y);
    // There is one set of number labels per maximum, three here. All exist from the start, and a
    // step only changes which set is active.
    ASSERT_EQ(y->NumbersList.size(), 3U);
    EXPECT_TRUE(y->NumbersList[0].front()->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(y->NumbersList[1].front()->GetGameObject().IsActiveSelf());

    SetHeat(10);
    Iterate();
    EXPECT_EQ(y->MaxValueIndex, 0) << "a value at the maximum does not step";
    SetHeat(11);
    Iterate();
    EXPECT_EQ(y->MaxValueIndex, 1);
    EXPECT_FLOAT_EQ(drawer.GetMaximumValue(), 20);
    EXPECT_FLOAT_EQ(drawer.YAxisMultiplier, before / 2);
    EXPECT_FALSE(y->NumbersList[0].front()->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(y->NumbersList[1].front()->GetGameObject().IsActiveSelf());

    // A reset clears the line and its record, and brings the first scale back.
    Find<GUIChart>("Chart").ResetChart();
    // The drawer fetched before the reset is still the one in use: a reset empties it and does not
    // replace it.
    EXPECT_TRUE(drawer.GetPoints().empty());
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "");
    EXPECT_EQ(y->MaxValueIndex, 0);
    EXPECT_FLOAT_EQ(drawer.YAxisMultiplier, before);
}

// A formula with a range gives one point per whole step with both ends included, so 0 to 50 makes
// 51. A range that runs backwards or lacks its upper end gives none, and a formula without a range
// gives a single point. Three iterations are run to show that later ones add nothing.
TEST_F(GUIChartTest, AFormulaIsDrawnOnceOverItsRange) {
    Testing::ExpectLogged("You need to define a limit");
    const struct {
        std::string source;
        std::size_t points;
    } cases[] = {
        {"Sin(x), {x,0,50}", 51},
        {"Sin(x), {x,5,3}", 0},
        {"Sin(x), {x,5}", 0},
        {"x * 2", 1},
    };
    for (const auto& each : cases) {
        StartChart("", R"(<GUIAxis Max="60" Interval="10"/><GUIAxis Max="100" Interval="10"/>)",
                   Format(R"(<GUISeries Id="Formula" DataSource="{0}"/>)", each.source));
        Iterate(3);
        EXPECT_EQ(Drawer("Formula").GetPoints().size(), each.points) << each.source;
        // Ends the scene so that the next case can start its own with the same Ids.
        Stop();
    }
}

TEST_F(GUIChartTest, TheRecordIsDrawnAgainAfterAResumeAndGoesOn) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    for (const double heat : {1.0, 2.0, 3.0}) {
        SetHeat(heat);
        Iterate();
    }
    // The points are rebuilt from the recorded history, and the next iteration appends to that
    // same record instead of beginning a new one.
    Resume();
    Step(2);
    EXPECT_EQ(Drawer("Line").GetPoints().size(), 3U);
    SetHeat(4);
    Iterate();
    EXPECT_EQ(Drawer("Line").GetPoints().size(), 4U);
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "[1,2,3,4]");
}

TEST_F(GUIChartTest, AResumedLineKeepsTheSpacingOfItsPointsAndGoesOnAtIt) {
    // Half a minute an iteration: the counted iterations lie half a unit apart, or one and a half with one skipped.
    const struct {
        std::string attributes;
        std::vector<float> xs;
    } cases[] = {
        {"", {0.0f, 0.5f, 1.0f, 1.5f}},
        {R"(IterationSkip="1")", {0.0f, 1.5f, 3.0f, 4.5f}},
    };
    for (const auto& each : cases) {
        StartChart(each.attributes, TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
        for (const double heat : {1.0, 2.0, 3.0}) {
            SetHeat(heat);
            // With one iteration skipped, any two in a row contain exactly one that is counted.
            // Each value of heat therefore gives one point in both cases.
            Iterate(each.attributes.empty() ? 1 : 2);
        }
        // Copied before the resume, since the comparison below needs the old pixels after the
        // drawer has been looked up anew.
        const std::vector<Kelvo::Vector2> drawn = Drawer("Line").GetDrawablePoints();
        Resume();
        Step(2);
        EXPECT_EQ(Drawer("Line").GetDrawablePoints(), drawn) << each.attributes;
        SetHeat(4);
        Iterate(each.attributes.empty() ? 1 : 2);
        EXPECT_EQ(XsOf(Drawer("Line")), each.xs) << each.attributes;
        Stop();
    }
}

// With an X source the bound value itself is the position, so the first point lies at 0.5 and not
// at 0 as it does when iterations are counted. The fractions have to survive the way through the
// recorded text and back.
TEST_F(GUIChartTest, XDataAreRecordedAsFractionsAndReplayedAsSuch) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)",
               R"(XDataSource="{Binding Lookup.Time.Value}")");
    for (const auto& [time, heat] : std::vector<std::pair<double, double>>{{0.5, 1}, {1.25, 2}, {2.75, 3}}) {
        Find<ViewModels::Attribute>("Time").SetValue(time);
        SetHeat(heat);
        Iterate();
    }
    // The markup gives this element no Id of its own, so the test asks the chart for the one it
    // has.
    EXPECT_EQ(Find<ViewModels::GUI::GUIData>(Find<GUIChart>("Chart").GetGUIData()->GetId()).GetXAxisHistory(),
              "[0.5,1.25,2.75]");
    Resume();
    Step(2);
    EXPECT_THAT(XsOf(Drawer("Line")), ElementsAre(0.5f, 1.25f, 2.75f));
}

TEST_F(GUIChartTest, AnXValuePastTheMaximumStepsTheXAxisAndRescalesEveryLine) {
    StartChart("", R"(<GUIAxis Max="10,20" Interval="5"/><GUIAxis Max="10" Interval="5"/>)",
               R"(<GUISeries Id="First" DataSource="{Binding Lookup.Heat.Value}"/>)"
               R"(<GUISeries Id="Second" DataSource="{Binding Lookup.Heat.Value}"/>)",
               R"(XDataSource="{Binding Lookup.Time.Value}")");
    for (const double time : {2.0, 8.0, 15.0}) {
        Find<ViewModels::Attribute>("Time").SetValue(time);
        SetHeat(3);
        Iterate();
    }
    // The value 15 is past the first maximum of 10, so the axis moves to 20. The X axis is shared
    // by both series, and points drawn before the step have to move to the new scale as well.
    EXPECT_EQ(Manager().XAxis.MaxValueIndex, 1);
    for (const char* id : {"First", "Second"}) {
        const ChartDrawer& drawer = Drawer(id);
        // 400 pixels over 20 minutes.
        EXPECT_FLOAT_EQ(drawer.GetXAxisMultiplier(), 20) << id;
        ASSERT_EQ(drawer.GetDrawablePoints().size(), 3U) << id;
        for (std::size_t index = 0; index < 3; ++index) {
            // A point is drawn half a unit left of its value. At 20 pixels a minute the value 2
            // therefore lies at 1.5 * 20 = 30 pixels, and 15 at 290.
            EXPECT_FLOAT_EQ(drawer.GetDrawablePoints()[index].x,
                            (drawer.GetPoints()[index].x - 0.5f) * drawer.GetXAxisMultiplier())
                << id << " " << index;
        }
    }
}

TEST_F(GUIChartTest, AfterAResetTheFirstXValuePastTheFirstMaximumStepsTheXAxisAgain) {
    StartChart("", R"(<GUIAxis Max="10,20" Interval="5"/><GUIAxis Max="10" Interval="5"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)",
               R"(XDataSource="{Binding Lookup.Time.Value}")");
    auto& time = Find<ViewModels::Attribute>("Time");
    SetHeat(3);
    for (const double minutes : {2.0, 15.0}) {
        time.SetValue(minutes);
        Iterate();
    }
    ASSERT_EQ(Manager().XAxis.MaxValueIndex, 1);
    Find<GUIChart>("Chart").ResetChart();
    EXPECT_EQ(Manager().XAxis.MaxValueIndex, 0);
    // The Time attribute still holds 15, as the reset clears the chart and not the data. The very
    // first point after it must therefore step the axis again, though the axis has just gone back
    // to its first maximum.
    Iterate();
    EXPECT_EQ(Manager().XAxis.MaxValueIndex, 1) << "15 minutes lie past the first maximum again";
    // 400 pixels over 20 minutes: the point is on the chart.
    EXPECT_FLOAT_EQ(Drawer("Line").GetXAxisMultiplier(), 20);
}

TEST_F(GUIChartTest, ABoundXValuePastTheLastMaximumKeepsTheEarlierPointsAndDrawsNothingOffTheChart) {
    StartChart("", R"(<GUIAxis Max="10" Interval="5"/><GUIAxis Max="10" Interval="5"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)",
               R"(XDataSource="{Binding Lookup.Time.Value}")");
    auto& time = Find<ViewModels::Attribute>("Time");
    SetHeat(3);
    for (const double minutes : {2.0, 8.0, 15.0}) {
        time.SetValue(minutes);
        Iterate();
    }
    const ChartDrawer& line = Drawer("Line");
    // The value past the end is still recorded as a point; only the drawing of its segment is held
    // back.
    EXPECT_THAT(XsOf(line), ElementsAre(2.0f, 8.0f, 15.0f));
    // A segment that was not created and one whose sprite is switched off both count as not drawn.
    const auto isDrawn = [&line](const char* name) {
        const Ptr<Kelvo::Transform> element = line.GetTransform().Find(name);
        return element && element->GetGameObject().GetComponent<Kelvo::UISprite>()->IsEnabled();
    };
    EXPECT_TRUE(isDrawn("1"));
    EXPECT_FALSE(isDrawn("2")) << "the segment to 15 minutes would end 200 pixels right of the chart";
}

TEST_F(GUIChartTest, AFractionalIntervalStillNumbersTheTopOfEachAxis) {
    StartChart("", R"(<GUIAxis Max="1" Interval="0.1"/><GUIAxis Max="0.7,1.4" Interval="0.1"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    const std::vector<Components::ChartManager::UILabelAxisValue>& xNumbers = Manager().XAxis.Numbers;
    ASSERT_EQ(xNumbers.size(), 11U);
    EXPECT_EQ(xNumbers[3].Value, "0.3");
    EXPECT_EQ(xNumbers.back().Value, "1");
    EXPECT_EQ(xNumbers.back().Label->GetText(), "1");
    const std::vector<std::vector<Weak<Kelvo::UILabel>>>& ySets = Manager().YAxes[0]->NumbersList;
    ASSERT_EQ(ySets.size(), 2U);
    ASSERT_EQ(ySets[0].size(), 8U);
    EXPECT_EQ(ySets[0].back()->GetText(), "0.7");
    ASSERT_EQ(ySets[1].size(), 15U);
    EXPECT_EQ(ySets[1].back()->GetText(), "1.4");
}

// The first three texts go into StartChart's markup as they are, with one of them holding the
// fault. The message has to occur within the text of the failure.
struct FaultyChart {
    std::string Axes;
    std::string Series;
    std::string Data;
    std::string Message;
    /// Some faults are thrown to the caller alone, others also logged by the engine.
    bool IsLogged = true;
};

// A valid series, for the cases whose fault lies in the axes or the data.
constexpr std::string_view BoundSeries = R"(<GUISeries Id="S" DataSource="{Binding Lookup.Heat.Value}"/>)";
constexpr std::string_view PlainAxes = R"(<GUIAxis Max="10"/><GUIAxis Max="10"/>)";

// Each case runs in a fixture of its own, so a chart that failed to start leaves nothing behind
// for the next.
class FaultyChartTest : public GUIChartTest, public ::testing::WithParamInterface<FaultyChart> {};

// The failure comes out of StartChart itself: a faulty chart is refused as it is shown, before any
// iteration runs.
TEST_P(FaultyChartTest, IsRefusedWhenShown) {
    const FaultyChart& chart = GetParam();
    // Announced only for faults that are logged; the two interval cases reach the caller without a
    // log entry.
    if (chart.IsLogged) {
        Testing::ExpectLogged(chart.Message);
    }
    EXPECT_THAT(FailureOf([&] { StartChart("", chart.Axes, chart.Series, chart.Data); }), HasSubstr(chart.Message));
}

// An interval of 0 and a negative one are refused with the same message, since neither would ever
// lead from the start of the axis to its maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultyChartTest,
    ::testing::Values(FaultyChart{std::string(PlainAxes),
                                  R"(<GUISeries UseSecondaryAxis="true" DataSource="{Binding Lookup.Heat.Value}"/>)",
                                  "", "Secondary Y Axis is not defined in Chart: Chart"},
                      FaultyChart{R"(<GUIAxis Max="10" Interval="0"/><GUIAxis Max="10"/>)", std::string(BoundSeries),
                                  "", "cannot be 0", false},
                      FaultyChart{R"(<GUIAxis Max="10" Interval="-2"/><GUIAxis Max="10"/>)", std::string(BoundSeries),
                                  "", "cannot be 0", false},
                      FaultyChart{R"(<GUIAxis Max="10"/><GUIAxis Max="10,lots"/>)", std::string(BoundSeries), "",
                                  "Value provided does not follow normal floating point format"},
                      FaultyChart{std::string(PlainAxes), std::string(BoundSeries), R"(IsRunning="true")",
                                  "Property IsRunning is obsolete"},
                      FaultyChart{std::string(PlainAxes), std::string(BoundSeries), R"(XDataSource="Time")",
                                  "The XDataSource provided is not a valid binding path"}));

// The points 0 to 20 span 20 * 0.5 = 10 minutes and just fill the 400 pixels. The next one, at
// 10.5, pushes the first point out, so 21 remain and the range becomes 0.5 to 10.5.
TEST_F(GUIChartTest, ALineThatRunsPastTheWidthScrollsTheNumbers) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    // 40 pixels a minute and half a minute an iteration: the 22nd point lies past the 400 pixels.
    Iterate(21);
    EXPECT_EQ(Manager().XAxis.Numbers.front().Value, "0");
    Iterate();
    EXPECT_EQ(Drawer("Line").GetPoints().size(), 21U);
    EXPECT_EQ(Manager().XAxis.Numbers.front().Value, "0.5");
    EXPECT_EQ(Manager().XAxis.Numbers.front().Label->GetText(), "0.5");
    EXPECT_EQ(Find<GUIChart>("Chart").GetGUIAxes()->GetAxes()->GetItem(0)->GetNumbers(), "0.5,10.5");
    // A reset brings the first numbers back.
    Find<GUIChart>("Chart").ResetChart();
    EXPECT_EQ(Manager().XAxis.Numbers.front().Value, "0");
    EXPECT_EQ(Manager().XAxis.Numbers.back().Value, "10");
}

// Sixteen iterations count eight points, the last at 7 * 1.5 = 10.5 minutes. The point at 0 drops
// out and the line begins at 1.5, so the numbers must move by 1.5 as well and not by the 0.5 of a
// single iteration.
TEST_F(GUIChartTest, TheNumbersOfAScrollingLineFollowItsFirstPointWhenIterationsAreSkipped) {
    StartChart(R"(IterationSkip="1")", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    // One and a half minutes, 60 pixels, between counted iterations: the eighth point lies past the 400 pixels.
    Iterate(2 * 8);
    ASSERT_EQ(XsOf(Drawer("Line")).front(), 1.5f);
    EXPECT_EQ(Manager().XAxis.Numbers.front().Value, "1.5");
    Iterate(2);
    ASSERT_EQ(XsOf(Drawer("Line")).front(), 3.0f);
    EXPECT_EQ(Manager().XAxis.Numbers.front().Value, "3");
}

// Hidden numbers leave an empty list, so the reset has no first or last label to take its range
// from.
TEST_F(GUIChartTest, AResetOfAnXAxisWithoutNumbersKeepsItsRangeWithinItsMaximum) {
    StartChart("", R"(<GUIAxis Max="10" Interval="2" IsNumbersVisible="false"/><GUIAxis Max="10" Interval="5"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    ASSERT_TRUE(Manager().XAxis.Numbers.empty());
    Find<GUIChart>("Chart").ResetChart();
    // Without numbers the reset range ends below zero, and the axis falls back to its first maximum.
    EXPECT_EQ(Find<GUIChart>("Chart").GetGUIAxes()->GetAxes()->GetItem(0)->GetNumbers(), "0,10");
}

TEST_F(GUIChartTest, AxesAndSeriesFollowTheSizeAndDepthOfTheirChart) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    auto& chart = Find<GUIChart>("Chart");
    const Ptr<ViewModels::GUI::GUIAxis> x = chart.GetGUIAxes()->GetAxes()->GetItem(0);
    const Ptr<ViewModels::GUI::GUIAxis> y = chart.GetGUIAxes()->GetAxes()->GetItem(1);
    // An axis follows the chart along its own direction and keeps its thickness of 2 across it.
    chart.SetSize({500, 300});
    EXPECT_EQ(x->GetSize(), (Model::Vector2{500, 2}));
    EXPECT_EQ(y->GetSize(), (Model::Vector2{2, 300}));
    // Axes and series stay one level in front of their chart, so a depth of 7 gives them 8.
    chart.SetDepth(7);
    EXPECT_EQ(x->GetDepth(), 8);
    EXPECT_EQ(y->GetDepth(), 8);
    EXPECT_EQ(Find<GUISeries>("Line").GetDepth(), 8);
}

TEST_F(GUIChartTest, AResetWhileHiddenClearsTheRecordBeforeTheNextShowingReplaysIt) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    SetHeat(4);
    Iterate(3);
    auto& chart = Find<GUIChart>("Chart");
    chart.Hide();
    // A reset of a hidden chart is kept for later. The record must be emptied before the next
    // showing reads it, or the old line would be drawn again.
    chart.ResetChart();
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "[4,4,4]") << "the reset waits for the next showing";
    chart.Show();
    Step(2);
    EXPECT_TRUE(Drawer("Line").GetPoints().empty());
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "");
    Iterate();
    // The new point lies at 0, so the count of X positions was started afresh along with the
    // record.
    EXPECT_THAT(XsOf(Drawer("Line")), ElementsAre(0.0f));
}

// Both series get the same values on an axis that ends at 10. The line loses its segment from 8 to
// 12, while the scatter keeps its dot at 12. Dots are named from 0, one per point, whereas
// segments begin at 1.
TEST_F(GUIChartTest, AboveTheLastMaximumALineSegmentIsHiddenAndADotIsNot) {
    StartChart("", R"(<GUIAxis Max="10" Interval="1"/><GUIAxis Max="10" Interval="5"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)"
               R"(<GUISeries Id="Dots" Type="Scatter" DataSource="{Binding Lookup.Heat.Value}"/>)");
    for (const double heat : {5.0, 8.0, 12.0}) {
        SetHeat(heat);
        Iterate();
    }
    // Looks at the sprite's own switch as well, since a hidden segment may still exist as an
    // object.
    const auto isDrawn = [](const BaseDrawer& drawer, const char* name) {
        const Ptr<Kelvo::Transform> element = drawer.GetTransform().Find(name);
        return element && element->GetGameObject().GetComponent<Kelvo::UISprite>()->IsEnabled();
    };
    ChartDrawer& line = Drawer("Line");
    EXPECT_TRUE(isDrawn(line, "1"));
    EXPECT_FALSE(isDrawn(line, "2")) << "the segment up to 12 ends above the axis";
    ChartDrawer& dots = Drawer("Dots");
    ASSERT_TRUE(Cast<Components::ScatterPlotDrawer>(&dots));
    for (const char* dot : {"0", "1", "2"}) {
        EXPECT_TRUE(isDrawn(dots, dot)) << dot;
    }
    // Dots are squares of the line's thickness, with no segments between them.
    EXPECT_FALSE(dots.GetTransform().Find("1_Filler"));
    EXPECT_FLOAT_EQ(dots.GetTransform().Find("2")->GetLocalScale().x, dots.GetLineThickness());
}

TEST_F(GUIChartTest, ALineSegmentIsShownOnlyWhileBothItsEndsLieWithinTheAxis) {
    StartChart("", R"(<GUIAxis Max="10" Interval="1"/><GUIAxis Max="10" Interval="5"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    // Each outlier spoils the two segments that touch it: 1e6 hides the ones from 0 and to 4, and
    // -1e6 the ones from 4 and to 3. The first two, from 5 to 10 and from 10 to 0, touch the
    // limits exactly and stay.
    for (const double heat : {5.0, 10.0, 0.0, 1e6, 4.0, -1e6, 3.0}) {
        SetHeat(heat);
        Iterate();
    }
    const ChartDrawer& line = Drawer("Line");
    std::vector<bool> shown;
    for (const char* segment : {"1", "2", "3", "4", "5", "6"}) {
        const Ptr<Kelvo::Transform> element = line.GetTransform().Find(segment);
        shown.push_back(element && element->GetGameObject().GetComponent<Kelvo::UISprite>()->IsEnabled());
    }
    // Up to the top and down to the bottom are on the chart; a segment to or from a value beyond them would cross the
    // screen.
    EXPECT_THAT(shown, ElementsAre(true, true, false, false, false, false));
    // The joint after a hidden segment goes with it: no stray corner outside the chart.
    for (const char* filler : {"3_Filler", "4_Filler", "5_Filler"}) {
        const Ptr<Kelvo::Transform> element = line.GetTransform().Find(filler);
        EXPECT_FALSE(element && element->GetGameObject().GetComponent<Kelvo::UISprite>()->IsEnabled()) << filler;
    }
    // The joint between the two visible segments is there, so the missing ones above are not the
    // result of a line that draws no joints.
    EXPECT_TRUE(line.GetTransform().Find("1_Filler"));
}

// Warmth reaches 11 and moves the primary axis to 20. Clock goes no higher than 6 but shares that
// axis, so its scale changes too. Other uses the secondary axis and keeps its maximum of 10.
TEST_F(GUIChartTest, ASeriesThatStepsItsAxisRescalesTheWholeLineOfEverySeriesOnIt) {
    StartChart("", std::string(TwoAxes) + R"(<GUIAxis Max="10,100" Interval="5"/>)",
               R"(<GUISeries Id="Warmth" DataSource="{Binding Lookup.Heat.Value}"/>)"
               R"(<GUISeries Id="Clock" DataSource="{Binding Lookup.Time.Value}"/>)"
               R"(<GUISeries Id="Other" UseSecondaryAxis="true" DataSource="{Binding Lookup.Time.Value}"/>)");
    auto& time = Find<ViewModels::Attribute>("Time");
    for (const auto& [heat, minutes] : std::vector<std::pair<double, double>>{{5, 4}, {6, 5}, {11, 6}}) {
        SetHeat(heat);
        time.SetValue(minutes);
        Iterate();
    }
    // The warmth stepped the primary axis to 20: the clock's earlier points are drawn at the new scale too.
    for (const char* id : {"Warmth", "Clock", "Other"}) {
        const ChartDrawer& drawer = Drawer(id);
        ASSERT_EQ(drawer.GetPoints().size(), 3U) << id;
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_FLOAT_EQ(drawer.GetDrawablePoints()[index].y, drawer.GetPoints()[index].y * drawer.YAxisMultiplier)
                << id << " " << index;
        }
    }
    EXPECT_FLOAT_EQ(Drawer("Clock").GetMaximumValue(), 20);
    EXPECT_FLOAT_EQ(Drawer("Other").GetMaximumValue(), 10);
    // The segment on the screen follows the points.
    const ChartDrawer& clock = Drawer("Clock");
    // A segment is placed at the point where it starts, so segment 1 lies at point 0.
    EXPECT_NEAR(clock.GetTransform().Find("1")->GetLocalPosition().y, clock.GetDrawablePoints()[0].y, 0.01);
}

TEST_F(GUIChartTest, ShowingTheChartAgainFollowsTheContentOnce) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    Iterate();
    auto& chart = Find<GUIChart>("Chart");
    chart.Hide();
    // The iteration while the chart is hidden adds no point. If the second showing subscribed on
    // top of the first, the last iteration would add two.
    Iterate();
    chart.Show();
    Step(2);
    Iterate();
    // The new drawer took the record of the earlier one, and one iteration gave one point.
    EXPECT_EQ(Drawer("Line").GetPoints().size(), 2U);
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "[0,0]");
}

// One key is the beginning of the other, so clearing away everything whose name starts with A
// would also take the segments of AB.
TEST_F(GUIChartTest, APlotThatGoesAwayTakesOnlyItsOwnSegments) {
    StartChart("", R"(<GUIAxis Max="10" Interval="1"/><GUIAxis Max="10" Interval="1"/>)",
               R"(<GUISeries Id="Plots" Type="Plot" DataSource="{Binding Lookup.Growth.Data}"/>)");
    auto& data = *Find<ViewModels::Simulators::Simulation>("Growth").GetData();
    const std::string line = "[Plots:[[[0,1],[1,2],[2,4]]], Thickness:2, Color:'255,0,0,255' ]";
    data["A"] = Make<ViewModels::Simulators::PlotData>(line);
    data["AB"] = Make<ViewModels::Simulators::PlotData>(line);
    Iterate();
    const Kelvo::Transform& drawer = ViewOf<GUISeriesView>("Plots").GetDrawer()->GetTransform();
    // A segment's name is made of the key, the number of the plot among all plots and the number
    // of the segment. Three points give two segments, and AB comes second.
    for (const char* segment : {"A_1_1", "A_1_2", "AB_2_1", "AB_2_2"}) {
        EXPECT_TRUE(const_cast<Kelvo::Transform&>(drawer).Find(segment)) << segment;
    }
    EXPECT_EQ(Find<GUISeries>("Plots").GetHistory(), "[" + line + "," + line + "]");

    // With A gone, AB becomes the first plot, and its segments are now named with 1 instead of 2.
    data.Remove("A");
    Iterate();
    Step();
    EXPECT_FALSE(const_cast<Kelvo::Transform&>(drawer).Find("A_1_1"));
    EXPECT_TRUE(const_cast<Kelvo::Transform&>(drawer).Find("AB_1_1"));
}

TEST_F(GUIChartTest, APlotIsDrawnWhereItsValuesLieUnderNumbersThatStay) {
    StartChart("", R"(<GUIAxis Max="10" Interval="1" TextSize="18"/><GUIAxis Max="10" Interval="2" TextSize="18"/>)",
               R"(<GUISeries Id="Plots" Type="Plot" DataSource="{Binding Lookup.Growth.Data}"/>)");
    auto& data = *Find<ViewModels::Simulators::Simulation>("Growth").GetData();
    data["Rise"] = Make<ViewModels::Simulators::PlotData>("[Plots:[[[3,3],[6,6]]], Thickness:2, Color:'0,255,0,255' ]");
    // A plot brings its own X values, so repeated iterations must not scroll the axis as they
    // would for a growing line.
    Iterate(3);
    const std::vector<Components::ChartManager::UILabelAxisValue>& numbers = Manager().XAxis.Numbers;
    ASSERT_EQ(numbers.size(), 11U);
    EXPECT_EQ(numbers[3].Value, "3") << "the numbers stay while the plot stands still";
    const Kelvo::Transform& drawer = ViewOf<GUISeriesView>("Plots").GetDrawer()->GetTransform();
    const Ptr<Kelvo::Transform> segment = const_cast<Kelvo::Transform&>(drawer).Find("Rise_1_1");
    ASSERT_TRUE(segment);
    // In the drawer's own pixels: the segment begins over the number 3.
    const Kelvo::Vector3 three = numbers[3].Label->GetTransform().GetParent()->GetPosition();
    EXPECT_NEAR(segment->GetLocalPosition().x, drawer.InverseTransformPoint(three).x, 0.5);
}

// The maximum of 500 is rounded up to the next power of ten. The axis then runs from 0.1 to 1000,
// four decades, which leaves 100 of the 400 pixels for each.
TEST_F(GUIChartTest, ALogarithmicXAxisGivesEachDecadeAQuarter) {
    StartChart("",
               R"(<GUIAxis Max="500" Interval="1" IsLogarithmic="true" TextSize="18"/>)"
               R"(<GUIAxis Max="10" Interval="5" TextSize="18"/>)",
               R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    std::vector<std::string> texts;
    std::vector<float> xs;
    for (const Components::ChartManager::UILabelAxisValue& number : Manager().XAxis.Numbers) {
        texts.push_back(number.Value);
        xs.push_back(number.Label->GetTransform().GetParent()->GetLocalPosition().x);
    }
    EXPECT_THAT(texts, ElementsAre("0.1", "1", "10", "100", "1000"));
    ASSERT_EQ(xs.size(), 5U);
    EXPECT_NEAR(xs[1] - xs[0], 100, 0.5);
    EXPECT_NEAR(xs[4] - xs[3], 100, 0.5);
}

// The heat turns at its middle point and needs a joint there, while the constant time gives two
// segments in one direction. The check for segment 2 shows that the straight line was drawn at
// all.
TEST_F(GUIChartTest, ABendGetsAFillerAndAStraightLineNone) {
    StartChart("", TwoAxes,
               R"(<GUISeries Id="Bent" DataSource="{Binding Lookup.Heat.Value}"/>)"
               R"(<GUISeries Id="Straight" DataSource="{Binding Lookup.Time.Value}"/>)");
    Find<ViewModels::Attribute>("Time").SetValue(1);
    for (const double heat : {0.0, 5.0, 0.0}) {
        SetHeat(heat);
        Iterate();
    }
    EXPECT_TRUE(Drawer("Bent").GetTransform().Find("1_Filler"));
    EXPECT_FALSE(Drawer("Straight").GetTransform().Find("1_Filler"));
    EXPECT_TRUE(Drawer("Straight").GetTransform().Find("2"));
}

// Both iterations read NaN and both are recorded as 0, so the X positions stay complete. The
// warning comes once and not with each iteration, which would flood the log of a running
// simulation.
TEST_F(GUIChartTest, NotANumberIsDrawnAsZeroWithOneWarning) {
    Testing::ExpectLogged("Value provided from Lookup.Heat.Value is not a number (NaN)");
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)");
    SetHeat(std::numeric_limits<double>::quiet_NaN());
    Iterate(2);
    EXPECT_EQ(Find<GUISeries>("Line").GetHistory(), "[0,0]");
    EXPECT_EQ(std::ranges::count_if(Log.Warnings(),
                                    [](const std::string& text) { return Text::Contains(text, "is not a number"); }),
              1);
}

TEST_F(GUIChartTest, OnlyALogarithmicChartDrawsGridLines) {
    for (const bool isLogarithmic : {false, true}) {
        StartChart("",
                   Format(R"(<GUIAxis Max="1000" Interval="1" IsLogarithmic="{0}"/><GUIAxis Max="10" Interval="5"/>)",
                          isLogarithmic ? "true" : "false"),
                   std::string(R"(<GUISeries Id="Line" DataSource="{Binding Lookup.Heat.Value}"/>)"));
        // The chart is reset before the search, so the lines found are ones that stand after a
        // reset.
        Find<GUIChart>("Chart").ResetChart();
        const Kelvo::Transform& chart = ObjectOf("Chart").GetTransform();
        const auto find = [&chart](const char* name) {
            return Helpers::Extensions::KelvoExtensions::FindChildRecursively(chart, name);
        };
        EXPECT_EQ(static_cast<bool>(find("hline_0")), isLogarithmic);
        EXPECT_EQ(static_cast<bool>(find("hline_1.0")), isLogarithmic);
        EXPECT_EQ(static_cast<bool>(find("vline_0")), isLogarithmic);
        Stop();
    }
}

/// The chart drawn into an offscreen window.
class GUIChartPictureTest : public GUIChartTest {
protected:
    // Headless mode is left and the window made before a test starts its chart, so that there is a
    // surface to draw into.
    GUIChartPictureTest() {
        Kelvo::Application::SetHeadless(false);
        _window = Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 1280, .Height = 720, .IsOffscreen = true});
    }

    Kelvo::Image Draw(std::string_view name) {
        // A few frames pass before the capture, so the picture shows the latest iteration.
        Step(3);
        Kelvo::Image picture = Kelvo::Graphics::CaptureScreen().value();
        // Pictures are written to disk only when the variable names a folder; the checks use the
        // image in memory either way.
        if (const char* folder = std::getenv("QUINTOR_PICTURES")) {
            Kelvo::Graphics::SaveScreenshot(Format("{0}/{1}.png", folder, name));
        }
        return picture;
    }

private:
    // Held by the fixture so that the window lives as long as the test that draws into it.
    Ref<Kelvo::Window> _window;
};

TEST_F(GUIChartPictureTest, ALineGrowsOverTheGridAsTheSimulationRuns) {
    StartChart("", TwoAxes, R"(<GUISeries Id="Line" Color="255,120,195" Thickness="3"
                                          DataSource="{Binding Lookup.Heat.Value}"/>)");
    // The values climb with a small zigzag. The last one, 1 + 7.7 + 2 = 10.7, is the first above
    // 10, which is why the second set of Y numbers, up to 20, is expected below.
    for (int iteration = 0; iteration < 12; ++iteration) {
        SetHeat(1 + iteration * 0.7 + (iteration % 3));
        Iterate();
    }
    const Kelvo::Image picture = Draw("chart-line");
    // The axes span the chart, and each has its numbers.
    const auto& axes = *Find<GUIChart>("Chart").GetGUIAxes()->GetAxes();
    EXPECT_THAT(axes.GetItem(0)->GetSize(), ::testing::AllOf(::testing::Field(&Model::Vector2::X, 400.0f),
                                                             ::testing::Field(&Model::Vector2::Y, 2.0f)));
    EXPECT_EQ(axes.GetItem(1)->GetSize().Y, 200.0f);
    EXPECT_EQ(Manager().XAxis.Numbers.size(), 11U);
    EXPECT_EQ(Manager().XAxis.Numbers[10].Label->GetText(), "10");
    EXPECT_EQ(Manager().YAxes[0]->NumbersList[1].back()->GetText(), "20");
    EXPECT_TRUE(Manager().YAxes[0]->NumbersList[1].back()->GetGameObject().IsActiveInHierarchy());
    // The bounds are loose around the line's colour of 255, 120, 195, so that pixels blended at
    // its edges still count.
    const auto isPink = [](Kelvo::Color32 p) { return p.r > 200 && p.g < 170 && p.b > 150; };
    EXPECT_GT(std::ranges::count_if(picture.Pixels, isPink), 200);
}

TEST_F(GUIChartPictureTest, ATiledGridCoversTheChartAloneAndScrollsWithTheNumbers) {
    StartChart(R"(TileMode="TiledOffset" TileSize="2,2" GridSize="5,5")", TwoAxes,
               R"(<GUISeries Id="Line" Color="255,120,195" Thickness="3" DataSource="{Binding Lookup.Heat.Value}"/>)");
    Iterate(22);
    const Kelvo::Image picture = Draw("chart-grid");
    // The colour is the 30, 40, 60 that StartChart gives the chart, with a little room for
    // rounding.
    const auto isGrid = [](Kelvo::Color32 p) {
        return std::abs(p.r - 30) < 6 && std::abs(p.g - 40) < 6 && std::abs(p.b - 60) < 6;
    };
    // The grid fills the chart's 400 by 200 pixels, less the axes drawn over it, and nothing beyond.
    const auto covered = std::ranges::count_if(picture.Pixels, isGrid);
    // At least 64,000 of the chart's 80,000 pixels must show the grid, which leaves a fifth for
    // whatever lies over it. The upper bound catches a grid that spills over the edge.
    EXPECT_GT(covered, 400 * 200 * 8 / 10);
    EXPECT_LE(covered, 400 * 200);
    // The line ran past the width, so the grid moved by one interval: 40 of the 400 pixels, half of one of the
    // five grid cells.
    const auto& sprite = *ObjectOf("Chart").GetComponentInChildren<Helpers::UITiledOffsetSprite>();
    EXPECT_NEAR(sprite.GetUVModifiers().x, 0.5f, 1e-4f);
    // The chart has a tiled background that can move, so no warning about scrolling may appear.
    for (const std::string& warning : Log.Warnings()) {
        EXPECT_THAT(warning, ::testing::Not(HasSubstr("to scroll")));
    }
}

} // namespace
} // namespace Zemra::Zarar::Views::GUI
