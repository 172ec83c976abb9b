/*
 * Tests the graph view model together with its view: a document is started from text, the view
 * model's points, axes and events are checked, and then the platform graph that the view built
 * from them. StartGraph wraps a test's axes and series in one panel, and Graph, View and AxisGraph
 * reach that graph at three levels. Tests call Step before the first read of the platform graph;
 * axis edits after that are checked without another step, while a new graph type is stepped again.
 * A second fixture draws a curve offscreen and compares pixel counts.
 */
#include "views/gui/charts/GUIGraphView.h"

#include "platform/render/pipeline/Graphics.h"
#include "platform/render/textures/Image.h"
#include "platform/widgets/graph/UIAxisGraph.h"
#include "platform/widgets/graph/UIPieGraph.h"
#include "platform/window/Window.h"
#include "support/DrawingTest.h"
#include "viewmodels/progression/data/DataSet.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/charts/ChartViewTypes.h"

namespace Zemra::Zarar::Views::GUI {
namespace {

using ::testing::ElementsAre;
using ViewModels::GUI::GraphAxisType;
using ViewModels::GUI::GraphType;
using ViewModels::GUI::GUIGraph;
using ViewModels::GUI::GUIGraphAxis;
using ViewModels::GUI::GUIGraphSeries;

// Turns a series' points into pairs that ElementsAre can compare. A series without data values
// gives an empty list, so a test sees no points instead of a failed access.
std::vector<std::pair<float, float>> PointsOf(const GUIGraphSeries& series) {
    std::vector<std::pair<float, float>> points;
    for (const Model::Vector2 point : series.GetDataValues().value_or(std::vector<Model::Vector2>{})) {
        points.emplace_back(point.X, point.Y);
    }
    return points;
}

class GUIGraphTest : public GUIViewFixture {
protected:
    // The mappings go into the registry in the constructor, before a test body starts its
    // document, because View expects the graph's view to be a GUIGraphView.
    GUIGraphTest() { RegisterChartViewMappings(GetRegistry()); }

    /// A graph with the given axes and series in a panel.
    void StartGraph(std::string_view attributes, std::string_view children, std::string_view rest = {}) {
        // The children are inserted as an argument and not parsed as a format again, so a
        // binding's single braces in them survive. A test that builds its children with Format
        // must double those braces itself.
        StartGUI(Format(R"(<GUIPanel><GUIGraph Id="Graph" Size="400,300" {0}>{1}</GUIGraph></GUIPanel>)", attributes,
                        children),
                 rest);
    }

    // With these ranges X has five ticks, 0 to 1 in steps of 0.25, and Y has three, at 0, 5 and
    // 10.
    static constexpr std::string_view Axes = R"(<GUIGraphAxes><GraphAxisX Min="0" Max="1" Interval="0.25"/>)"
                                             R"(<GraphAxisY Min="0" Max="10" Interval="5"/></GUIGraphAxes>)";

    GUIGraph& Graph() const { return Find<GUIGraph>("Graph"); }
    GUIGraphView& View() const { return ViewOf<GUIGraphView>("Graph"); }
    // Looks the component up anew on each call and throws if the graph object carries no axis
    // graph, as with a pie. The view must hold a graph object at that moment, so this is called
    // after Step and not after Hide.
    Kelvo::UIAxisGraph& AxisGraph() const {
        return CastOrThrow<Kelvo::UIAxisGraph>(View().GetGraphObject()->GetComponent<Kelvo::UIAxisGraph>());
    }
};

TEST_F(GUIGraphTest, LiteralSourcesBecomePointsAndEachListAnnouncesItself) {
    StartGraph("", Format(R"({0}<GraphData>
        <GUIGraphSeries Id="Pairs" DataSource="1,2;3,4"/>
        <GUIGraphSeries Id="Lists"><Values X="1;2;3" Y="4;5"/></GUIGraphSeries></GraphData>)",
                          Axes));
    auto& graph = Graph();
    const Ptr<GUIGraphSeries> pairs = graph.GetGraphData()->GetItem("Pairs");
    const Ptr<GUIGraphSeries> lists = graph.GetGraphData()->GetItem("Lists");
    EXPECT_THAT(PointsOf(*pairs), ElementsAre(std::pair{1.0f, 2.0f}, std::pair{3.0f, 4.0f}));
    // The X list sets the number of points here: three X values against two Y values give a third
    // point whose Y is 0.
    EXPECT_THAT(PointsOf(*lists), ElementsAre(std::pair{1.0f, 4.0f}, std::pair{2.0f, 5.0f}, std::pair{3.0f, 0.0f}));

    int announced = 0;
    // The handler is added after the start, so the count covers just the one SetDataSource below
    // and not the announcements of loading.
    pairs->DataValuesChanged += {Testing::Owner(), [&] { ++announced; }};
    pairs->SetDataSource(Kit::Value("5,6"));
    EXPECT_EQ(announced, 1);
    EXPECT_THAT(PointsOf(*pairs), ElementsAre(std::pair{5.0f, 6.0f}));

    // The axes know which is which.
    EXPECT_EQ(graph.GetGUIGraphAxes()->GetGraphAxisX()->GetAxis(), GraphAxisType::X);
    EXPECT_EQ(graph.GetGUIGraphAxes()->GetGraphAxisY()->GetAxis(), GraphAxisType::Y);
}

TEST_F(GUIGraphTest, AFaultyGraphDocumentFailsAtItsLoad) {
    // The failed loads also write to the log, so the message is declared as expected before the
    // first of them.
    Testing::ExpectLogged("There is an issue with activation of [");
    const struct {
        std::string_view children;
        std::string_view message;
    } cases[] = {
        {R"(<GUIGraphAxes><GraphAxisX/></GUIGraphAxes>)", "One of Axis doesn't exist in Graph"},
        {R"(<GraphData><GUIGraphSeries><Values X="{Binding A}" Y="1"/></GUIGraphSeries></GraphData>)",
         "Binding in GraphSeries.DataSource is required to run Binding in 'X' axis"},
    };
    // Both faults must surface while the document starts, not when the graph is first drawn. Stop
    // ends the failed start, so that the next case begins with its own document.
    for (const auto& each : cases) {
        EXPECT_THAT(FailureOf([&] { StartGraph("", each.children); }), HasSubstr(each.message)) << each.children;
        Stop();
    }
}

TEST_F(GUIGraphTest, ABoundCollectionGivesOnePointPerItemAndFollowsItsItems) {
    // Two bindings work at different levels: DataSource picks the collection from the element
    // Data, while X and Y are read from each row of it. The doubled braces become single ones in
    // Format.
    StartGraph("",
               Format(R"({0}<GraphData><GUIGraphSeries Id="Curve" DataSource="{{Binding History, ElementId=Data}}">
                   <Values X="{{Binding Volume}}" Y="{{Binding Ph}}"/></GUIGraphSeries></GraphData>)",
                      Axes),
               R"(<DataSets><DataSet Id="Data"/></DataSets>)");
    auto& data = Find<ViewModels::DataSet>("Data");
    const Ptr<GUIGraphSeries> series = Graph().GetGraphData()->GetItem("Curve");
    const auto row = [](double volume, double ph) {
        const auto made = Make<ViewModels::DataSet::Row>();
        (*made)["Volume"] = volume;
        (*made)["Ph"] = ph;
        return made;
    };
    data.GetHistory()->Add(row(0, 1.5));
    data.GetHistory()->Add(row(5, 2));
    data.GetHistory()->Add(row(10, 7));
    // The handlers are invoked once after three rows have been added, and the points are read with
    // no step in between, so the series has to recompute its whole list within this call.
    data.InvokePropertyChangedHandlersOnce(ViewModels::DataSet::HistoryProperty);
    EXPECT_THAT(PointsOf(*series), ElementsAre(std::pair{0.0f, 1.5f}, std::pair{5.0f, 2.0f}, std::pair{10.0f, 7.0f}));

    // The view's graph follows.
    Step(4);
    const Ptr<Kelvo::GraphSeries> shown = AxisGraph().FindSeries("Curve");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Points.size(), 3U);

    // Removing the row at index 2 drops the point (10, 7). The series and the graph already on
    // screen must both fall to two points without a step.
    data.GetHistory()->RemoveAt(2);
    data.InvokePropertyChangedHandlersOnce(ViewModels::DataSet::HistoryProperty);
    EXPECT_THAT(PointsOf(*series), ElementsAre(std::pair{0.0f, 1.5f}, std::pair{5.0f, 2.0f}));
    EXPECT_EQ(AxisGraph().FindSeries("Curve")->Points.size(), 2U);
}

// Checks the two static helpers directly, with no document. The tick count is the number of whole
// steps plus one, as in (1 - 0) / 0.25 + 1 = 5.
TEST_F(GUIGraphTest, AxisLabelsAreOnePerTickWithoutRoundingNoise) {
    struct Case {
        GraphType type;
        float min, max, interval;
        std::vector<std::string> labels;
        int ticks;
    };
    // These labels are passed in every case but are expected for the bar graph alone: the line
    // graph with the same range 0 to 2 gives "0", "1", "2".
    const auto custom = Make<ObservableCollection<std::string>>();
    custom->Add("a");
    custom->Add("b");
    custom->Add("c");
    // The 0.1 row guards against float error. 0.1f is slightly above a tenth, so 1 / 0.1f is
    // slightly below ten when computed more precisely, and cutting it off would lose the eleventh
    // tick; a label such as 0.3 must not show the stray digits either.
    const Case cases[] = {
        {GraphType::Line, 0, 1, 0.25f, {"0", "0.25", "0.5", "0.75", "1"}, 5},
        {GraphType::Line, 0, 1, 0.1f, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}, 11},
        {GraphType::Bar, 0, 2, 1, {"a", "b", "c"}, 3},
        {GraphType::Line, 0, 2, 1, {"0", "1", "2"}, 3},
        {GraphType::Line, 5, 1, 1, {}, -3},
        {GraphType::Line, 0, 1, 0, {}, 0},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(GUIGraphView::MakeAxisLabels(each.type, each.min, each.max, each.interval, custom), each.labels)
            << each.min << " " << each.max << " " << each.interval;
        // An interval of 0 has no steps to count, so that row checks just its empty labels and its
        // ticks value is not compared.
        if (each.interval > 0) {
            EXPECT_EQ(GUIGraphView::CountAxisTicks(each.min, each.max, each.interval), each.ticks);
        }
    }
}

TEST_F(GUIGraphTest, TheViewCopiesTheSettingsAndFollowsTheirChanges) {
    StartGraph(R"(Title="Growth" Align="BottomRight" Type="ScatterPlot")",
               Format(R"({0}<GraphData><GUIGraphSeries Id="S" DataSource="0,1;1,5"/></GraphData>)", Axes));
    Step(4);
    // The view edits this component in place, so one reference serves for the axis changes below.
    // It must not be used after SetType, which replaces the graph object.
    Kelvo::UIAxisGraph& graph = AxisGraph();
    EXPECT_EQ(graph.Title, "Growth");
    EXPECT_THAT(graph.XAxis.Labels, ElementsAre("0", "0.25", "0.5", "0.75", "1"));
    EXPECT_EQ(graph.XAxis.TickCount, 5);
    ASSERT_EQ(graph.Series.size(), 1U);
    EXPECT_TRUE(graph.Series[0].HidesLines);
    // The graph is placed by its centre: with the pivot at the bottom right of a 400 by 300 area,
    // the centre lies 200 to the left and 150 up.
    EXPECT_THAT(View().GetGraphObject()->GetTransform().GetLocalPosition(), IsNear({-200, 150, 0}));

    const Ptr<GUIGraphAxis> y = Graph().GetGUIGraphAxes()->GetGraphAxisY();
    y->SetMax(20);
    // The new maximum reaches the graph inside the setter, and the labels are made again with it:
    // 20 / 5 + 1 = 5.
    EXPECT_EQ(graph.YAxis.Max, 20);
    EXPECT_THAT(graph.YAxis.Labels, ElementsAre("0", "5", "10", "15", "20"));
    // A minimum above the maximum, if by less than a step, leaves the axis without labels.
    y->SetMin(22);
    EXPECT_TRUE(graph.YAxis.Labels.empty());
    // From 22 to 20 in steps of 5 is -0.4 of a step, which counts as no whole step, and the one
    // added for the first tick remains.
    EXPECT_EQ(graph.YAxis.TickCount, 1);
    // The two flags have opposite senses, so a visible grid must arrive as HidesGrid being false.
    y->SetIsGridVisible(true);
    EXPECT_FALSE(graph.YAxis.HidesGrid);

    // A new type rebuilds the graph object from another template.
    Graph().SetType(GraphType::Pie);
    Step(4);
    EXPECT_TRUE(View().GetGraphObject()->GetComponent<Kelvo::UIPieGraph>());
    // Hiding the view gives up its graph object at once, so code that reads GetGraphObject has to
    // expect null while the graph is hidden.
    Graph().Hide();
    EXPECT_FALSE(View().GetGraphObject());
}

TEST_F(GUIGraphTest, APieFollowsItsCollectionsAndTheViewShowsThem) {
    StartGraph(R"(Type="Pie")", R"(<GUIGraphPie MaxSlice="0" LegendPosition="BOTTOM"/>)");
    const Ptr<ViewModels::GUI::GUIGraphPie> pie = Graph().GetGUIGraphPie();
    int announced = 0;
    pie->LabelsChanged += {Testing::Owner(), [&] { ++announced; }};
    // The replaced collection is kept to show that the pie has let go of it: adding to it later
    // must leave the count at 2.
    const Ptr<ObservableCollection<std::string>> old = pie->GetLabels();
    const auto labels = Make<ObservableCollection<std::string>>();
    labels->Add("Acid");
    pie->SetLabels(labels);
    // One announcement comes from the new collection itself and the second from an item added to
    // it, so the pie has to listen to the collection and not just to its own property.
    EXPECT_EQ(announced, 1);
    labels->Add("Base");
    EXPECT_EQ(announced, 2);
    old->Add("Gone");
    EXPECT_EQ(announced, 2);

    const auto values = Make<ObservableCollection<double>>();
    values->Add(3);
    values->Add(1);
    pie->SetDataSource(values);
    pie->SetMaxSlice(4);
    Step(4);
    auto& shown = CastOrThrow<Kelvo::UIPieGraph>(View().GetGraphObject()->GetComponent<Kelvo::UIPieGraph>());
    EXPECT_THAT(shown.SliceLabels, ElementsAre("Acid", "Base"));
    // The values are doubles in the view model and floats in the widget, in the order in which
    // they were added.
    EXPECT_THAT(shown.SliceValues, ElementsAre(3.0f, 1.0f));
    EXPECT_TRUE(shown.LimitsSlices);
    EXPECT_EQ(shown.MaxSlices, 4);
    EXPECT_EQ(shown.GetLegend().Placement, Kelvo::LegendPlacement::Bottom);
    pie->SetLegendPosition("left");
    EXPECT_EQ(shown.GetLegend().Placement, Kelvo::LegendPlacement::Right);
}

/// The sample lab's monitor: the titration curve, drawn into an offscreen window.
class GUIGraphPictureTest : public GUIGraphTest {
protected:
    // The window is made before the test starts its document and is held by the fixture, so there
    // is a surface to draw on for the whole test.
    GUIGraphPictureTest()
        : _window(Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 1280, .Height = 720, .IsOffscreen = true})) {}

    // The steps come before the capture so that the view has passed the latest points to the
    // graph.
    Kelvo::Image Draw(std::string_view name) {
        Step(4);
        return Testing::CapturePicture(name);
    }

    static int CountPixels(const Kelvo::Image& picture, const std::function<bool(Kelvo::Color32)>& isWanted) {
        return Testing::CountPixels(picture, isWanted);
    }

private:
    Ref<Kelvo::Window> _window;
};

TEST_F(GUIGraphPictureTest, TheTitrationCurveGrowsAsPointsAreRecorded) {
    StartGUI(R"(<GUIPanel>
        <GUIImage Position="-300,-180" Size="600,360" ImageSource="Solid" Color="17,30,43"/>
        <GUIGraph Id="Graph" Title="pH against mL of NaOH" Type="Line" Position="-300,-180" Size="600,360" Depth="2"
                  TitleFontSize="27">
          <GUIGraphAxes>
            <GraphAxisX Min="0" Max="30" Interval="5" LabelFontSize="24" LineColor="150,172,190" IsGridVisible="true"/>
            <GraphAxisY Min="0" Max="14" Interval="7" LabelFontSize="24" LineColor="150,172,190" IsGridVisible="true"/>
          </GUIGraphAxes>
          <GraphData>
            <GUIGraphSeries Id="Curve" DataSource="{Binding History, ElementId=Data}" LineColor="255,120,195"
                            PointColor="255,225,242" LineWidth="0.5" PointWidth="7">
              <Values X="{Binding Volume}" Y="{Binding Ph}"/>
            </GUIGraphSeries>
          </GraphData>
        </GUIGraph></GUIPanel>)",
             R"(<DataSets><DataSet Id="Data"/></DataSets>)");
    auto& data = Find<ViewModels::DataSet>("Data");
    // Matches the line colour 255,120,195 but not the point colour 255,225,242, whose green is
    // above 170, nor the axes, whose red is 150. The count therefore measures the length of the
    // curve and not the number of its dots.
    const auto isPink = [](Kelvo::Color32 p) { return p.r > 200 && p.g < 170 && p.b > 150; };
    // Announces the collection after every row, as when readings come in one at a time.
    const auto add = [&](double volume, double ph) {
        const auto row = Make<ViewModels::DataSet::Row>();
        (*row)["Volume"] = volume;
        (*row)["Ph"] = ph;
        data.GetHistory()->Add(row);
        data.InvokePropertyChangedHandlersOnce(ViewModels::DataSet::HistoryProperty);
    };
    add(0, 1.2);
    add(5, 1.5);
    add(10, 1.9);
    // This picture has to be taken before the other rows are added. Its three points reach 10 on
    // an axis that ends at 30, and the eight that follow carry the line to the end.
    const int early = CountPixels(Draw("titration-curve-early"), isPink);
    for (const auto& [volume, ph] : std::vector<std::pair<double, double>>{
             {15, 2.6}, {18, 3.4}, {19.5, 4.5}, {20, 7}, {20.5, 10.2}, {22, 11.4}, {25, 12}, {30, 12.3}}) {
        add(volume, ph);
    }
    const Kelvo::Image picture = Draw("titration-curve");
    EXPECT_GT(early, 50);
    // Comparing the two pictures with each other avoids an exact pixel count, which would depend
    // on how edges are smoothed.
    EXPECT_GT(CountPixels(picture, isPink), early * 2);
    // Labels and axes in light colours on the dark screen.
    EXPECT_GT(CountPixels(picture, [](Kelvo::Color32 p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 300);
}

} // namespace
} // namespace Zemra::Zarar::Views::GUI
