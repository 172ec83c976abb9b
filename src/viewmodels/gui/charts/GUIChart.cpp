/*
 * Holds the view models of a chart: a GUIChart has one GUIAxes and one GUIData, which in turn hold
 * the axes and the series. Init ties the child properties to their models, OnLoad checks settings
 * and places the parts, and Activate and Deactivate pass from the chart to its two children. Axes
 * follow the chart's size and, like the series, the depth of their parent. Nothing is drawn or
 * calculated from the data here; numbers and histories are only stored.
 */
#include "viewmodels/gui/charts/GUIChart.h"

#include "core/bindings/BindingHelper.h"
#include "foundation/Exceptions.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

// Authored goes on the settings, Child on the properties that hold other view models. Numbers, the
// axis thickness and the histories carry Flag::Internal alone.
constexpr auto Authored = Flag::WriteProtected | Flag::Internal;
constexpr auto Child = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal;

} // namespace

// Axis.

const Property<std::string> GUIAxis::LabelProperty{{.Flags = Authored}};
const Property<std::string> GUIAxis::FormatProperty{{.Default = "{0}", .Flags = Authored}};
const Property<float> GUIAxis::MinProperty{{.Flags = Authored}};
// Text, where Min is a number, because it can list several maxima, such as "10,50,100".
const Property<std::string> GUIAxis::MaxProperty{{.Default = "0", .Flags = Authored}};
const Property<std::string> GUIAxis::NumbersProperty{{.Flags = Flag::Internal}};
const Property<double> GUIAxis::TimeInMinutesProperty{{.Default = 1.0, .Flags = Authored}};
const Property<float> GUIAxis::IntervalProperty{{.Default = 1.0f, .Flags = Authored}};
const Property<float> GUIAxis::ThicknessProperty{{.Default = 1.0f, .Flags = Flag::Internal}};
const Property<Model::Vector2> GUIAxis::NumbersOffsetProperty{{.Flags = Authored}};
const Property<bool> GUIAxis::IsLogarithmicProperty{{.Flags = Authored}};
const Property<bool> GUIAxis::IsNumbersVisibleProperty{{.Default = true, .Flags = Authored}};

void GUIAxis::Describe(TypeBuilder<GUIAxis>& type) {
    type.Property("Label", LabelProperty)
        .Property("Format", FormatProperty)
        .Property("Min", MinProperty)
        .Property("Max", MaxProperty)
        .Property("Numbers", NumbersProperty)
        .Property("TimeInMinutes", TimeInMinutesProperty)
        .Property("Interval", IntervalProperty)
        .Property("Thickness", ThicknessProperty)
        .Property("NumbersOffset", NumbersOffsetProperty)
        .Property("IsLogarithmic", IsLogarithmicProperty)
        .Property("IsNumbersVisible", IsNumbersVisibleProperty)
        .Member("IsXAxis", &GUIAxis::IsXAxis);
}

void GUIAxis::Init(Model::GUI::GUIAxisModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Goes up in two steps, from the axis to GUIAxes and on to the chart. The result is null when
// either is missing, so callers have to test it.
Ptr<GUIChart> GUIAxis::GetParentChart() const {
    const Ptr<GUIAxes> axes = GetParent<GUIAxes>();
    return axes ? axes->GetParentChart() : nullptr;
}

// For a chart of 400 by 300 and a thickness of 2, the X axis becomes 400 by 2 and a Y axis 2 by
// 300. Without a chart the size is left as it was.
void GUIAxis::RecalculateSize() {
    const Ptr<GUIChart> chart = GetParentChart();
    if (!chart) {
        return;
    }
    const Model::Vector2 size = chart->GetSize();
    SetSize(IsXAxis() ? Model::Vector2{size.X, GetThickness()} : Model::Vector2{GetThickness(), size.Y});
}

void GUIAxis::OnLoad() {
    Super::OnLoad();
    if (const Ptr<GUIWidget> holder = GetParent<GUIWidget>()) {
        // Keeps the axis one step from its parent: a parent at depth 5 gives 6, and the handler
        // repeats the sum whenever the parent's depth changes.
        SetDepth(holder->GetDepth() + 1);
        holder->AddHandler(GUIWidget::DepthProperty, {this, &GUIAxis::ParentDepthChangedHandler});
    }
}

void GUIAxis::Activate() {
    Super::Activate();
    // The handler reports only later changes, so the present size has to be taken over here first.
    RecalculateSize();
    if (const Ptr<GUIChart> chart = GetParentChart()) {
        chart->AddHandler(GUIWidget::SizeProperty, {this, &GUIAxis::SizeChangedHandler});
        // Remembers the very chart that got the handler, so that Deactivate takes it off the same
        // object without searching the parents again. The reference is weak and does not keep the
        // chart alive.
        _sizeSource = chart;
    }
}

void GUIAxis::Deactivate() {
    // Empty when no chart was found in Activate or the chart is already gone; then there is no
    // handler to remove.
    if (_sizeSource) {
        _sizeSource->RemoveHandler(GUIWidget::SizeProperty, {this, &GUIAxis::SizeChangedHandler});
        _sizeSource = nullptr;
    }
    Super::Deactivate();
}

// Axes.

const Property<Ref<BaseCollection<GUIAxis>>> GUIAxes::AxesProperty{{.Flags = Child | Flag::CompactCollection}};

void GUIAxes::Describe(TypeBuilder<GUIAxes>& type) {
    type.Property("Axes", AxesProperty).Member("ParentChart", &GUIAxes::GetParentChart);
}

void GUIAxes::Init(Model::GUI::GUIAxesModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithCollectionModel(AxesProperty, true, false);
}

Ptr<GUIChart> GUIAxes::GetParentChart() const {
    return GetParent<GUIChart>();
}

// Gives every axis the image source set on GUIAxes and centres it, so the document needs to name
// the image only once.
void GUIAxes::OnLoad() {
    for (const Ptr<GUIAxis> axis : *GetAxes()) {
        axis->SetAlign(Model::Enums::WidgetPivot::Center);
        axis->SetImageSource(GetImageSource());
    }
    // The position in the collection decides the role. RecalculateSize reads this mark, so an axis
    // sized before it is set would get the shape of a Y axis. The count is tested because a chart
    // may have an empty list of axes.
    if (GetAxes()->GetCount() > 0) {
        GetAxes()->GetItem(0)->SetIsXAxis(true);
    }
    Super::OnLoad();
}

// Series.

const Property<Model::Enums::SeriesTypes> GUISeries::TypeProperty{
    {.Default = Model::Enums::SeriesTypes::Chart, .Flags = Authored}};
const Property<float> GUISeries::ThicknessProperty{{.Default = 1.0f, .Flags = Authored}};
const Property<bool> GUISeries::UseSecondaryAxisProperty{{.Flags = Authored}};
const Property<std::string> GUISeries::DataSourceProperty{{.Flags = Authored | Flag::NoBindings}};
const Property<std::string> GUISeries::HistoryProperty{{.Flags = Flag::Internal}};

void GUISeries::Describe(TypeBuilder<GUISeries>& type) {
    type.Property("Type", TypeProperty)
        .Property("Thickness", ThicknessProperty)
        .Property("UseSecondaryAxis", UseSecondaryAxisProperty)
        .Property("DataSource", DataSourceProperty)
        .Property("History", HistoryProperty);
}

void GUISeries::Init(Model::GUI::GUISeriesModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void GUISeries::OnLoad() {
    Super::OnLoad();
    // Follows the parent's depth in the same way as GUIAxis::OnLoad.
    if (const Ptr<GUIWidget> holder = GetParent<GUIWidget>()) {
        SetDepth(holder->GetDepth() + 1);
        holder->AddHandler(GUIWidget::DepthProperty, {this, &GUISeries::ParentDepthChangedHandler});
    }
}

// Data.

const Property<Ref<BaseCollection<GUISeries>>> GUIData::SeriesProperty{{.Flags = Child | Flag::CompactCollection}};
// Bindings are kept off this property and XDataSource because OnLoad needs the expression's own
// text to take the path out of it.
const Property<std::string> GUIData::ContentProperty{{.Flags = Authored | Flag::NoBindings}};
const Property<std::string> GUIData::IsRunningProperty{{.Flags = Authored}};
const Property<std::string> GUIData::XAxisHistoryProperty{{.Flags = Flag::Internal}};
const Property<std::string> GUIData::XDataSourceProperty{{.Flags = Authored | Flag::NoBindings}};

void GUIData::Describe(TypeBuilder<GUIData>& type) {
    type.Property("Series", SeriesProperty)
        .Property("Content", ContentProperty)
        .Property("IsRunning", IsRunningProperty)
        .Property("XAxisHistory", XAxisHistoryProperty)
        .Property("XDataSource", XDataSourceProperty);
}

void GUIData::Init(Model::GUI::GUIDataModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithCollectionModel(SeriesProperty, true, false);
}

// Turns the binding expressions in Content and XDataSource into bare paths. Content is required,
// XDataSource optional; text that is not a binding stops the load with an ElementException.
void GUIData::OnLoad() {
    Super::OnLoad();
    // Reported as an error, so that an old document does not load with a setting that has no
    // effect.
    if (!GetIsRunning().empty()) {
        throw ElementException(this, "Property IsRunning is obsolete, we use Content now and the path should point to "
                                     "the Content that has the simulation");
    }
    const std::optional<std::string> contentPath = Helpers::Ploma::BindingHelper::TryGetBindingPath(GetContent());
    if (!contentPath) {
        throw ElementException(this, "The Content Provided is not a valid binding path");
    }
    _contentBindingPath = *contentPath;
    // Cleared before the early return, so that an empty path means that no X source was given,
    // even if an earlier load had set one.
    _xDataSourceBindingPath.clear();
    if (GetXDataSource().empty()) {
        return;
    }
    const std::optional<std::string> xPath = Helpers::Ploma::BindingHelper::TryGetBindingPath(GetXDataSource());
    if (!xPath) {
        throw ElementException(this, "The XDataSource provided is not a valid binding path");
    }
    _xDataSourceBindingPath = *xPath;
}

// Chart.

const Property<Ref<GUIAxes>> GUIChart::GUIAxesProperty{{.Flags = Child}};
const Property<Ref<GUIData>> GUIChart::GUIDataProperty{{.Flags = Child}};
const Property<int> GUIChart::IterationSkipProperty{{.Flags = Authored}};
const Property<Model::Vector2> GUIChart::GridSizeProperty{{.Default = Model::Vector2{1, 1}, .Flags = Authored}};

void GUIChart::Describe(TypeBuilder<GUIChart>& type) {
    type.Property("GUIAxes", GUIAxesProperty)
        .Property("GUIData", GUIDataProperty)
        .Property("IterationSkip", IterationSkipProperty)
        .Property("GridSize", GridSizeProperty)
        .Method("ResetChart", &GUIChart::ResetChart);
}

void GUIChart::Init(Model::GUI::GUIChartModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithNullableModel(GUIAxesProperty, false);
    SynchronizeWithNullableModel(GUIDataProperty, false);
}

void GUIChart::Activate() {
    Super::Activate();
    // Either part may be absent from the document, so both are tested.
    if (GetGUIAxes()) {
        GetGUIAxes()->Activate();
    }
    if (GetGUIData()) {
        GetGUIData()->Activate();
    }
}

// A load that failed may have left a part inactive; only what was activated is deactivated.
void GUIChart::Deactivate() {
    // Takes the parts down in the reverse order of Activate, with the chart itself last.
    if (GetGUIData() && GetGUIData()->IsActive()) {
        GetGUIData()->Deactivate();
    }
    if (GetGUIAxes() && GetGUIAxes()->IsActive()) {
        GetGUIAxes()->Deactivate();
    }
    Super::Deactivate();
}

} // namespace Zemra::Zarar::ViewModels::GUI
