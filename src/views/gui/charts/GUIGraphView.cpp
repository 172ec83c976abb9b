/*
 * Shows a graph view model through an object copied from a template chosen by graph type: an axis
 * graph for lines, bars and scatter plots, or a pie graph. Showing the view builds the object and
 * sets what is known at once, then starts a routine on the graph component that does the rest over
 * the following frames. Later changes arrive through handlers on the graph, its axes, its series
 * and its pie settings, and are copied to the object that exists at that moment. Those handlers
 * and routines look the component up again when they run, since a change of type replaces the
 * object. Hiding the view removes the axis, pie and series handlers before it destroys the object.
 */
#include "views/gui/charts/GUIGraphView.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "localization/fonts/FontScaler.h"
#include "platform/assets/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graph/UIAxisGraph.h"
#include "platform/widgets/graph/UIPieGraph.h"
#include "platform/widgets/graphics/UILabel.h"
#include "views/common/JvdModelExtensions.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
using Kelvo::UIAxisGraph;
using Kelvo::UIPieGraph;
using ViewModels::GUI::GUIGraph;
using ViewModels::GUI::GUIGraphAxis;
using ViewModels::GUI::GUIGraphPie;
using ViewModels::GUI::GUIGraphSeries;

namespace {

// OnShow and OnHide both walk this list, so that exactly the handlers that were added are removed
// again. A property added here also needs a branch in OnAxisChanged, which tells properties apart
// by address. Font sizes are not in the list: they are read only while the graph is built.
const std::vector<const DependencyProperty*>& GetFollowedAxisProperties() {
    static const std::vector<const DependencyProperty*> properties{
        &GUIGraphAxis::TitleProperty,       &GUIGraphAxis::MinProperty,         &GUIGraphAxis::MaxProperty,
        &GUIGraphAxis::IntervalProperty,    &GUIGraphAxis::TitleOffsetProperty, &GUIGraphAxis::LineColorProperty,
        &GUIGraphAxis::LabelColorProperty,  &GUIGraphAxis::TitleColorProperty,  &GUIGraphAxis::IsGridVisibleProperty,
        &GUIGraphAxis::CustomLabelsProperty};
    return properties;
}

// Labels, colors and the data source are not listed, because they are announced by events of their
// own, which OnShow subscribes to separately. A property added here needs a branch in
// OnPieChanged.
const std::vector<const DependencyProperty*>& GetFollowedPieProperties() {
    static const std::vector<const DependencyProperty*> properties{
        &GUIGraphPie::BackgroundOffsetProperty,   &GUIGraphPie::MaxSliceProperty,
        &GUIGraphPie::IncludeOthersProperty,      &GUIGraphPie::IncludeOthersColorProperty,
        &GUIGraphPie::IncludeOthersLabelProperty, &GUIGraphPie::IsLegendVisibleProperty,
        &GUIGraphPie::LegendPositionProperty};
    return properties;
}

/// Numbers within this share of a step of the maximum still get their label, against rounding.
constexpr double LabelTolerance = 1e-4;

// Returns a reference into the graph, so writes through it change the graph itself and it must not
// outlive the graph.
Kelvo::GraphAxis& AxisOf(UIAxisGraph& graph, bool isX) {
    return isX ? graph.XAxis : graph.YAxis;
}

/// The shortest text that reads back as the same single float, so that sums show no rounding noise.
std::string ToLabelText(double value) {
    const auto single = static_cast<float>(value);
    // Negative zero also compares equal to 0, so it is replaced by plain zero and cannot show a
    // minus sign.
    return ToText(single == 0 ? 0.0f : single);
}

// A series without recorded values gives an empty list, which clears the points shown, rather than
// being treated as an error.
std::vector<Kelvo::Vector2> ToKelvoPoints(const std::optional<std::vector<Model::Vector2>>& points) {
    std::vector<Kelvo::Vector2> converted;
    if (points) {
        for (const Model::Vector2 point : *points) {
            converted.emplace_back(point.X, point.Y);
        }
    }
    return converted;
}

// Copies the items, so the result does not change with the collection. A null collection gives an
// empty list, which lets callers pass on optional collections unchecked.
template <class T>
std::vector<T> ItemsOf(Ptr<const ObservableCollection<T>> collection) {
    std::vector<T> items;
    if (collection) {
        for (int index = 0; index < collection->GetCount(); ++index) {
            items.push_back(collection->At(index));
        }
    }
    return items;
}

} // namespace

void GUIGraphView::Init(GUIGraph& viewModel, Ptr<IView> parent) {
    // LoadPrefabFromResourcesFolder looks the path up by graph type, so a new type needs an entry
    // here before it can be shown.
    PrefabPaths = {{GraphType::Line, "Graphs/LineGraph"},
                   {GraphType::Bar, "Graphs/BarGraph"},
                   {GraphType::ScatterPlot, "Graphs/ScatterPlotGraph"},
                   {GraphType::Pie, "Graphs/PieGraph"}};
    Super::Init(viewModel, parent);
}

GUIGraph& GUIGraphView::GetViewModel() const {
    return CastOrThrow<GUIGraph>(GetViewable());
}

// Null while no object is built, and also when the object has no axis graph, as with a pie.
// Callers use this to skip axis work on the wrong kind of graph.
Ptr<UIAxisGraph> GUIGraphView::GetAxisGraph() const {
    return _graphGameObject ? _graphGameObject->GetComponent<UIAxisGraph>() : nullptr;
}

Ptr<UIPieGraph> GUIGraphView::GetPieGraph() const {
    return _graphGameObject ? _graphGameObject->GetComponent<UIPieGraph>() : nullptr;
}

void GUIGraphView::OnShow() {
    Super::OnShow();
    // The object is built from the current values first; the handlers below only have to deal with
    // later changes.
    LoadPrefabFromResourcesFolder();

    GUIGraph& graph = GetViewModel();
    // The handler asks for the graph on each call instead of keeping it, because OnTypeChanged may
    // have put another object, possibly a pie, in its place.
    Follow(GUIGraph::TitleProperty, {this, [this] {
                                         if (const Ptr<UIAxisGraph> axisGraph = GetAxisGraph()) {
                                             axisGraph->Title = GetViewModel().GetTitleDisplay();
                                         }
                                     }});
    Follow(GUIGraph::FontPathProperty, {this, [this] { UpdateFont(); }});
    Follow(GUIGraph::TypeProperty, {this, &GUIGraphView::OnTypeChanged});
    Follow(GUIGraph::TitleColorProperty, {this, [this] {
                                              if (const Ptr<UIAxisGraph> axisGraph = GetAxisGraph()) {
                                                  UpdateTitleColor(*axisGraph);
                                              }
                                          }});
    Follow(GUIGraph::BarWidthProperty, {this, [this] {
                                            if (const Ptr<UIAxisGraph> axisGraph = GetAxisGraph()) {
                                                axisGraph->BarWidth = GetViewModel().GetBarWidth();
                                            }
                                        }});

    // The axes are remembered weakly, so that OnHide unsubscribes from the very axes subscribed to
    // here, even if the view model holds others by then, and skips those that no longer exist.
    _followedAxes.clear();
    if (const Ptr<ViewModels::GUI::GUIGraphAxes> axes = graph.GetGUIGraphAxes()) {
        for (const Weak<GUIGraphAxis>& axis : axes->GetAxisList()) {
            if (axis) {
                for (const DependencyProperty* property : GetFollowedAxisProperties()) {
                    axis->AddHandler(*property, {this, &GUIGraphView::OnAxisChanged});
                }
                _followedAxes.push_back(axis);
            }
        }
    }
    // The pie settings are followed whatever the current type is, so they need no new subscription
    // when the type changes to a pie. Their handlers do nothing while no pie graph is shown.
    if (const Ptr<GUIGraphPie> pie = graph.GetGUIGraphPie()) {
        for (const DependencyProperty* property : GetFollowedPieProperties()) {
            pie->AddHandler(*property, {this, &GUIGraphView::OnPieChanged});
        }
        pie->LabelsChanged += {this, &GUIGraphView::OnPieLabelsChanged};
        pie->ColorsChanged += {this, &GUIGraphView::OnPieColorsChanged};
        pie->DataSourceChanged += {this, &GUIGraphView::OnPieDataSourceChanged};
        _followedPie = pie;
    }
}

void GUIGraphView::OnHide() {
    for (const Weak<GUIGraphAxis>& axis : _followedAxes) {
        if (axis) {
            for (const DependencyProperty* property : GetFollowedAxisProperties()) {
                axis->RemoveHandler(*property, {this, &GUIGraphView::OnAxisChanged});
            }
        }
    }
    _followedAxes.clear();
    if (_followedPie) {
        for (const DependencyProperty* property : GetFollowedPieProperties()) {
            _followedPie->RemoveHandler(*property, {this, &GUIGraphView::OnPieChanged});
        }
        _followedPie->LabelsChanged -= {this, &GUIGraphView::OnPieLabelsChanged};
        _followedPie->ColorsChanged -= {this, &GUIGraphView::OnPieColorsChanged};
        _followedPie->DataSourceChanged -= {this, &GUIGraphView::OnPieDataSourceChanged};
        _followedPie = nullptr;
    }
    StopFollowingSeries();
    DestroyGraphObject();
    Super::OnHide();
}

// Clearing the list makes a second call harmless. DoSetupGraph relies on this before it subscribes
// again, so that a series does not keep an earlier handler beside the new one.
void GUIGraphView::StopFollowingSeries() {
    for (const Weak<GUIGraphSeries>& series : _followedSeries) {
        if (series) {
            series->DataValuesChanged -= {this, &GUIGraphView::OnSeriesDataValuesChanged};
        }
    }
    _followedSeries.clear();
}

// Does nothing when no object is built. Series handlers are not touched here, so callers stop
// following the series first.
void GUIGraphView::DestroyGraphObject() {
    if (_graphGameObject) {
        _graphGameObject->Destroy();
        _graphGameObject = nullptr;
        Kelvo::SceneManager::UnloadUnusedAssets();
    }
}

// Builds the object for the current type without removing an earlier one; OnTypeChanged destroys
// that first. A template that cannot be loaded raises an exception, and the view is then left
// without a new object.
void GUIGraphView::LoadPrefabFromResourcesFolder() {
    GUIGraph& graph = GetViewModel();
    const Ptr<Kelvo::GameObject> original = Kelvo::Resources::Load<Kelvo::GameObject>(PrefabPaths.at(graph.GetType()));
    if (!original) {
        throw PlatformException("Cannot load the graph template \"{0}\".", PrefabPaths.at(graph.GetType()));
    }
    Kelvo::GameObject& object = original->Instantiate(&GetGameObject()->GetTransform());
    object.SetLayer(GetLayer());
    object.GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    // Must be set before the graph is configured, because ApplyLegend and the setup routines find
    // the graph through this member.
    _graphGameObject = object;

    if (graph.GetType() == GraphType::Pie) {
        if (const Ptr<UIPieGraph> pie = object.GetComponent<UIPieGraph>()) {
            if (const Ptr<GUIGraphPie> settings = graph.GetGUIGraphPie()) {
                // The pie is redrawn by explicit Refresh calls instead, after a whole group of
                // settings has been written.
                pie->AutoRefresh = false;
                ApplyPie(*pie, *settings);
                ApplyLegend(*settings);
            }
            // The routine runs on the pie component and is started even without settings, since
            // size, font and depth still have to be applied.
            pie->StartRoutine(SetupPie());
        }
        return;
    }
    // A template without an axis graph stays in the scene as it is, with nothing more configured.
    const Ptr<UIAxisGraph> axisGraph = object.GetComponent<UIAxisGraph>();
    if (!axisGraph) {
        return;
    }
    axisGraph->Title = graph.GetTitleDisplay();
    axisGraph->BarWidth = graph.GetBarWidth();
    UpdateTitleColor(*axisGraph);
    UpdateTitleFontSize(*axisGraph);
    if (const Ptr<ViewModels::GUI::GUIGraphAxes> axes = graph.GetGUIGraphAxes()) {
        if (const Ptr<GUIGraphAxis> x = axes->GetGraphAxisX()) {
            SetupAxis(*axisGraph, *x, true);
        }
        if (const Ptr<GUIGraphAxis> y = axes->GetGraphAxisY()) {
            SetupAxis(*axisGraph, *y, false);
        }
    }
    // Size, series and axis colors are left to this routine, which starts its work only at the end
    // of the frame.
    axisGraph->StartRoutine(SetupGraph());
}

// Copies one axis to the graph. The title offset is negated and applied across the axis: an offset
// of 30 becomes y = -30 for the X axis and x = -30 for the Y axis. OnAxisChanged uses the same
// rule, so the two must be changed together.
void GUIGraphView::SetupAxis(UIAxisGraph& graph, GUIGraphAxis& axis, bool isX) {
    Kelvo::GraphAxis& target = AxisOf(graph, isX);
    target.Labels.clear();
    target.LabelSpacing = 10;
    target.Min = axis.GetMin();
    target.Max = axis.GetMax();
    // The labels come from UpdateAxisTicks at the end of this method, so the graph is told not to
    // work out its own.
    target.DerivesLabels = false;
    target.Title = axis.GetTitle();
    (isX ? target.TitleOffset.y : target.TitleOffset.x) = -axis.GetTitleOffset();
    target.HidesGrid = !axis.IsGridVisible();
    if (const Ptr<Kelvo::GameObject> title = graph.GetAxisObjects(isX).Title) {
        if (const Ptr<Kelvo::UILabel> label = title->GetComponentInChildren<Kelvo::UILabel>(true)) {
            label->SetColor(ToKelvoColor(axis.GetTitleColor()));
            Helpers::FontScaler::ApplyAdjustedFontSize(*label, axis.GetTitleFontSize());
        }
    }
    UpdateAxisTicks(graph, isX, axis.GetMin(), axis.GetMax(), axis.GetInterval(), axis.GetCustomLabels());
}

// Counts both ends: from 0 to 10 in steps of 2.5 there are 4 steps and so 5 ticks. Rounding to the
// nearest whole number absorbs float error, as when 1 / 0.1f comes out just under 10. The clamp
// keeps the conversion to int in range, and a quotient that is infinite or not a number gives 0.
int GUIGraphView::CountAxisTicks(float min, float max, float interval) {
    const double steps = std::nearbyint((static_cast<double>(max) - min) / interval);
    return std::isfinite(steps) ? static_cast<int>(std::clamp(steps, -1e6, 1e6)) + 1 : 0;
}

// Custom labels replace the numbers only on a bar graph and only when there is at least one; on
// other types they are ignored. Otherwise the labels run from the minimum in steps of the
// interval: 0 to 10 by 2.5 gives 0, 2.5, 5, 7.5 and 10. An interval that is not positive gives
// none.
std::vector<std::string> GUIGraphView::MakeAxisLabels(GraphType type, float min, float max, float interval,
                                                      Ptr<const ObservableCollection<std::string>> customLabels) {
    if (customLabels && customLabels->GetCount() > 0 && type == GraphType::Bar) {
        return ItemsOf(customLabels);
    }
    std::vector<std::string> labels;
    if (!(interval > 0)) {
        return labels;
    }
    // Each label is computed from the minimum, so that the rounding of a step does not add up.
    const double steps = (static_cast<double>(max) - min) / interval;
    // Rounded down, not towards zero: a minimum above the maximum gives no label at all.
    const double last = std::floor(std::min(steps + LabelTolerance, 1e6));
    // The last index is included. For 0 to 1 by 0.1f, the steps come to about 9.99999985; the
    // tolerance lifts that above 10, so the label for 1 is kept and there are 11 labels. The cap
    // of 1e6 bounds the loop when the interval is tiny against the range.
    for (int index = 0; index <= static_cast<int>(last); ++index) {
        labels.push_back(ToLabelText(min + static_cast<double>(index) * interval));
    }
    return labels;
}

// Sets the tick count and the labels together from the same range, so it has to run again whenever
// the minimum, maximum, interval or custom labels change.
void GUIGraphView::UpdateAxisTicks(UIAxisGraph& graph, bool isX, float min, float max, float interval,
                                   Ptr<const ObservableCollection<std::string>> customLabels) const {
    Kelvo::GraphAxis& axis = AxisOf(graph, isX);
    // Written as a negation so that an interval that is not a number is caught as well as zero and
    // negative ones. The axis is then left without ticks and labels, and the rest of the graph is
    // still shown.
    if (!(interval > 0)) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("The Interval of the {0} axis of Graph {1} must be greater than 0.",
                                     isX ? "X" : "Y", GetViewModel().GetId()));
        axis.TickCount = 0;
        axis.Labels.clear();
        return;
    }
    axis.TickCount = CountAxisTicks(min, max, interval);
    axis.Labels = MakeAxisLabels(GetViewModel().GetType(), min, max, interval, customLabels);
}

// Spreads the setup over several frames. Font and depth are applied to the labels and widgets
// found at that moment, so they come a frame after the graph has been refreshed.
Routine GUIGraphView::SetupGraph() {
    co_yield WaitForEndOfFrame{};
    // The graph is looked up after the wait, not before it, because the object may have been
    // destroyed or replaced meanwhile.
    if (const Ptr<UIAxisGraph> graph = GetAxisGraph()) {
        DoSetupGraph(*graph);
    }
    co_yield WaitForEndOfFrame{};
    UpdateFont();
    UpdateDepth();
    co_yield WaitForEndOfFrame{};
    UpdateVisibility();
}

// A width or height that is not positive keeps the widget's own: a size of 400 by 0 on a widget of
// 600 by 300 asks for 400 by 300. UpdateSize passes false for the alignment, which leaves the
// object's position alone.
void GUIGraphView::ResizeGraph(bool align) {
    const Ptr<Kelvo::UIWidget> widget = _graphGameObject ? _graphGameObject->GetComponent<Kelvo::UIWidget>() : nullptr;
    if (!widget) {
        return;
    }
    const Model::Vector2 size = GetViewModel().GetSize();
    const Kelvo::Vector2 target{size.X > 0 ? size.X : static_cast<float>(widget->GetWidth()),
                                size.Y > 0 ? size.Y : static_cast<float>(widget->GetHeight())};
    Helpers::Extensions::JvdModelExtensions::SetSize(*widget, target, Model::GUI::GUIWidgetResizeMode::Stretch);
    // The position is worked out from the widget's size as read back after resizing, not from the
    // requested one.
    if (align) {
        SetAlign(_graphGameObject->GetTransform(),
                 {static_cast<float>(widget->GetWidth()), static_cast<float>(widget->GetHeight())}, GetPivot());
    }
}

// Writes layout, series and axis colors and then refreshes the graph once. It may run again on the
// same graph, since the series are rebuilt from nothing.
void GUIGraphView::DoSetupGraph(UIAxisGraph& graph) {
    ResizeGraph(true);
    graph.XAxis.HasArrow = false;
    graph.YAxis.HasArrow = false;
    graph.PaddingLeftRight = {65, 60};
    graph.PaddingTopBottom = {40, 60};
    graph.GetLegend().IsHidden = true;

    GUIGraph& viewModel = GetViewModel();
    // Without a data collection the graph keeps the series it already has. With an empty one, they
    // are all removed.
    if (const Ptr<BaseCollection<GUIGraphSeries>> data = viewModel.GetGraphData()) {
        StopFollowingSeries();
        graph.Series.clear();
        for (const Ptr<GUIGraphSeries> series : *data) {
            Kelvo::GraphSeries& added = graph.Series.emplace_back();
            // The id doubles as the key by which OnSeriesDataValuesChanged finds the shown series
            // again, so the two must stay the same.
            added.Name = series->GetId();
            added.LineColor = ToKelvoColor(series->GetLineColor());
            added.PointColor = ToKelvoColor(series->GetPointColor());
            added.Points = ToKelvoPoints(series->GetDataValues());
            // A scatter plot is an ordinary series whose connecting lines are hidden.
            added.HidesLines = viewModel.GetType() == GraphType::ScatterPlot;
            added.PointWidth = series->GetPointWidth();
            added.LineWidth = series->GetLineWidth();
            // Only the values are followed; changes to a series' colors or widths show when the
            // graph is next built.
            series->DataValuesChanged += {this, &GUIGraphView::OnSeriesDataValuesChanged};
            _followedSeries.emplace_back(series);
        }
    }
    if (const Ptr<ViewModels::GUI::GUIGraphAxes> axes = viewModel.GetGUIGraphAxes()) {
        for (const bool isX : {true, false}) {
            const Ptr<GUIGraphAxis> axis = isX ? axes->GetGraphAxisX() : axes->GetGraphAxisY();
            if (axis) {
                UpdateAxisTextColor(graph.GetAxisObjects(isX).LabelRoot, axis->GetLabelColor());
                UpdateAxisFontSize(graph.GetAxisObjects(isX).LabelRoot, axis->GetLabelFontSize());
                UpdateAxisLineColor(graph, isX, axis->GetLineColor());
            }
        }
    }
    graph.Refresh();
}

void GUIGraphView::SetAlign(Kelvo::Transform& transform, Kelvo::Vector2 size, Kelvo::Pivot pivot) {
    transform.SetLocalPosition(GetAlignedPosition(size, pivot));
}

// For a graph of 400 by 200 with a top left pivot the result is (200, -100). Its left edge is then
// at 200 - 200 = 0 and its top edge at -100 + 100 = 0, with y pointing up.
Kelvo::Vector3 GUIGraphView::GetAlignedPosition(Kelvo::Vector2 size, Kelvo::Pivot pivot) {
    // The graph's middle is at its object's origin; the pivot's corner must come there instead.
    const float halfWidth = size.x / 2;
    const float halfHeight = size.y / 2;
    switch (pivot) {
    case Kelvo::Pivot::TopLeft:
        return {halfWidth, -halfHeight, 0};
    case Kelvo::Pivot::Top:
        return {0, -halfHeight, 0};
    case Kelvo::Pivot::TopRight:
        return {-halfWidth, -halfHeight, 0};
    case Kelvo::Pivot::Left:
        return {halfWidth, 0, 0};
    case Kelvo::Pivot::Center:
        return {0, 0, 0};
    case Kelvo::Pivot::Right:
        return {-halfWidth, 0, 0};
    case Kelvo::Pivot::BottomLeft:
        return {halfWidth, halfHeight, 0};
    case Kelvo::Pivot::Bottom:
        return {0, halfHeight, 0};
    case Kelvo::Pivot::BottomRight:
        return {-halfWidth, halfHeight, 0};
    }
    // Reached only for a value outside the cases above.
    return {};
}

void GUIGraphView::UpdateAlign(Kelvo::Pivot pivot) {
    const Ptr<Kelvo::UIWidget> widget = _graphGameObject ? _graphGameObject->GetComponent<Kelvo::UIWidget>() : nullptr;
    if (widget) {
        SetAlign(_graphGameObject->GetTransform(),
                 {static_cast<float>(widget->GetWidth()), static_cast<float>(widget->GetHeight())}, pivot);
    }
}

void GUIGraphView::UpdateSize() {
    ResizeGraph(false);
}

// Gives all widgets of the graph the view model's depth. Widgets made afterwards are not covered,
// which is why this is called again after a pie refresh or new series values.
void GUIGraphView::UpdateDepth() {
    if (!_graphGameObject) {
        return;
    }
    for (const Ptr<Kelvo::UIWidget> widget : _graphGameObject->GetComponentsInChildren<Kelvo::UIWidget>(true)) {
        widget->SetDepth(GetViewModel().GetDepth());
    }
    if (const Ptr<UIAxisGraph> graph = GetAxisGraph()) {
        for (const bool isX : {true, false}) {
            if (const Ptr<Kelvo::GameObject> root = graph->GetAxisObjects(isX).LabelRoot) {
                Kelvo::Vector3 position = root->GetTransform().GetLocalPosition();
                // With all widgets at one depth, the axis label roots are set apart by z alone; x
                // and y are kept as the graph placed them.
                position.z = -1;
                root->GetTransform().SetLocalPosition(position);
            }
        }
    }
}

// Goes over the labels that exist now, so it has to run again after a refresh that may create
// more.
void GUIGraphView::UpdateFont() {
    if (!_graphGameObject) {
        return;
    }
    const std::string path = GetViewModel().GetLocalizedFontPath();
    // No font path means that the template's own fonts stay.
    if (path.empty()) {
        return;
    }
    const Ptr<Kelvo::GameObject> asset = FindFontAsset(path);
    const Ptr<Kelvo::UIFont> font = asset ? asset->GetComponent<Kelvo::UIFont>() : nullptr;
    if (!font) {
        // Must not return, because the font is dereferenced below.
        ThrowFontNotFound(path);
    }
    for (const Ptr<Kelvo::UILabel> label : _graphGameObject->GetComponentsInChildren<Kelvo::UILabel>(true)) {
        label->SetFont(font->DynamicFont);
        label->SetMaterial(font->FontMaterial);
    }
}

void GUIGraphView::UpdateTitleColor(UIAxisGraph& graph) {
    if (const Ptr<Kelvo::UILabel> label = graph.GetTitleObject().GetComponent<Kelvo::UILabel>()) {
        label->SetColor(ToKelvoColor(GetViewModel().GetTitleColor()));
    }
}

void GUIGraphView::UpdateTitleFontSize(UIAxisGraph& graph) {
    if (const Ptr<Kelvo::UILabel> label = graph.GetTitleObject().GetComponent<Kelvo::UILabel>()) {
        Helpers::FontScaler::ApplyAdjustedFontSize(*label, GetViewModel().GetTitleFontSize());
    }
}

void GUIGraphView::UpdateAxisTextColor(Ptr<Kelvo::GameObject> root, Model::Color color) {
    if (root) {
        for (const Ptr<Kelvo::UILabel> label : root->GetComponentsInChildren<Kelvo::UILabel>(true)) {
            label->SetColor(ToKelvoColor(color));
        }
    }
}

void GUIGraphView::UpdateAxisFontSize(Ptr<Kelvo::GameObject> root, int fontSize) {
    if (root) {
        for (const Ptr<Kelvo::UILabel> label : root->GetComponentsInChildren<Kelvo::UILabel>(true)) {
            Helpers::FontScaler::ApplyAdjustedFontSize(*label, fontSize);
        }
    }
}

// The axis line is a single sprite, the first one found, while the ticks are a sprite each, so all
// of them are colored. Either object may be absent.
void GUIGraphView::UpdateAxisLineColor(UIAxisGraph& graph, bool isX, Model::Color color) {
    const UIAxisGraph::AxisObjects& objects = graph.GetAxisObjects(isX);
    if (objects.Line) {
        if (const Ptr<Kelvo::UISprite> line = objects.Line->GetComponentInChildren<Kelvo::UISprite>(true)) {
            line->SetColor(ToKelvoColor(color));
        }
    }
    if (objects.Ticks) {
        for (const Ptr<Kelvo::UISprite> tick : objects.Ticks->GetComponentsInChildren<Kelvo::UISprite>(true)) {
            tick->SetColor(ToKelvoColor(color));
        }
    }
}

// Replaces the points of the one series that changed and leaves its other settings alone. A series
// the graph does not know by id is skipped, but depth and visibility are still updated.
void GUIGraphView::OnSeriesDataValuesChanged(GUIGraphSeries& series) {
    const Ptr<UIAxisGraph> graph = GetAxisGraph();
    if (!graph) {
        return;
    }
    if (const Ptr<Kelvo::GraphSeries> shown = graph->FindSeries(series.GetId())) {
        shown->Points = ToKelvoPoints(series.GetDataValues());
    }
    UpdateDepth();
    graph->StartRoutine(UpdateVisibilityAsync());
}

// The wait lets the graph take up the change before visibility is applied to its widgets.
Routine GUIGraphView::UpdateVisibilityAsync() {
    co_yield NextFrame;
    UpdateVisibility();
}

// The series handlers go first, because DoSetupGraph adds them anew for an axis graph and a pie
// needs none. Axis and pie settings stay subscribed: they belong to the view model, not to the
// object being replaced.
void GUIGraphView::OnTypeChanged() {
    StopFollowingSeries();
    DestroyGraphObject();
    LoadPrefabFromResourcesFolder();
}

// Copies just the changed property to the shown graph. The sender must be an axis, and the cast
// throws otherwise; with no axis graph shown, the change is dropped, since the next build reads
// all the values anyway.
void GUIGraphView::OnAxisChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
    const Ptr<UIAxisGraph> graph = GetAxisGraph();
    auto& axis = CastOrThrow<GUIGraphAxis>(sender);
    if (!graph) {
        return;
    }
    // Anything other than Y counts as X.
    const bool isX = axis.GetAxis() != ViewModels::GUI::GraphAxisType::Y;
    Kelvo::GraphAxis& target = AxisOf(*graph, isX);
    const DependencyProperty& property = change.Property;
    // Reads the range, interval and custom labels afresh, so each branch that affects them can
    // share it. The minimum and maximum must also be written to the axis itself, as this sets only
    // ticks and labels.
    const auto ticks = [&] {
        UpdateAxisTicks(*graph, isX, axis.GetMin(), axis.GetMax(), axis.GetInterval(), axis.GetCustomLabels());
    };
    if (&property == &GUIGraphAxis::TitleProperty) {
        target.Title = axis.GetTitle();
    } else if (&property == &GUIGraphAxis::MinProperty) {
        target.Min = axis.GetMin();
        ticks();
    } else if (&property == &GUIGraphAxis::MaxProperty) {
        target.Max = axis.GetMax();
        ticks();
    } else if (&property == &GUIGraphAxis::IntervalProperty || &property == &GUIGraphAxis::CustomLabelsProperty) {
        ticks();
    } else if (&property == &GUIGraphAxis::TitleOffsetProperty) {
        (isX ? target.TitleOffset.y : target.TitleOffset.x) = -axis.GetTitleOffset();
    } else if (&property == &GUIGraphAxis::LineColorProperty) {
        UpdateAxisLineColor(*graph, isX, axis.GetLineColor());
    } else if (&property == &GUIGraphAxis::LabelColorProperty) {
        UpdateAxisTextColor(graph->GetAxisObjects(isX).LabelRoot, axis.GetLabelColor());
    } else if (&property == &GUIGraphAxis::TitleColorProperty) {
        if (const Ptr<Kelvo::GameObject> title = graph->GetAxisObjects(isX).Title) {
            if (const Ptr<Kelvo::UILabel> label = title->GetComponentInChildren<Kelvo::UILabel>(true)) {
                label->SetColor(ToKelvoColor(axis.GetTitleColor()));
            }
        }
    } else if (&property == &GUIGraphAxis::IsGridVisibleProperty) {
        target.HidesGrid = !axis.IsGridVisible();
    }
}

// Rewrites the slice settings in full but neither draws nor touches the legend or the background
// offset; callers refresh afterwards. The slice limit applies only when it is above zero, so 0 or
// less means no limit.
void GUIGraphView::ApplyPie(UIPieGraph& pie, GUIGraphPie& settings) {
    pie.MaxSlices = settings.GetMaxSlice();
    pie.LimitsSlices = settings.GetMaxSlice() > 0;
    pie.IncludesOthers = settings.GetIncludeOthers();
    pie.OthersColor = ToKelvoColor(settings.GetIncludeOthersColor());
    pie.OthersLabel = settings.GetIncludeOthersLabel();
    pie.SliceColors.clear();
    for (const Model::Color color : ItemsOf<Model::Color>(settings.GetColors())) {
        pie.SliceColors.push_back(ToKelvoColor(color));
    }
    pie.SliceLabels = ItemsOf<std::string>(settings.GetLabels());
    pie.SliceValues.clear();
    for (const double value : ItemsOf<double>(settings.GetDataSource())) {
        pie.SliceValues.push_back(static_cast<float>(value));
    }
}

// Only "bottom", in upper or lower case, puts the legend below. Other text, including none at all,
// puts it on the right.
void GUIGraphView::ApplyLegend(GUIGraphPie& settings) {
    if (const Ptr<UIPieGraph> pie = GetPieGraph()) {
        Kelvo::UIGraphLegend& legend = pie->GetLegend();
        legend.IsHidden = !settings.IsLegendVisible();
        legend.Placement = Text::ToLower(settings.GetLegendPosition()) == "bottom" ? Kelvo::LegendPlacement::Bottom
                                                                                   : Kelvo::LegendPlacement::Right;
    }
}

Routine GUIGraphView::SetupPie() {
    co_yield WaitForEndOfFrame{};
    co_yield DoSetupPie();
    UpdateVisibility();
}

// The background offset is not part of ApplyPie, so it is set here, a frame after the first
// refresh, and needs a second refresh to show.
Routine GUIGraphView::DoSetupPie() {
    ResizeGraph(true);
    co_yield WaitForEndOfFrame{};
    RefreshPie();
    co_yield WaitForEndOfFrame{};
    // Looked up after the waits, since the pie may be gone by now.
    const Ptr<UIPieGraph> pie = GetPieGraph();
    if (const Ptr<GUIGraphPie> settings = GetViewModel().GetGUIGraphPie(); settings && pie) {
        pie->BackgroundOffset = settings->GetBackgroundOffset();
        pie->Refresh();
    }
}

// The refresh comes first, because the steps after it work on the legend entries, labels and
// widgets that exist once it is done. Visibility follows a frame later.
void GUIGraphView::RefreshPie() {
    const Ptr<UIPieGraph> pie = GetPieGraph();
    if (!pie) {
        return;
    }
    pie->Refresh();
    ResetPieLegendsRotation();
    UpdateFont();
    UpdateDepth();
    pie->StartRoutine(UpdateVisibilityAsync());
}

void GUIGraphView::ResetPieLegendsRotation() {
    if (const Ptr<UIPieGraph> pie = GetPieGraph()) {
        for (const Ptr<Kelvo::GameObject> entry : pie->GetLegend().GetEntries()) {
            entry->GetTransform().SetLocalRotation(Kelvo::Quaternion::Identity);
        }
    }
}

// The background offset needs only a redraw. The slice settings are rewritten together through
// ApplyPie, and the legend settings through ApplyLegend; both then take the full RefreshPie, which
// applies font and depth again.
void GUIGraphView::OnPieChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
    const Ptr<UIPieGraph> pie = GetPieGraph();
    auto& settings = CastOrThrow<GUIGraphPie>(sender);
    if (!pie) {
        return;
    }
    const DependencyProperty& property = change.Property;
    if (&property == &GUIGraphPie::BackgroundOffsetProperty) {
        pie->BackgroundOffset = settings.GetBackgroundOffset();
        pie->Refresh();
    } else if (&property == &GUIGraphPie::IncludeOthersProperty ||
               &property == &GUIGraphPie::IncludeOthersLabelProperty ||
               &property == &GUIGraphPie::IncludeOthersColorProperty || &property == &GUIGraphPie::MaxSliceProperty) {
        ApplyPie(*pie, settings);
        RefreshPie();
    } else if (&property == &GUIGraphPie::LegendPositionProperty ||
               &property == &GUIGraphPie::IsLegendVisibleProperty) {
        ApplyLegend(settings);
        RefreshPie();
    }
}

void GUIGraphView::OnPieLabelsChanged(GUIGraphPie& settings) {
    if (const Ptr<UIPieGraph> pie = GetPieGraph()) {
        // Labels alone are replaced here, whereas a change of colors or data rewrites all slice
        // settings.
        pie->SliceLabels = ItemsOf<std::string>(settings.GetLabels());
        RefreshPie();
    }
}

void GUIGraphView::OnPieColorsChanged(GUIGraphPie& settings) {
    if (const Ptr<UIPieGraph> pie = GetPieGraph()) {
        ApplyPie(*pie, settings);
        RefreshPie();
    }
}

void GUIGraphView::OnPieDataSourceChanged(GUIGraphPie& settings) {
    if (const Ptr<UIPieGraph> pie = GetPieGraph()) {
        ApplyPie(*pie, settings);
        RefreshPie();
    }
}

} // namespace Zemra::Zarar::Views::GUI
