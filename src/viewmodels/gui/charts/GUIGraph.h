/*
 * Declares the view models behind a graph widget: the graph holds an axes pair, a collection of
 * series and a pie, and its parts hold their own settings. Each class has an Init that takes its
 * model and a parent, and keeps its public settings in static properties read through Get. In a
 * series, a general source value and the X and Y texts end up as one list of points, and
 * DataValuesChanged tells listeners to read that list again. A pie does no such conversion in its
 * interface: it exposes its collections as they are and raises one event for each of them.
 */
#pragma once

#include "core/collections/ObservableCollection.h"
#include "model/gui/GUIGraphModels.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/widgets/GUIWidget.h"

namespace Zemra::Zarar::Core::MarkupExtensions {
// Forward declarations are enough because these types appear below only by reference or inside Ref
// and Weak. Code that calls their members needs the full definitions.
class MarkupExtension;
namespace Bindings {
class Binding;
}
} // namespace Zemra::Zarar::Core::MarkupExtensions

namespace Zemra::Zarar::ViewModels::GUI {

using GraphType = Model::GUI::GUIGraphModel::GraphType;
using GraphAxisType = Model::GUI::GUIGraphAxisModel::AxisType;

/// One axis of a graph: its range, its step and how its line, labels and title look.
class GUIGraphAxis : public Base {
    OBJECT(GUIGraphAxis, Base)

public:
    // The property objects are static, so there is one set for the class, not one per axis. Get
    // and Set use them as keys to the value held by the object they are called on.
    static const Property<GraphAxisType> AxisProperty;
    static const Property<std::string> TitleProperty;
    static const Property<float> MinProperty;
    static const Property<float> MaxProperty;
    static const Property<float> IntervalProperty;
    static const Property<float> TitleOffsetProperty;
    static const Property<Model::Color> LineColorProperty;
    static const Property<Model::Color> LabelColorProperty;
    static const Property<Model::Color> TitleColorProperty;
    static const Property<int> LabelFontSizeProperty;
    static const Property<int> TitleFontSizeProperty;
    static const Property<bool> IsGridVisibleProperty;
    static const Property<Ref<ObservableCollection<std::string>>> CustomLabelsProperty;

    void Init(Model::GUI::GUIGraphAxisModel& model, Ptr<IViewModel> parent);

    GraphAxisType GetAxis() const { return Get(AxisProperty); }
    void SetAxis(GraphAxisType value) { Set(AxisProperty, value); }
    // The title has a getter but no named setter, and the same goes for the title offset, the
    // three colours and the two font sizes. The range, the step, the grid flag and the custom
    // labels have both.
    std::string GetTitle() const { return Get(TitleProperty); }
    float GetMin() const { return Get(MinProperty); }
    void SetMin(float value) { Set(MinProperty, value); }
    float GetMax() const { return Get(MaxProperty); }
    void SetMax(float value) { Set(MaxProperty, value); }
    float GetInterval() const { return Get(IntervalProperty); }
    void SetInterval(float value) { Set(IntervalProperty, value); }
    float GetTitleOffset() const { return Get(TitleOffsetProperty); }
    Model::Color GetLineColor() const { return Get(LineColorProperty); }
    Model::Color GetLabelColor() const { return Get(LabelColorProperty); }
    Model::Color GetTitleColor() const { return Get(TitleColorProperty); }
    int GetLabelFontSize() const { return Get(LabelFontSizeProperty); }
    int GetTitleFontSize() const { return Get(TitleFontSizeProperty); }
    bool IsGridVisible() const { return Get(IsGridVisibleProperty); }
    void SetIsGridVisible(bool value) { Set(IsGridVisibleProperty, value); }
    Ptr<ObservableCollection<std::string>> GetCustomLabels() const { return Get(CustomLabelsProperty); }
    void SetCustomLabels(Ptr<ObservableCollection<std::string>> value) { Set(CustomLabelsProperty, value); }
};

/// The two axes of a graph. Each axis learns which one it is when it is assigned.
class GUIGraphAxes : public Base {
    OBJECT(GUIGraphAxes, Base)

public:
    static const Property<Ref<GUIGraphAxis>> GraphAxisXProperty;
    static const Property<Ref<GUIGraphAxis>> GraphAxisYProperty;

    void Init(Model::GUI::GUIGraphAxesModel& model, Ptr<IViewModel> parent);

    Ptr<GUIGraphAxis> GetGraphAxisX() const { return Get(GraphAxisXProperty); }
    void SetGraphAxisX(Ptr<GUIGraphAxis> value) { Set(GraphAxisXProperty, value); }
    Ptr<GUIGraphAxis> GetGraphAxisY() const { return Get(GraphAxisYProperty); }
    void SetGraphAxisY(Ptr<GUIGraphAxis> value) { Set(GraphAxisYProperty, value); }
    /// The X axis, then the Y axis.
    const std::vector<Weak<GUIGraphAxis>>& GetAxisList();

    // The callback is static and receives just the incoming axis, neither the owner nor the
    // property. That is why X and Y need a function each: which one runs is the only sign of which
    // axis is being assigned.
    static Ptr<GUIGraphAxis> GraphAxisXChangedCoerceCallback(Ptr<GUIGraphAxis> value);
    static Ptr<GUIGraphAxis> GraphAxisYChangedCoerceCallback(Ptr<GUIGraphAxis> value);

    void Activate() override;
    void Deactivate() override;

protected:
    void OnLoad() override;

private:
    // Shared by both axes and called without arguments, so it cannot tell which one changed.
    // Whatever it does has to be right for either.
    void GraphAxisXYChangedHandler();

    // An empty optional differs from a list without entries, so a list not yet built can be told
    // from a built one. GetAxisList is non-const, which lets it write this member. The entries are
    // Weak and do not keep an axis alive; the two properties hold the Refs.
    std::optional<std::vector<Weak<GUIGraphAxis>>> _axisList;
};

/// The slices of a pie graph: values, labels and colours, each a collection whose changes are announced.
class GUIGraphPie : public Base {
    OBJECT(GUIGraphPie, Base)

public:
    static const Property<float> BackgroundOffsetProperty;
    static const Property<int> MaxSliceProperty;
    static const Property<bool> IncludeOthersProperty;
    static const Property<Model::Color> IncludeOthersColorProperty;
    static const Property<std::string> IncludeOthersLabelProperty;
    // Labels, colours and values are three separate collections, and these types do not tie their
    // lengths together. Three values with two labels is a possible state, so code that pairs them
    // by index has to check each length.
    static const Property<Ref<ObservableCollection<std::string>>> LabelsProperty;
    static const Property<Ref<ObservableCollection<Model::Color>>> ColorsProperty;
    static const Property<Ref<ObservableCollection<double>>> DataSourceProperty;
    static const Property<bool> IsLegendVisibleProperty;
    // Held as text, not as an enumeration, so the compiler accepts any string here.
    static const Property<std::string> LegendPositionProperty;

    void Init(Model::GUI::GUIGraphPieModel& model, Ptr<IViewModel> parent);

    float GetBackgroundOffset() const { return Get(BackgroundOffsetProperty); }
    int GetMaxSlice() const { return Get(MaxSliceProperty); }
    void SetMaxSlice(int value) { Set(MaxSliceProperty, value); }
    bool GetIncludeOthers() const { return Get(IncludeOthersProperty); }
    Model::Color GetIncludeOthersColor() const { return Get(IncludeOthersColorProperty); }
    std::string GetIncludeOthersLabel() const { return Get(IncludeOthersLabelProperty); }
    Ptr<ObservableCollection<std::string>> GetLabels() const { return Get(LabelsProperty); }
    void SetLabels(Ptr<ObservableCollection<std::string>> value) { Set(LabelsProperty, value); }
    Ptr<ObservableCollection<Model::Color>> GetColors() const { return Get(ColorsProperty); }
    void SetColors(Ptr<ObservableCollection<Model::Color>> value) { Set(ColorsProperty, value); }
    Ptr<ObservableCollection<double>> GetDataSource() const { return Get(DataSourceProperty); }
    void SetDataSource(Ptr<ObservableCollection<double>> value) { Set(DataSourceProperty, value); }
    bool IsLegendVisible() const { return Get(IsLegendVisibleProperty); }
    std::string GetLegendPosition() const { return Get(LegendPositionProperty); }
    void SetLegendPosition(const std::string& value) { Set(LegendPositionProperty, value); }

    // The events carry the pie but no detail of the change. A listener has to read the matching
    // collection again through its getter.
    Event<GUIGraphPie&> DataSourceChanged;
    Event<GUIGraphPie&> LabelsChanged;
    Event<GUIGraphPie&> ColorsChanged;

protected:
    void OnLoad() override;

private:
    // Old and new collection both arrive, so a subscription can be moved from one to the other. If
    // the old one stayed subscribed, edits to a collection no longer shown would still raise this
    // pie's event.
    void DataSourceChangedHandler(Ptr<ObservableCollection<double>> oldValue,
                                  Ptr<ObservableCollection<double>> newValue);
    void LabelsChangedHandler(Ptr<ObservableCollection<std::string>> oldValue,
                              Ptr<ObservableCollection<std::string>> newValue);
    void ColorsChangedHandler(Ptr<ObservableCollection<Model::Color>> oldValue,
                              Ptr<ObservableCollection<Model::Color>> newValue);
    // These relays cover edits inside a collection. Adding a fourth value to a collection of three
    // leaves the property holding the same object, so a handler for replacing the property would
    // not see it.
    void DataSourceCollectionChanged() { DataSourceChanged(*this); }
    void LabelsCollectionChanged() { LabelsChanged(*this); }
    void ColorsCollectionChanged() { ColorsChanged(*this); }
};

/// Which data of a bound collection gives X and Y, or literal lists of both. Bindings written here stay text:
/// the series makes one per item.
class GUIGraphSeriesValues : public Base {
    OBJECT(GUIGraphSeriesValues, Base)

public:
    // Both are plain text, the form in which ParseAxisDataSource and
    // UpdateGraphSeriesValuesDataSource take their dataSource argument.
    static const Property<std::string> XProperty;
    static const Property<std::string> YProperty;

    void Init(Model::GUI::GUIGraphSeriesValuesModel& model, Ptr<IViewModel> parent);

    std::string GetX() const { return Get(XProperty); }
    void SetX(const std::string& value) { Set(XProperty, value); }
    std::string GetY() const { return Get(YProperty); }
    void SetY(const std::string& value) { Set(YProperty, value); }
};

/// One line of a graph. It turns its source, a list of points, two lists of numbers or a bound collection of
/// items, into one list of points, and announces every change of it.
class GUIGraphSeries : public Base {
    OBJECT(GUIGraphSeries, Base)

public:
    using Binding = Core::MarkupExtensions::Bindings::Binding;

    // A general value, because the source may come in several shapes. The setter therefore accepts
    // anything, and an unsuitable type shows up only at run time.
    static const Property<Kit::Value> DataSourceProperty;
    static const Property<Model::Color> LineColorProperty;
    static const Property<Model::Color> PointColorProperty;
    static const Property<float> LineWidthProperty;
    static const Property<float> PointWidthProperty;
    static const Property<Ref<GUIGraphSeriesValues>> ValuesProperty;

    void Init(Model::GUI::GUIGraphSeriesModel& model, Ptr<IViewModel> parent);

    Kit::Value GetDataSource() const { return Get(DataSourceProperty); }
    void SetDataSource(const Kit::Value& value) { Set(DataSourceProperty, value); }
    Model::Color GetLineColor() const { return Get(LineColorProperty); }
    Model::Color GetPointColor() const { return Get(PointColorProperty); }
    float GetLineWidth() const { return Get(LineWidthProperty); }
    float GetPointWidth() const { return Get(PointWidthProperty); }
    Ptr<GUIGraphSeriesValues> GetValues() const { return Get(ValuesProperty); }
    void SetValues(Ptr<GUIGraphSeriesValues> value) { Set(ValuesProperty, value); }

    /// Null until the first data arrives; afterwards changed in place, unless a text source replaces it.
    const std::optional<std::vector<Model::Vector2>>& GetDataValues() const { return _dataValues; }
    // Unlike the setters above, this assigns the field directly: it bypasses Set and does not
    // raise DataValuesChanged. Passing an empty optional returns the series to the state before
    // any data arrived.
    void SetDataValues(std::optional<std::vector<Model::Vector2>> value) { _dataValues = std::move(value); }

    // Passes the series, not the points. GetDataValues returns a reference to the live list, so a
    // listener that wants to compare old and new points must keep its own copy.
    Event<GUIGraphSeries&> DataValuesChanged;

    void UpdateDataSource();
    void ParseDataSource();
    // Here and in the other methods with this flag, isX is true for the X coordinate and false for
    // Y. Each axis has its own text and is handled in its own call.
    void ParseAxisDataSource(bool isX, const std::string& dataSource);
    void UpdateGraphSeriesValuesDataSource(bool isX, const std::string& dataSource);
    void SetupAxesDataBinding(const Kit::Value& value);
    // Overload for a single item: dataContext is the object its bindings read from, and index is
    // the item's place in the source.
    void SetupAxesDataBinding(const Kit::Value& dataContext, int index);
    Ref<Binding> SetupAxisDataBinding(const Kit::Value& dataContext, const std::string& dataSource);
    // Takes one coordinate at a time. The point (5, 7) at index 2 needs two calls, one with true,
    // 2, 5 and one with false, 2, 7, and in between it is only half up to date.
    void InsertDataValue(bool isX, int index, float value);
    // Needed because the list is changed in place: when a source shrinks, old points would
    // otherwise stay at the end. With five points and an itemsCount of 3, the excess is at indices
    // 3 and 4.
    void RemoveExcessDataValues(int itemsCount);

    void ReleaseReferences() override;

protected:
    void OnLoad() override;

private:
    std::string GetGraphName() const;
    // A binding is made from one item and one text, so it is outdated once either is replaced.
    // Bindings left in place would go on reporting values of the former source.
    void DropDataBindings();
    void DataSourceChangedHandler();
    void DataSourceMarkupExtensionOnChanged();
    void GraphSeriesValuesChangedHandler(Ptr<GUIGraphSeriesValues> oldValue, Ptr<GUIGraphSeriesValues> newValue);
    void GraphSeriesValuesXDataSourceChanged(DependencyObject& sender,
                                             const DependencyPropertyChangedEventArgs& change);
    void GraphSeriesValuesYDataSourceChanged(DependencyObject& sender,
                                             const DependencyPropertyChangedEventArgs& change);
    // The callback receives only the binding, so X and Y have a handler each to supply the isX
    // that OnDataBindingChanged needs. No index is passed either, so the affected point has to be
    // worked out from the binding.
    void XDataBindingOnChanged(Core::MarkupExtensions::MarkupExtension& binding);
    void YDataBindingOnChanged(Core::MarkupExtensions::MarkupExtension& binding);
    void OnDataBindingChanged(bool isX, Core::MarkupExtensions::MarkupExtension& binding);

    // Test for a value before asking for the size: an empty optional means there is no data yet,
    // while an empty vector is data without points.
    std::optional<std::vector<Model::Vector2>> _dataValues;
    // The series holds Refs to its bindings, in one list per axis. Three items with both X and Y
    // bound give three entries in each list, six bindings in all.
    std::vector<Ref<Binding>> _xDataBindings;
    std::vector<Ref<Binding>> _yDataBindings;
    // Weak, unlike the bindings above: the series does not keep this extension alive, so it may be
    // gone and must be checked before use.
    Weak<Core::MarkupExtensions::MarkupExtension> _dataSourceExtension;
};

/// A line, bar, scatter-plot or pie graph of data that the simulation supplies.
class GUIGraph : public GUIWidget {
    OBJECT(GUIGraph, GUIWidget)

public:
    static const Property<GraphType> TypeProperty;
    static const Property<float> BarWidthProperty;
    static const Property<Model::Color> TitleColorProperty;
    static const Property<int> TitleFontSizeProperty;
    // Axes, series and pie are separate properties that exist side by side whatever the graph type
    // is. A reader has to look at the type to know which of them matter.
    static const Property<Ref<GUIGraphAxes>> GUIGraphAxesProperty;
    // The series are view models and sit in a BaseCollection, whereas plain values such as labels
    // and colours use ObservableCollection.
    static const Property<Ref<BaseCollection<GUIGraphSeries>>> GraphDataProperty;
    static const Property<Ref<GUIGraphPie>> GUIGraphPieProperty;

    void Init(Model::GUI::GUIGraphModel& model, Ptr<IViewModel> parent);

    GraphType GetType() const { return Get(TypeProperty); }
    void SetType(GraphType value) { Set(TypeProperty, value); }
    float GetBarWidth() const { return Get(BarWidthProperty); }
    void SetBarWidth(float value) { Set(BarWidthProperty, value); }
    Model::Color GetTitleColor() const { return Get(TitleColorProperty); }
    void SetTitleColor(Model::Color value) { Set(TitleColorProperty, value); }
    int GetTitleFontSize() const { return Get(TitleFontSizeProperty); }
    // Axes, series and pie have no named setters here. Callers work on the objects these getters
    // return.
    Ptr<GUIGraphAxes> GetGUIGraphAxes() const { return Get(GUIGraphAxesProperty); }
    Ptr<BaseCollection<GUIGraphSeries>> GetGraphData() const { return Get(GraphDataProperty); }
    Ptr<GUIGraphPie> GetGUIGraphPie() const { return Get(GUIGraphPieProperty); }

    // The graph and its axes pair override both activation methods, while the pie and the series
    // override only OnLoad among these hooks.
    void Activate() override;
    void Deactivate() override;
};

} // namespace Zemra::Zarar::ViewModels::GUI
