/*
 * Holds the view models of a graph: axes, pie and series, with the parsing and binding that turn a
 * series' source into points. A series reads its points in one of three ways: a text DataSource
 * lists whole points, a collection is bound item by item through Values, and without a DataSource
 * the X and Y texts of Values are lists of numbers. All three end in _dataValues and raise
 * DataValuesChanged, which is what a listener should follow. Changes of the source, of Values or
 * of a single binding run back through the same methods, while the pie only passes on changes of
 * its collections.
 */
#include "viewmodels/gui/charts/GUIGraph.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "foundation/Exceptions.h"
#include "kit/object/Convert.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

/// Moves a collection handler from the old collection to the new one; a collection announced again keeps one handler.
template <class Item, class Handler>
void Refollow(Ptr<ObservableCollection<Item>> oldValue, Ptr<ObservableCollection<Item>> newValue,
              const Handler& handler) {
    // Without this the owner would go on hearing changes of a collection it no longer shows.
    if (oldValue) {
        oldValue->Changed -= handler;
    }
    if (newValue) {
        // Taking the handler off before adding it keeps the count at one. GUIGraphPie::OnLoad
        // depends on this: it passes null as the old value together with a collection that may
        // already be followed, and a second handler would announce each change twice.
        newValue->Changed -= handler;
        newValue->Changed += handler;
    }
}

// Editable goes on settings, EditableChild on properties that hold other view models, and
// EditableInternal on the data that a graph shows.
constexpr auto Editable = Flag::EditorChangeable;
constexpr auto EditableChild = Flag::EditorChangeable | Flag::NonPersistentOnPurpose;
constexpr auto EditableInternal = Flag::EditorChangeable | Flag::Internal;

// Blank pieces are skipped and the rest close up: "1; 2;;3;" gives 1, 2 and 3, so a semicolon at
// the end adds no number.
std::vector<float> ParseNumberList(const std::string& text) {
    std::vector<float> numbers;
    for (const std::string& piece : Text::Split(text, ';')) {
        if (!Text::Trim(piece).empty()) {
            numbers.push_back(Number::ParseFloat(Text::Trim(piece)));
        }
    }
    return numbers;
}

/// "x,y;x,y": pairs of numbers, separated by semicolons.
std::vector<Model::Vector2> ParsePointList(const std::string& text) {
    // "0,1; 2,5" gives the points (0,1) and (2,5). The comma parts the two coordinates, so points
    // can only be parted by semicolons.
    std::vector<Model::Vector2> points;
    for (const std::string& piece : Text::Split(text, ';')) {
        if (!Text::Trim(piece).empty()) {
            points.push_back(Model::Vector2::Parse(Text::Trim(piece)));
        }
    }
    return points;
}

// A binding may have no value yet; null counts as 0, so its point can still be placed.
float ToSingle(const Kit::Value& value) {
    return value.IsNull() ? 0.0f : Convert::ToFloat(value);
}

} // namespace

// Axis.

const Property<GraphAxisType> GUIGraphAxis::AxisProperty{{.Flags = Flag::EditorChangeable | Flag::NonPersistent}};
const Property<std::string> GUIGraphAxis::TitleProperty{{.Flags = Editable}};
const Property<float> GUIGraphAxis::MinProperty{{.Flags = Editable}};
const Property<float> GUIGraphAxis::MaxProperty{{.Default = 1.0f, .Flags = Editable}};
// With Min at 0 and Max at 1, this interval divides the axis into ten steps.
const Property<float> GUIGraphAxis::IntervalProperty{{.Default = 0.1f, .Flags = Editable}};
const Property<float> GUIGraphAxis::TitleOffsetProperty{{.Flags = Editable}};
const Property<Model::Color> GUIGraphAxis::LineColorProperty{{.Default = Model::Color::White(), .Flags = Editable}};
const Property<Model::Color> GUIGraphAxis::LabelColorProperty{{.Default = Model::Color::White(), .Flags = Editable}};
const Property<Model::Color> GUIGraphAxis::TitleColorProperty{{.Default = Model::Color::White(), .Flags = Editable}};
const Property<int> GUIGraphAxis::LabelFontSizeProperty{{.Default = 20, .Flags = Editable}};
const Property<int> GUIGraphAxis::TitleFontSizeProperty{{.Default = 20, .Flags = Editable}};
const Property<bool> GUIGraphAxis::IsGridVisibleProperty{{.Flags = Editable}};
const Property<Ref<ObservableCollection<std::string>>> GUIGraphAxis::CustomLabelsProperty{{.Flags = Editable}};

void GUIGraphAxis::Describe(TypeBuilder<GUIGraphAxis>& type) {
    type.Property("Axis", AxisProperty)
        .Property("Title", TitleProperty)
        .Property("Min", MinProperty)
        .Property("Max", MaxProperty)
        .Property("Interval", IntervalProperty)
        .Property("TitleOffset", TitleOffsetProperty)
        .Property("LineColor", LineColorProperty)
        .Property("LabelColor", LabelColorProperty)
        .Property("TitleColor", TitleColorProperty)
        .Property("LabelFontSize", LabelFontSizeProperty)
        .Property("TitleFontSize", TitleFontSizeProperty)
        .Property("IsGridVisible", IsGridVisibleProperty)
        .Property("CustomLabels", CustomLabelsProperty);
}

void GUIGraphAxis::Init(Model::GUI::GUIGraphAxisModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Axes.

const Property<Ref<GUIGraphAxis>> GUIGraphAxes::GraphAxisXProperty{
    {.Flags = EditableChild, .Coerce = &GUIGraphAxes::GraphAxisXChangedCoerceCallback}};
const Property<Ref<GUIGraphAxis>> GUIGraphAxes::GraphAxisYProperty{
    {.Flags = EditableChild, .Coerce = &GUIGraphAxes::GraphAxisYChangedCoerceCallback}};

void GUIGraphAxes::Describe(TypeBuilder<GUIGraphAxes>& type) {
    type.Property("GraphAxisX", GraphAxisXProperty).Property("GraphAxisY", GraphAxisYProperty);
}

void GUIGraphAxes::Init(Model::GUI::GUIGraphAxesModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithNullableModel(GraphAxisXProperty, false);
    SynchronizeWithNullableModel(GraphAxisYProperty, false);
}

// Runs while the property is being set and hands the value on unchanged; its purpose is the side
// effect. The slot decides the axis type, so an axis put into GraphAxisX becomes the X axis
// without the document saying so.
Ptr<GUIGraphAxis> GUIGraphAxes::GraphAxisXChangedCoerceCallback(Ptr<GUIGraphAxis> value) {
    if (value) {
        value->SetAxis(GraphAxisType::X);
    }
    return value;
}

// The counterpart for the Y slot.
Ptr<GUIGraphAxis> GUIGraphAxes::GraphAxisYChangedCoerceCallback(Ptr<GUIGraphAxis> value) {
    if (value) {
        value->SetAxis(GraphAxisType::Y);
    }
    return value;
}

// Built at the first call and kept, with X at index 0 and Y at index 1, so both axes should be in
// place before it is called. The references are weak: the properties own the axes, and an entry
// can be empty.
const std::vector<Weak<GUIGraphAxis>>& GUIGraphAxes::GetAxisList() {
    if (!_axisList) {
        _axisList = std::vector<Weak<GUIGraphAxis>>{GetGraphAxisX(), GetGraphAxisY()};
    }
    return *_axisList;
}

void GUIGraphAxes::Activate() {
    Super::Activate();
    if (GetGraphAxisX()) {
        GetGraphAxisX()->Activate();
    }
    if (GetGraphAxisY()) {
        GetGraphAxisY()->Activate();
    }
}

// Tests IsActive because a part may never have been activated, for instance after a load that
// threw.
void GUIGraphAxes::Deactivate() {
    if (GetGraphAxisX() && GetGraphAxisX()->IsActive()) {
        GetGraphAxisX()->Deactivate();
    }
    if (GetGraphAxisY() && GetGraphAxisY()->IsActive()) {
        GetGraphAxisY()->Deactivate();
    }
    Super::Deactivate();
}

void GUIGraphAxes::OnLoad() {
    Super::OnLoad();
    // From here on, replacing an axis runs the check again, so that clearing one of them is
    // reported at once.
    AddHandler(GraphAxisXProperty, {this, &GUIGraphAxes::GraphAxisXYChangedHandler});
    AddHandler(GraphAxisYProperty, {this, &GUIGraphAxes::GraphAxisXYChangedHandler});
    GraphAxisXYChangedHandler();
    GraphAxisXYChangedHandler();
}

// A graph needs both axes; the parent's text goes into the message so that the author can find the
// graph concerned.
void GUIGraphAxes::GraphAxisXYChangedHandler() {
    if (!GetGraphAxisX() || !GetGraphAxisY()) {
        throw PlatformException("One of Axis doesn't exist in Graph {0}", ToText(GetParent()));
    }
}

// Pie.

const Property<float> GUIGraphPie::BackgroundOffsetProperty{{.Flags = Editable}};
const Property<int> GUIGraphPie::MaxSliceProperty{{.Flags = Editable}};
const Property<bool> GUIGraphPie::IncludeOthersProperty{{.Default = true, .Flags = Editable}};
const Property<Model::Color> GUIGraphPie::IncludeOthersColorProperty{{.Flags = Editable}};
const Property<std::string> GUIGraphPie::IncludeOthersLabelProperty{{.Flags = Editable}};
const Property<Ref<ObservableCollection<std::string>>> GUIGraphPie::LabelsProperty{
    {.Flags = EditableInternal, .Changed = &GUIGraphPie::LabelsChangedHandler}};
const Property<Ref<ObservableCollection<Model::Color>>> GUIGraphPie::ColorsProperty{
    {.Flags = EditableInternal, .Changed = &GUIGraphPie::ColorsChangedHandler}};
const Property<Ref<ObservableCollection<double>>> GUIGraphPie::DataSourceProperty{
    {.Flags = EditableInternal, .Changed = &GUIGraphPie::DataSourceChangedHandler}};
const Property<bool> GUIGraphPie::IsLegendVisibleProperty{{.Default = true, .Flags = Editable}};
const Property<std::string> GUIGraphPie::LegendPositionProperty{{.Default = "Right", .Flags = Editable}};

void GUIGraphPie::Describe(TypeBuilder<GUIGraphPie>& type) {
    type.Property("BackgroundOffset", BackgroundOffsetProperty)
        .Property("MaxSlice", MaxSliceProperty)
        .Property("IncludeOthers", IncludeOthersProperty)
        .Property("IncludeOthersColor", IncludeOthersColorProperty)
        .Property("IncludeOthersLabel", IncludeOthersLabelProperty)
        .Property("Labels", LabelsProperty)
        .Property("Colors", ColorsProperty)
        .Property("DataSource", DataSourceProperty)
        .Property("IsLegendVisible", IsLegendVisibleProperty)
        .Property("LegendPosition", LegendPositionProperty);
}

void GUIGraphPie::Init(Model::GUI::GUIGraphPieModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Empty collections stand for a pie without data, so that every handler has one to follow.
    if (!GetLabels()) {
        SetLabels(Make<ObservableCollection<std::string>>());
    }
    if (!GetColors()) {
        SetColors(Make<ObservableCollection<Model::Color>>());
    }
    if (!GetDataSource()) {
        SetDataSource(Make<ObservableCollection<double>>());
    }
}

void GUIGraphPie::OnLoad() {
    Super::OnLoad();
    // Announces the three collections once at the load, so listeners that missed the property
    // changes during Init still learn of them. There is no old collection to leave, hence the
    // null.
    DataSourceChangedHandler(nullptr, GetDataSource());
    LabelsChangedHandler(nullptr, GetLabels());
    ColorsChangedHandler(nullptr, GetColors());
}

// The handlers run as property-change callbacks from the start, and once more at the load: a collection is
// followed only once however often it is announced.
void GUIGraphPie::DataSourceChangedHandler(Ptr<ObservableCollection<double>> oldValue,
                                           Ptr<ObservableCollection<double>> newValue) {
    // Two kinds of change lead to the same event: a new collection, announced here, and a change
    // within the collection, which arrives through the handler.
    Refollow(oldValue, newValue, Callback{this, &GUIGraphPie::DataSourceCollectionChanged});
    DataSourceChanged(*this);
}

void GUIGraphPie::LabelsChangedHandler(Ptr<ObservableCollection<std::string>> oldValue,
                                       Ptr<ObservableCollection<std::string>> newValue) {
    Refollow(oldValue, newValue, Callback{this, &GUIGraphPie::LabelsCollectionChanged});
    LabelsChanged(*this);
}

void GUIGraphPie::ColorsChangedHandler(Ptr<ObservableCollection<Model::Color>> oldValue,
                                       Ptr<ObservableCollection<Model::Color>> newValue) {
    Refollow(oldValue, newValue, Callback{this, &GUIGraphPie::ColorsCollectionChanged});
    ColorsChanged(*this);
}

// Series values.

const Property<std::string> GUIGraphSeriesValues::XProperty{{.Flags = EditableInternal | Flag::NoBindings}};
// X and Y keep their text unbound, because a binding expression in them is meant for each item of
// the series' DataSource and not for the document around it. GUIGraphSeries creates those bindings
// itself.
const Property<std::string> GUIGraphSeriesValues::YProperty{{.Flags = EditableInternal | Flag::NoBindings}};

void GUIGraphSeriesValues::Describe(TypeBuilder<GUIGraphSeriesValues>& type) {
    type.Property("X", XProperty).Property("Y", YProperty);
}

void GUIGraphSeriesValues::Init(Model::GUI::GUIGraphSeriesValuesModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

// Series.

const Property<Kit::Value> GUIGraphSeries::DataSourceProperty{{.Flags = EditableInternal}};
const Property<Model::Color> GUIGraphSeries::LineColorProperty{{.Default = Model::Color::White(), .Flags = Editable}};
const Property<Model::Color> GUIGraphSeries::PointColorProperty{{.Default = Model::Color::White(), .Flags = Editable}};
const Property<float> GUIGraphSeries::LineWidthProperty{{.Default = 0.5f, .Flags = Editable}};
const Property<float> GUIGraphSeries::PointWidthProperty{{.Default = 10.0f, .Flags = Editable}};
const Property<Ref<GUIGraphSeriesValues>> GUIGraphSeries::ValuesProperty{{.Flags = EditableChild}};

void GUIGraphSeries::Describe(TypeBuilder<GUIGraphSeries>& type) {
    type.Property("DataSource", DataSourceProperty)
        .Property("LineColor", LineColorProperty)
        .Property("PointColor", PointColorProperty)
        .Property("LineWidth", LineWidthProperty)
        .Property("PointWidth", PointWidthProperty)
        .Property("Values", ValuesProperty);
}

void GUIGraphSeries::Init(Model::GUI::GUIGraphSeriesModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithNullableModel(ValuesProperty, false);
}

// The bindings hold handlers that point back to this series, so they are detached before the base
// class lets go of its references.
void GUIGraphSeries::ReleaseReferences() {
    DropDataBindings();
    Super::ReleaseReferences();
}

// Used in the error messages only; the series is identified by the graph it belongs to.
std::string GUIGraphSeries::GetGraphName() const {
    return ToText(GetParent());
}

void GUIGraphSeries::OnLoad() {
    Super::OnLoad();
    AddHandler(DataSourceProperty, {this, &GUIGraphSeries::DataSourceChangedHandler});
    // A markup extension on DataSource announces changes of its own, so it is followed in addition
    // to the property.
    if (const Ptr<Core::MarkupExtensions::MarkupExtension> extension = GetMarkupExtension(DataSourceProperty)) {
        _dataSourceExtension = extension;
        extension->Changed += {this, &GUIGraphSeries::DataSourceMarkupExtensionOnChanged};
    }
    // Values may still be missing here, which is allowed as long as DataSource is a text with
    // whole points.
    if (const Ptr<GUIGraphSeriesValues> values = GetValues()) {
        values->AddHandler(GUIGraphSeriesValues::XProperty,
                           {this, &GUIGraphSeries::GraphSeriesValuesXDataSourceChanged});
        values->AddHandler(GUIGraphSeriesValues::YProperty,
                           {this, &GUIGraphSeries::GraphSeriesValuesYDataSourceChanged});
    }
    AddHandler(ValuesProperty, {this, &GUIGraphSeries::GraphSeriesValuesChangedHandler});
    // The first reading goes straight to UpdateDataSource, so it does not depend on the IsActive
    // test that DataSourceChangedHandler applies to later changes.
    UpdateDataSource();
}

// The source goes away as the graph is taken down; that is no change to show.
void GUIGraphSeries::DataSourceChangedHandler() {
    if (IsActive()) {
        UpdateDataSource();
    }
}

void GUIGraphSeries::DataSourceMarkupExtensionOnChanged() {
    DataSourceChangedHandler();
}

// Chooses the way the points are read. A DataSource takes precedence over the lists in Values:
// text is parsed as points, and another value is treated as a collection to bind to. With neither
// DataSource nor Values, nothing is read and no event is raised.
void GUIGraphSeries::UpdateDataSource() {
    const Kit::Value source = GetDataSource();
    if (!source.IsNull()) {
        if (source.IsText()) {
            ParseDataSource();
        } else {
            SetupAxesDataBinding(source);
        }
    } else if (const Ptr<GUIGraphSeriesValues> values = GetValues()) {
        // X is read before Y, and each raises DataValuesChanged. At the first load a listener
        // therefore hears of the points once with every Y still 0, and again when they are
        // complete.
        UpdateGraphSeriesValuesDataSource(true, values->GetX());
        UpdateGraphSeriesValuesDataSource(false, values->GetY());
    }
}

void GUIGraphSeries::ParseDataSource() {
    const Kit::Value source = GetDataSource();
    if (source.IsText()) {
        // Replaces all points at once, unlike the axis lists, which are merged into the points
        // already there.
        _dataValues = ParsePointList(source.GetText());
    }
    DataValuesChanged(*this);
}

// Reads one axis when the series has no DataSource. Both axes are then required as plain lists of
// numbers; an empty text or a binding expression throws.
void GUIGraphSeries::UpdateGraphSeriesValuesDataSource(bool isX, const std::string& dataSource) {
    const std::string axis = isX ? "X" : "Y";
    if (dataSource.empty()) {
        throw PlatformException(
            "Values.{0} '<Values {0}=>' for specifying which data to get is not found on Graph {1}.", axis,
            GetGraphName());
    }
    // A binding in X or Y is resolved against an item of DataSource, and here there is no item to
    // resolve it against.
    if (Helpers::Ploma::BindingHelper::IsBindingExpression(dataSource)) {
        throw PlatformException(
            "Binding in GraphSeries.DataSource is required to run Binding in '{0}' axis in Graph {1}.", axis,
            GetGraphName());
    }
    ParseAxisDataSource(isX, dataSource);
}

// Writes the list into one coordinate of the points and leaves the other as it is. With X "1;2;3"
// and then Y "4;5", the points go from (1,0), (2,0), (3,0) to (1,4), (2,5), (3,0).
void GUIGraphSeries::ParseAxisDataSource(bool isX, const std::string& dataSource) {
    if (dataSource.empty()) {
        return;
    }
    const std::vector<float> numbers = ParseNumberList(dataSource);
    if (!numbers.empty()) {
        // The points are an optional value that stays unset until some source has delivered data.
        if (!_dataValues) {
            _dataValues.emplace();
        }
        for (std::size_t index = 0; index < numbers.size(); ++index) {
            InsertDataValue(isX, static_cast<int>(index), numbers[index]);
        }
    }
    DataValuesChanged(*this);
}

// Sets one coordinate of an existing point, or appends a new one with 0 for the other. An index
// past the end does not leave a gap: the point goes to the end, so callers have to count up from 0
// for index and position to agree.
void GUIGraphSeries::InsertDataValue(bool isX, int index, float value) {
    if (!_dataValues) {
        _dataValues.emplace();
    }
    std::vector<Model::Vector2>& points = *_dataValues;
    if (index >= 0 && index < static_cast<int>(points.size())) {
        (isX ? points[index].X : points[index].Y) = value;
    } else {
        points.push_back(isX ? Model::Vector2{value, 0} : Model::Vector2{0, value});
    }
}

// Only ever shortens: with 5 points, a count of 3 drops the last two, while a count of 8 or a
// negative one changes nothing.
void GUIGraphSeries::RemoveExcessDataValues(int itemsCount) {
    if (_dataValues && itemsCount >= 0 && itemsCount < static_cast<int>(_dataValues->size())) {
        _dataValues->resize(itemsCount);
    }
}

// Must run before a source is bound again and when the series is released; otherwise bindings to
// old items would go on reporting changes.
void GUIGraphSeries::DropDataBindings() {
    for (std::vector<Ref<Binding>>* bindings : {&_xDataBindings, &_yDataBindings}) {
        for (const Ref<Binding>& binding : *bindings) {
            // One loop serves both lists, so both handlers are taken off, although a binding
            // carries only that of its own axis. This comes before TearDown, so that nothing
            // raised there reaches the series.
            binding->Changed -= {this, &GUIGraphSeries::XDataBindingOnChanged};
            binding->Changed -= {this, &GUIGraphSeries::YDataBindingOnChanged};
            binding->TearDown();
        }
        bindings->clear();
    }
}

// Binds the series to a collection: three items, with binding expressions in both X and Y, give
// six bindings and three points. The checks come first, so when one throws, the earlier bindings
// and points are still in place.
void GUIGraphSeries::SetupAxesDataBinding(const Kit::Value& value) {
    const Ptr<GUIGraphSeriesValues> values = GetValues();
    if (!values) {
        throw PlatformException(
            "<Values> tag for specifying which data to get from GraphSeries.DataSource Binding result is not found on "
            "Graph {0}.",
            GetGraphName());
    }
    if (values->GetX().empty()) {
        throw PlatformException("Values.X '<Values X=>' for specifying which data to get from GraphSeries.DataSource "
                                "Binding result is not found on Graph {0}.",
                                GetGraphName());
    }
    if (values->GetY().empty()) {
        throw PlatformException("Values.Y '<Values Y=>' for specifying which data to get from GraphSeries.DataSource "
                                "Binding result is not found on Graph {0}.",
                                GetGraphName());
    }
    if (!_dataValues) {
        _dataValues.emplace();
    }
    // OnDataBindingChanged takes a binding's position in its list as the index of its point, so
    // the lists have to start empty.
    DropDataBindings();

    const Ptr<Object> source = value.GetObject();
    // Only these two kinds of collection are read as a sequence of items; any other object gives
    // null.
    const Ptr<ISequence> items =
        Is<Interfaces::IBaseCollection>(source) || Is<Interfaces::IObservableCollection>(source)
            ? Cast<ISequence>(source)
            : nullptr;
    // For such an object the points stay as they were and no event is raised.
    if (!items) {
        return;
    }
    const int count = items->GetCount();
    for (int index = 0; index < count; ++index) {
        SetupAxesDataBinding(items->GetValueAt(index), index);
    }
    // Cuts off points left from a longer collection. It also trims a list of numbers used for one
    // axis beside a binding for the other: with three items and Y "10;20;30;40", the fourth point
    // is dropped.
    RemoveExcessDataValues(count);
    DataValuesChanged(*this);
}

// Handles one item of the collection and both of its coordinates. X comes first, so for a new item
// it appends the point and Y then fills in the second coordinate.
void GUIGraphSeries::SetupAxesDataBinding(const Kit::Value& dataContext, int index) {
    const Ptr<GUIGraphSeriesValues> values = GetValues();
    for (const bool isX : {true, false}) {
        const std::string text = isX ? values->GetX() : values->GetY();
        if (const Ref<Binding> binding = SetupAxisDataBinding(dataContext, text)) {
            if (isX) {
                // The event passes on only the binding, so each axis has a handler of its own to
                // tell X from Y.
                binding->Changed += {this, &GUIGraphSeries::XDataBindingOnChanged};
                _xDataBindings.push_back(binding);
            } else {
                binding->Changed += {this, &GUIGraphSeries::YDataBindingOnChanged};
                _yDataBindings.push_back(binding);
            }
            // A binding without a value still writes 0, which keeps the point's place; the real
            // value arrives later through the Changed handler.
            InsertDataValue(isX, index, binding->HasValue() ? ToSingle(binding->GetValue()) : 0.0f);
        } else {
            // A text that is no binding holds the numbers for all items, so the whole list is
            // written again for each of them, with the same result.
            ParseAxisDataSource(isX, text);
        }
    }
}

// Null means that the text is no binding expression, and the caller then reads it as a list of
// numbers.
Ref<GUIGraphSeries::Binding> GUIGraphSeries::SetupAxisDataBinding(const Kit::Value& dataContext,
                                                                  const std::string& dataSource) {
    if (!Helpers::Ploma::BindingHelper::IsBindingExpression(dataSource)) {
        return nullptr;
    }
    // The item is the data context, so one expression gives a different value for each item.
    return GetMarkupExtensionFactory(this)->CreateBinding(dataContext, dataSource);
}

void GUIGraphSeries::XDataBindingOnChanged(Core::MarkupExtensions::MarkupExtension& binding) {
    OnDataBindingChanged(true, binding);
}

void GUIGraphSeries::YDataBindingOnChanged(Core::MarkupExtensions::MarkupExtension& binding) {
    OnDataBindingChanged(false, binding);
}

// Updates a single coordinate without binding the collection again: if the third X binding
// changes, only the X of the point at index 2 is written.
void GUIGraphSeries::OnDataBindingChanged(bool isX, Core::MarkupExtensions::MarkupExtension& binding) {
    const std::vector<Ref<Binding>>& bindings = isX ? _xDataBindings : _yDataBindings;
    // Compares addresses, since the bindings of one axis all come from the same expression and
    // differ only in their item.
    const auto found =
        std::ranges::find_if(bindings, [&binding](const Ref<Binding>& each) { return each == &binding; });
    // A binding that is no longer in the list belongs to an earlier source, and its change is
    // ignored.
    if (found == bindings.end() || !_dataValues) {
        return;
    }
    const auto index = static_cast<std::size_t>(found - bindings.begin());
    if (index < _dataValues->size()) {
        (isX ? (*_dataValues)[index].X : (*_dataValues)[index].Y) = ToSingle(binding.GetValue());
    }
    DataValuesChanged(*this);
}

void GUIGraphSeries::GraphSeriesValuesChangedHandler(Ptr<GUIGraphSeriesValues> oldValue,
                                                     Ptr<GUIGraphSeriesValues> newValue) {
    // Checked before any handler is moved, because a series whose Values is replaced cannot do
    // without a new one.
    if (!newValue) {
        throw PlatformException("<Values> tag for specifying which data to get is not found on Graph {0}.",
                                GetGraphName());
    }
    // A replaced Values object must not go on changing this series, so both handlers move to the
    // new one.
    if (oldValue) {
        oldValue->RemoveHandler(GUIGraphSeriesValues::XProperty,
                                {this, &GUIGraphSeries::GraphSeriesValuesXDataSourceChanged});
        oldValue->RemoveHandler(GUIGraphSeriesValues::YProperty,
                                {this, &GUIGraphSeries::GraphSeriesValuesYDataSourceChanged});
    }
    newValue->AddHandler(GUIGraphSeriesValues::XProperty, {this, &GUIGraphSeries::GraphSeriesValuesXDataSourceChanged});
    newValue->AddHandler(GUIGraphSeriesValues::YProperty, {this, &GUIGraphSeries::GraphSeriesValuesYDataSourceChanged});
    // The new object brings its own X and Y, so the points are read again in full.
    UpdateDataSource();
}

// Finds the series through the sender's parent; a Values object that has no series above it is
// ignored.
void GUIGraphSeries::GraphSeriesValuesXDataSourceChanged(DependencyObject& sender,
                                                         const DependencyPropertyChangedEventArgs& change) {
    const Ptr<GUIGraphSeries> series = Cast<GUIGraphSeries>(CastOrThrow<GUIGraphSeriesValues>(sender).GetParent());
    if (!series) {
        return;
    }
    // With a DataSource, the new text may be a binding expression that has to be resolved for
    // every item, so everything is read again. Without one, only the list of this axis is parsed.
    if (!series->GetDataSource().IsNull()) {
        series->UpdateDataSource();
    } else {
        // Null becomes an empty text, which UpdateGraphSeriesValuesDataSource rejects with a
        // message that names the axis and the graph.
        series->UpdateGraphSeriesValuesDataSource(true, change.NewValue.IsNull() ? "" : ToText(change.NewValue));
    }
}

// Mirrors the handler for X; only the axis passed on differs.
void GUIGraphSeries::GraphSeriesValuesYDataSourceChanged(DependencyObject& sender,
                                                         const DependencyPropertyChangedEventArgs& change) {
    const Ptr<GUIGraphSeries> series = Cast<GUIGraphSeries>(CastOrThrow<GUIGraphSeriesValues>(sender).GetParent());
    if (!series) {
        return;
    }
    if (!series->GetDataSource().IsNull()) {
        series->UpdateDataSource();
    } else {
        series->UpdateGraphSeriesValuesDataSource(false, change.NewValue.IsNull() ? "" : ToText(change.NewValue));
    }
}

// Graph.

const Property<GraphType> GUIGraph::TypeProperty{{.Flags = Editable}};
const Property<float> GUIGraph::BarWidthProperty{{.Default = 10.0f, .Flags = Editable}};
const Property<Model::Color> GUIGraph::TitleColorProperty{{.Default = Model::Color::White(), .Flags = Editable}};
const Property<int> GUIGraph::TitleFontSizeProperty{{.Default = 20, .Flags = Editable}};
const Property<Ref<GUIGraphAxes>> GUIGraph::GUIGraphAxesProperty{{.Flags = EditableChild}};
const Property<Ref<BaseCollection<GUIGraphSeries>>> GUIGraph::GraphDataProperty{{.Flags = EditableChild}};
const Property<Ref<GUIGraphPie>> GUIGraph::GUIGraphPieProperty{{.Flags = EditableChild}};

void GUIGraph::Describe(TypeBuilder<GUIGraph>& type) {
    type.Property("Type", TypeProperty)
        .Property("BarWidth", BarWidthProperty)
        .Property("TitleColor", TitleColorProperty)
        .Property("TitleFontSize", TitleFontSizeProperty)
        .Property("GUIGraphAxes", GUIGraphAxesProperty)
        .Property("GraphData", GraphDataProperty)
        .Property("GUIGraphPie", GUIGraphPieProperty);
}

void GUIGraph::Init(Model::GUI::GUIGraphModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    SynchronizeWithNullableModel(GUIGraphAxesProperty, false);
    // A graph without series in its model, such as one that has only a pie, skips this step.
    // GetGraphData can then be null, which Activate and Deactivate test for.
    if (model.GraphData) {
        SynchronizeWithCollectionModel(GraphDataProperty, false, true);
    }
    SynchronizeWithNullableModel(GUIGraphPieProperty, false);
}

void GUIGraph::Activate() {
    // The graph becomes active before its parts, and Deactivate ends with the graph, so the parts
    // are active only while the graph is.
    Super::Activate();
    if (GetGUIGraphAxes()) {
        GetGUIGraphAxes()->Activate();
    }
    if (GetGraphData()) {
        GetGraphData()->Activate(true);
    }
    if (GetGUIGraphPie()) {
        GetGUIGraphPie()->Activate();
    }
}

// A load that failed may have left some parts inactive; only those that were activated are deactivated.
void GUIGraph::Deactivate() {
    // The series go first, while the axes they are plotted against are still active.
    if (GetGraphData()) {
        GetGraphData()->Deactivate(true);
    }
    if (GetGUIGraphAxes() && GetGUIGraphAxes()->IsActive()) {
        GetGUIGraphAxes()->Deactivate();
    }
    if (GetGUIGraphPie() && GetGUIGraphPie()->IsActive()) {
        GetGUIGraphPie()->Deactivate();
    }
    Super::Deactivate();
}

} // namespace Zemra::Zarar::ViewModels::GUI
