/*
 * Compares adding ten points to a chart that already has 100 with adding ten to one that has 1000.
 * The lab starts a scene whose chart is bound to a content and an attribute, steps it, and then
 * records the starting points. The measured work goes through the same method as those starting
 * points, on a lab built anew for each round.
 */
#include "support/Ratio.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/containers/Content.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/charts/ChartViewTypes.h"

namespace Zemra::Zarar::Views::GUI {
namespace {

/// A chart that follows a simulated content, with a line that has recorded `points` values.
class ChartLab : public GUIViewFixture {
public:
    explicit ChartLab(int points) {
        RegisterChartViewMappings(GetRegistry());
        StartScene(
            R"(<Container Id="Dish"><Contents><Content Id="DishCells" Type="Cells" Amount="1"/></Contents></Container>)",
            R"(<ContentTypes><ContentType Id="Cells" Simulation="Growth"/></ContentTypes>
            <Simulations><Simulation Id="Growth" MinutesBetweenIterations="0.5"/></Simulations>
            <Attributes><Attribute Id="Heat" Value="0"/></Attributes>
            <GUI><GUIPanel Source="Dish"><GUIChart Id="Chart" Size="400,200" ImageSource="Solid">
              <GUIAxes Position="0,200"><GUIAxis Max="10" Interval="1"/><GUIAxis Max="10,100" Interval="5"/></GUIAxes>
              <GUIData Position="0,200" Content="{Binding Lookup.DishCells}">
                <GUISeries DataSource="{Binding Lookup.Heat.Value}"/></GUIData>
            </GUIChart></GUIPanel></GUI>)");
        Step(2);
        AddPoints(points);
    }

    void AddPoints(int count) {
        auto& content = Find<ViewModels::Content>("DishCells");
        auto& heat = Find<ViewModels::Attribute>("Heat");
        for (int point = 0; point < count; ++point) {
            // Values run from 1 to 7 and start over: point 0 gives 1, point 6 gives 7, point 7
            // gives 1 again. Neighbouring points in a run therefore always differ.
            heat.SetValue(1 + point % 7);
            content.SimulationIteration(content);
        }
    }

private:
    void TestBody() override {}
};

/// Each round in a fresh lab, which it keeps.
Bench::Rounds TenPointsAfter(int points) {
    // Both the preparation and the work it returns outlive this call, so they share ownership of
    // the lab.
    const auto lab = std::make_shared<std::optional<ChartLab>>();
    return Bench::RoundsOfPrepared([lab, points]() -> std::function<void()> {
        lab->reset();
        Testing::EndTest();
        Testing::BeginTest();
        lab->emplace(points);
        return [lab] { (*lab)->AddPoints(10); };
    });
}

} // namespace

RATIO(AddingAChartPointAtAThousandPoints, 2) {
    // Both sides add the same ten points, so a cost that did not depend on the chart's length
    // would give a ratio near 1.
    return Bench::RatioInTurns([] { return TenPointsAfter(100); }, [] { return TenPointsAfter(1000); });
}

} // namespace Zemra::Zarar::Views::GUI
