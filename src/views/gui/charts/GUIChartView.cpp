/*
 * Lays out a chart from three cooperating views: the chart itself, its data block and the series
 * in that block. They share one ChartManager, which holds the axis records and the list of
 * drawers. On showing, the chart gets the manager ready, shows the axes, then shows the data,
 * whose series each attach a drawer and hand it their scale. Recorded history reaches a drawer
 * later, through a late update action, while the chart's own hiding and reset go through the
 * manager. When an axis is logarithmic, the background grid is drawn as separate lines cloned from
 * the chart's image instead of as a tiled picture.
 */
#include "views/gui/charts/GUIChartView.h"

#include "core/bindings/Binding.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/object/Convert.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/chemistry/simulations/PlotData.h"
#include "views/gui/charts/ChartDrawers.h"
#include "views/gui/charts/ChartManager.h"
#include "views/gui/charts/GUIAxesView.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"

namespace Zemra::Zarar::Views::GUI {

using Components::BaseDrawer;
using Components::ChartDrawer;
using Components::ChartManager;
using ViewModels::GUI::GUIChart;
using ViewModels::GUI::GUIData;
using ViewModels::GUI::GUISeries;

namespace {

// Sprite widths for the logarithmic grid: the wide one marks each whole interval, the narrow one
// the steps between two intervals.
constexpr int MajorLineWidth = 3;
constexpr int MinorLineWidth = 1;

// Paths are resolved from the engine itself, not from the chart's view model. The result can be
// null, and SetupChartManager turns a null content binding into an error.
Ref<ChartManager::Binding> MakeRootBinding(IEngine& engine, const std::string& path) {
    return ViewModels::Base::GetMarkupExtensionFactory(&engine)->CreateBindingFromPath(Kit::Value(&engine), path);
}

/// The texts of a plot history, "[[Plots:...], [Plots:...]]", one for each plot: a plot's own text holds
/// brackets and commas, so the list is split where its brackets close at the outer level.
std::vector<std::string> SplitPlotHistory(const std::string& history) {
    // Given "[[Plots:a,b], [Plots:c]]", the outer pair is stripped first. The comma between a and
    // b is met at depth 1 and stays, the next one is at depth 0 and splits, so the result is
    // "[Plots:a,b]" and "[Plots:c]". The input has to carry that outer pair, because the strip
    // takes whatever brackets stand at both ends.
    std::vector<std::string> plots;
    const std::string trimmed(Text::Trim(history));
    std::string_view text = trimmed;
    if (text.starts_with('[') && text.ends_with(']')) {
        text = text.substr(1, text.size() - 2);
    }
    int depth = 0;
    bool isQuoted = false;
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        // Between single quotes, brackets and commas are plain text, so they neither change the
        // depth nor split.
        if (c == '\'') {
            isQuoted = !isQuoted;
        } else if (!isQuoted && c == '[') {
            ++depth;
        } else if (!isQuoted && c == ']') {
            --depth;
        } else if (!isQuoted && c == ',' && depth == 0) {
            plots.emplace_back(Text::Trim(text.substr(start, index - start)));
            start = index + 1;
        }
    }
    // No comma follows the final plot, so it is added here. For "" or "[]" nothing is left and the
    // list comes back empty.
    std::string last(Text::Trim(text.substr(start)));
    if (!last.empty()) {
        plots.push_back(std::move(last));
    }
    return plots;
}

} // namespace

// Chart.

void GUIChartView::Init(GUIChart& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.ChartReset += {this, &GUIChartView::ResetChart};
}

// The manager survives an ordinary hide and is let go only here; a later SetupChartManager would
// then build a new one.
void GUIChartView::ReleaseReferences() {
    _chartManager = nullptr;
    Super::ReleaseReferences();
}

GUIChart& GUIChartView::GetViewModel() const {
    return CastOrThrow<GUIChart>(GetViewable());
}

// Null when the chart has no axes. SetupChartManager and OnHide use that to leave the axes out.
Ptr<GUIAxesView> GUIChartView::GetAxesView() const {
    const Ptr<ViewModels::GUI::GUIAxes> axes = GetViewModel().GetGUIAxes();
    return axes ? Cast<GUIAxesView>(axes->GetView()) : nullptr;
}

Ptr<GUIDataView> GUIChartView::GetDataView() const {
    const Ptr<GUIData> data = GetViewModel().GetGUIData();
    return data ? Cast<GUIDataView>(data->GetView()) : nullptr;
}

// One logarithmic axis is enough to switch the whole chart to the drawn grid, even if its other
// axes are linear.
bool GUIChartView::IsLogarithmic() const {
    const Ptr<ViewModels::GUI::GUIAxes> axes = GetViewModel().GetGUIAxes();
    if (!axes) {
        return false;
    }
    for (const Ptr<ViewModels::GUI::GUIAxis> axis : *axes->GetAxes()) {
        if (axis->IsLogarithmic()) {
            return true;
        }
    }
    return false;
}

// With a logarithmic axis the image serves as the pattern for single grid lines, so it must not be
// tiled.
Model::Enums::SpriteType GUIChartView::GetTileMode() const {
    return IsLogarithmic() ? Model::Enums::SpriteType::Simple : Super::GetTileMode();
}

// The position passed in is ignored and the view's own GetPosition() is used; the data and series
// views do the same.
void GUIChartView::UpdatePosition(Model::Vector2 /*position*/) {
    Super::UpdatePosition(GetPosition());
}

// Order matters here. The manager must exist before the data is shown, since a series throws
// without one, and the axes come before the data because a series reads its scale from the axis
// records as it shows. A content path that gives no binding stops the showing with an exception.
void GUIChartView::SetupChartManager() {
    const Ptr<GUIDataView> dataView = GetDataView();
    const std::string path = dataView ? dataView->GetContentBindingPath() : std::string();
    const Ref<ChartManager::Binding> contentBinding = MakeRootBinding(GetEngineRoot(), path);
    if (!contentBinding) {
        throw ElementException(this, "Failed to find content with path:{0}", path);
    }
    // Built on the first showing and reused on later ones, so its state carries over from one
    // showing to the next.
    if (!_chartManager) {
        _chartManager = Make<ChartManager>(*contentBinding, GetAxesView(), GetViewModel().GetIterationSkip());
    }
    if (dataView && !dataView->GetXDataSourceBindingPath().empty()) {
        // The binding of the last showing stops following its source before the new one takes its place.
        if (const Ptr<ChartManager::Binding> earlier = _chartManager->GetXDataBinding()) {
            earlier->TearDown();
        }
        _chartManager->SetXDataBinding(MakeRootBinding(GetEngineRoot(), dataView->GetXDataSourceBindingPath()));
    }
    if (GetAxesView()) {
        GetViewModel().GetGUIAxes()->Show();
    }
    if (dataView) {
        GetViewModel().GetGUIData()->Show();
    }
}

void GUIChartView::OnShow() {
    SetupChartManager();
    Super::OnShow();
    if (!GetViewModel().GetImageSource().empty()) {
        if (const Ptr<Kelvo::GameObject> image = GetImageObject()) {
            Helpers::UITextureScroller& scroller = image->GetOrAddComponent<Helpers::UITextureScroller>();
            scroller.Direction = Helpers::UITextureScroller::Directions::Horizontal;
            _uiTextureScroller = scroller;
            _chartManager->GridScroller = scroller;
            const Model::Vector2 grid = GetViewModel().GetGridSize();
            _chartManager->GridSize = {grid.X, grid.Y};
        }
    }
    // Attached before Activate, so that an axis update raised during activation also redraws the
    // grid.
    _chartManager->AxisUpdated += {this, &GUIChartView::DrawBackgroundGrid};
    _chartManager->Activate();
}

void GUIChartView::OnHide() {
    if (GetAxesView() && GetViewModel().GetGUIAxes()->IsShowing()) {
        GetViewModel().GetGUIAxes()->Hide();
    }
    if (GetDataView() && GetViewModel().GetGUIData()->IsShowing()) {
        GetViewModel().GetGUIData()->Hide();
    }
    if (_chartManager) {
        // Each OnShow attaches this handler again to the same manager, so it has to come off here
        // or the attachments would pile up.
        _chartManager->AxisUpdated -= {this, &GUIChartView::DrawBackgroundGrid};
        _chartManager->Deactivate();
    }
    Super::OnHide();
}

// A reset may arrive before the first showing, when there is no manager yet; it then does nothing.
void GUIChartView::ResetChart() {
    if (_chartManager) {
        _chartManager->ResetChart();
        DrawBackgroundGrid(true);
    }
}

// Does nothing for a chart with linear axes only, whose tiled image is the grid. The x step is
// taken as the axis record holds it, while the y step is looked up among the sizes kept for each
// maximum.
void GUIChartView::DrawBackgroundGrid(bool isReset) {
    const Ptr<Kelvo::GameObject> image = GetImageObject();
    if (!IsLogarithmic() || !image || !_chartManager) {
        return;
    }
    const ChartManager::Axis& xAxis = _chartManager->XAxis;
    const float xStep = xAxis.IntervalSize;
    const std::shared_ptr<ChartManager::Axis>& yAxis = _chartManager->YAxes[0];
    float yStep = 0;
    if (yAxis) {
        // After a reset the first maximum counts again, whatever index the axis still holds. An
        // index past the end of the list gives a step of 0, which means no lines for this axis.
        // The step is also written back to the shared axis record.
        const int index = isReset ? 0 : yAxis->MaxValueIndex;
        yAxis->IntervalSize = index < static_cast<int>(yAxis->IntervalSizes.size()) ? yAxis->IntervalSizes[index] : 0;
        yStep = yAxis->IntervalSize;
    }
    const float yWidth = yAxis ? yAxis->Width : 0;
    // A step of zero would make the line count infinite, so such an axis is skipped. Lines placed
    // along one axis take the other axis's width as their length.
    if (xStep > 0 && std::isfinite(xStep)) {
        DrawBackgroundLines(true, xAxis.Logarithmic, xAxis.Width, xStep, yWidth);
    }
    if (yAxis && yStep > 0 && std::isfinite(yStep)) {
        DrawBackgroundLines(false, yAxis->Logarithmic, yAxis->Width, yStep, xAxis.Width);
    }
    // The image is only the pattern for the lines, so it is switched off once they are in place.
    image->SetActive(false);
}

// Places a major line at each interval, starting at 0. With a width of 500 and an interval of 120,
// the count is ceil(4.17) = 5 and the lines stand at 0, 120, 240, 360 and 480. With 480 and 120
// the count is 4, so there is none on the far edge.
void GUIChartView::DrawBackgroundLines(bool horizontalAxis, bool logarithmic, float maxWidth, float interval,
                                       float length) {
    const double count = std::ceil(maxWidth / interval);
    if (!std::isfinite(count) || count <= 0) {
        return;
    }
    std::vector<float> minorOffsets;
    if (logarithmic) {
        // On a logarithmic axis one interval spans a factor of ten, so 2 to 9 fall at their
        // base-10 logarithms. With an interval of 120, the line for 2 lies about 36 past its major
        // line and the line for 9 about 114.5.
        for (int k = 2; k <= 9; ++k) {
            minorOffsets.push_back(std::log10(static_cast<float>(k)));
        }
    }
    const std::string prefix = horizontalAxis ? "h" : "v";
    // The cap bounds the number of objects created when the interval is tiny compared with the
    // width.
    for (int j = 0; j < static_cast<int>(std::min(count, 10000.0)); ++j) {
        const std::string name = prefix + "line_" + ToText(j);
        DrawBackgroundLine(name, horizontalAxis, static_cast<float>(j) * interval, MajorLineWidth,
                           static_cast<int>(length));
        for (std::size_t k = 0; k < minorOffsets.size(); ++k) {
            DrawBackgroundLine(name + "." + ToText(static_cast<int>(k)), horizontalAxis,
                               (minorOffsets[k] + static_cast<float>(j)) * interval, MinorLineWidth,
                               static_cast<int>(length));
        }
    }
}

// The name is the line's identity: a redraw finds the line made earlier and moves it, and clones
// the image only for a name not met before. Names must therefore stay unique within the chart,
// which the "h" and "v" prefixes and the minor suffix see to.
void GUIChartView::DrawBackgroundLine(const std::string& name, bool horizontal, float position, int width, int length) {
    Kelvo::GameObject& chartObject = *GetGameObject();
    Ptr<Kelvo::GameObject> line = Helpers::Extensions::KelvoExtensions::FindChildRecursively(chartObject, name);
    if (!line) {
        const Ptr<Kelvo::GameObject> image = GetImageObject();
        if (!image) {
            return;
        }
        line = image->Instantiate(&chartObject.GetTransform());
        line->SetName(name);
    }
    // A clone may come from an image that an earlier pass has switched off, so the line is
    // switched on explicitly.
    line->SetActive(true);
    Kelvo::Transform& transform = line->GetTransform();
    transform.SetParent(&chartObject.GetTransform(), false);
    const float z = chartObject.GetTransform().GetLocalPosition().z;
    transform.SetLocalPosition(horizontal ? Kelvo::Vector3{position, 0, z} : Kelvo::Vector3{0, position, z});
    // The sprite's height is the length of the line, so a line for the y axis is the same upright
    // sprite turned by a quarter. The bottom pivot makes it grow from its position on the axis,
    // not from its middle.
    transform.SetLocalEulerAngles(horizontal ? Kelvo::Vector3{0, 0, 0} : Kelvo::Vector3{0, 0, -90});
    transform.SetLocalScale({1, 1, 1});
    if (const Ptr<Kelvo::UISprite> sprite = line->GetComponent<Kelvo::UISprite>()) {
        sprite->SetPivot(Kelvo::Pivot::Bottom);
        sprite->SetHeight(length);
        sprite->SetWidth(width);
    }
}

// Data.

GUIData& GUIDataView::GetViewModel() const {
    return CastOrThrow<GUIData>(GetViewable());
}

void GUIDataView::UpdatePosition(Model::Vector2 /*position*/) {
    Super::UpdatePosition(GetPosition());
}

void GUIDataView::OnShow() {
    for (const Ptr<GUISeries> series : *GetViewModel().GetSeries()) {
        series->Activate();
        series->Show();
    }
    Super::OnShow();
}

// Series are taken down before the data block itself, in the reverse order of OnShow: hidden
// first, then deactivated. Each step is checked separately, since a series may be active without
// showing.
void GUIDataView::Hide() {
    for (const Ptr<GUISeries> series : *GetViewModel().GetSeries()) {
        if (series->IsShowing()) {
            series->Hide();
        }
        if (series->IsActive()) {
            series->Deactivate();
        }
    }
    Super::Hide();
}

// Series.

GUISeries& GUISeriesView::GetViewModel() const {
    return CastOrThrow<GUISeries>(GetViewable());
}

Ptr<GUIChartView> GUISeriesView::GetParentChartView() const {
    return GetParent<GUIChartView>();
}

Ptr<GUIDataView> GUISeriesView::GetParentDataView() const {
    return GetParent<GUIDataView>();
}

Model::Vector2 GUISeriesView::GetParentSize() const {
    const Ptr<GUIChart> chart = GetViewModel().GetParent<GUIChart>();
    return chart ? chart->GetSize() : Model::Vector2{};
}

Ptr<ChartManager> GUISeriesView::GetChartManager() const {
    const Ptr<GUIChartView> chart = GetParentChartView();
    return chart ? chart->GetChartManager() : nullptr;
}

// Length on screen of one unit on the x axis: an interval of 5 drawn 60 long gives 12. It is 0
// without a manager or while the interval is 0, which also avoids the division.
float GUISeriesView::GetLineLength() const {
    const Ptr<ChartManager> manager = GetChartManager();
    if (!manager || manager->XAxis.Interval == 0) {
        return 0;
    }
    return manager->XAxis.IntervalSize / manager->XAxis.Interval;
}

void GUISeriesView::UpdatePosition(Model::Vector2 /*position*/) {
    Super::UpdatePosition(GetPosition());
}

// Adds a new component on each call. LoadHistory later casts the drawer back to its own type, so
// the choice made here decides how history is read.
BaseDrawer& GUISeriesView::AddWidget() {
    Kelvo::GameObject& object = *GetGameObject();
    switch (GetViewModel().GetType()) {
    case Model::Enums::SeriesTypes::Plot:
        return object.AddComponent<Components::PlotDrawer>();
    case Model::Enums::SeriesTypes::Chart:
        return object.AddComponent<Components::ChartDrawer>();
    case Model::Enums::SeriesTypes::Scatter:
        return object.AddComponent<Components::ScatterPlotDrawer>();
    }
    throw ElementException(this, "Type ({0}) is not recognized in <Series> ({1})", ToText(GetViewModel().GetType()),
                           GetViewModel().GetId());
}

// Starts at the view model itself and climbs through its parents, so the nearest source wins: a
// series without one takes the data block's, and failing that the chart's.
std::string GUISeriesView::GetImageSource(const ViewModels::GUIBase& viewModel) const {
    for (Ptr<const ViewModels::GUIBase> each = &viewModel; each; each = each->GetParent<ViewModels::GUIBase>()) {
        if (!each->GetImageSource().empty()) {
            return each->GetImageSource();
        }
    }
    throw PlatformException(
        "Failed to find ImageSource for {0}:{1}.\nYou need to specify an ImageSource in the GUI itself or one of it's "
        "parents",
        RuntimeType().GetName(), GetViewModel().GetId());
}

void GUISeriesView::RecalculateSize() {
    GetViewModel().SetSize({GetLineLength(), GetViewModel().GetThickness()});
}

// Sets how far one unit of y reaches on screen: an interval of 25 drawn 50 high gives a multiplier
// of 2, and an interval of 0 gives 0. OnShow must have stored the drawer in _widget first. If the
// axis is absent, the drawer keeps the multiplier it has.
void GUISeriesView::ApplyYAxisScale() {
    const Ptr<ChartManager> manager = GetChartManager();
    const std::shared_ptr<ChartManager::Axis>& axis = manager->YAxes[GetViewModel().GetUseSecondaryAxis() ? 1 : 0];
    if (!axis) {
        return;
    }
    axis->IntervalSize = axis->GetCurrentIntervalSize();
    _widget->YAxisMultiplier = axis->Interval != 0 ? axis->IntervalSize / axis->Interval : 0;
}

void GUISeriesView::OnShow() {
    const Ptr<ChartManager> manager = GetChartManager();
    if (!manager) {
        throw ElementException(this, "Series {0} is not inside a chart.", GetViewModel().GetId());
    }
    BaseDrawer& drawer = AddWidget();
    drawer.Source = GetViewModel().GetDataSource();
    drawer.SetSeriesViewViewModel(this);
    drawer.SetDataViewViewModel(GetParentDataView());
    manager->ChartDrawers.emplace_back(drawer);
    _widget = drawer;
    Follow(GUISeries::ThicknessProperty, {this, &GUISeriesView::ThicknessChangedHandler});
    Super::OnShow();
    GetViewModel().SetImageSource(GetImageSource(GetViewModel()));
    RecalculateSize();
    // Checked before scaling, because ApplyYAxisScale passes over an absent axis without a word.
    if (GetViewModel().GetUseSecondaryAxis() && !manager->YAxes[1]) {
        const Ptr<GUIChartView> chart = GetParentChartView();
        throw ElementException(this, "Secondary Y Axis is not defined in Chart: {0}, please check engine.xml",
                               chart ? chart->GetViewModel().GetId() : std::string());
    }
    ApplyYAxisScale();
    drawer.SetTemplate(GetImageObject());
    drawer.SetXAxisMultiplier(GetLineLength());
    drawer.Manager = manager;
    // Late in a following frame, or at once should a live value come first, so that it follows the history.
    drawer.RegisterLateUpdateAction([view = Weak<GUISeriesView>(this)] {
        if (view) {
            view->LoadHistory();
        }
    });
}

// Plot series turn each recorded plot into a PlotData under the keys "History_0", "History_1" and
// so on. The others read a flat list of numbers.
void GUISeriesView::LoadHistory() {
    if (!_widget) {
        return;
    }
    GUISeries& series = GetViewModel();
    if (series.GetType() == Model::Enums::SeriesTypes::Plot) {
        const Ptr<Components::PlotDrawer> plotDrawer = Cast<Components::PlotDrawer>(_widget.Get());
        if (series.GetHistory().empty() || !plotDrawer) {
            return;
        }
        Components::PlotDrawer::Plots histories;
        int index = 0;
        for (const std::string& text : SplitPlotHistory(series.GetHistory())) {
            const auto plot = Make<ViewModels::Simulators::PlotData>(text);
            histories["History_" + ToText(index++)] = plot;
        }
        if (!histories.IsEmpty()) {
            plotDrawer->AddHistoryPoints(histories);
        }
        return;
    }
    // The axis may have changed its interval since OnShow, so the scale is worked out again. This
    // and the limits below are set even without any history, because live values are drawn with
    // them too.
    ApplyYAxisScale();
    const Ptr<ChartDrawer> lineDrawer = Cast<ChartDrawer>(_widget.Get());
    const Ptr<ChartManager> manager = GetChartManager();
    if (lineDrawer && manager) {
        lineDrawer->IsSecondaryYAxis = series.GetUseSecondaryAxis();
        lineDrawer->WidthLimit = static_cast<int>(std::floor(GetParentSize().X));
        const std::shared_ptr<ChartManager::Axis>& axis = manager->YAxes[series.GetUseSecondaryAxis() ? 1 : 0];
        if (axis) {
            lineDrawer->SetMaximumValue(axis->MaximumValue);
        }
    }
    if (series.GetHistory().empty() || !lineDrawer) {
        return;
    }
    const std::vector<float> values = GetHistory<float>(series.GetHistory());
    const Ptr<GUIDataView> dataView = GetParentDataView();
    const std::string xHistory = dataView ? dataView->GetXAxisHistory() : std::string();
    // X values are recorded as numbers with fractions, and read back as such.
    if (xHistory.empty()) {
        lineDrawer->AddHistoryPoints(values);
    } else {
        lineDrawer->AddHistoryPoints(values, GetHistory<float>(xHistory), false);
    }
}

// Brackets are dropped wherever they stand and blank pieces are skipped, so "[1, 2.5, ]" gives 1
// and 2.5. Nested lists would be flattened into one.
template <class T>
std::vector<T> GUISeriesView::GetHistory(const std::string& value) {
    const std::string text = Text::Replace(Text::Replace(value, "[", ""), "]", "");
    std::vector<T> items;
    for (const std::string& piece : Text::Split(text, ',')) {
        if (Text::Trim(piece).empty()) {
            continue;
        }
        if constexpr (std::is_same_v<T, float>) {
            items.push_back(Number::ParseFloat(Text::Trim(piece)));
        } else {
            items.push_back(static_cast<T>(Number::ParseInt(Text::Trim(piece))));
        }
    }
    return items;
}

// The template's body is visible only in this source file, so other callers can link to just these
// two forms; a further type needs its own line here.
template std::vector<float> GUISeriesView::GetHistory<float>(const std::string& value);
template std::vector<int> GUISeriesView::GetHistory<int>(const std::string& value);

// A size change can arrive before the first showing or after a hide, when there is no drawer to
// redraw.
void GUISeriesView::UpdateSize() {
    Super::UpdateSize();
    if (_widget) {
        _widget->RedrawChart();
    }
}

void GUISeriesView::OnHide() {
    _widget = nullptr;
    Super::OnHide();
}

} // namespace Zemra::Zarar::Views::GUI
