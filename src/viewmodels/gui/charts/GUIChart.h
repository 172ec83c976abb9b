#pragma once

#include "model/gui/GUIChartModels.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/widgets/GUILabel.h"

namespace Zemra::Zarar::ViewModels::GUI {

class GUIAxes;
class GUIChart;
class GUIData;

/// One axis of a chart: its line, its title and the settings from which its numbers are made.
class GUIAxis : public GUILabel {
    OBJECT(GUIAxis, GUILabel)

public:
    static const Property<std::string> LabelProperty;
    static const Property<std::string> FormatProperty;
    static const Property<float> MinProperty;
    /// Rising maxima, separated by commas; the axis steps to the next when the data passes the current one.
    static const Property<std::string> MaxProperty;
    /// The first and the last number shown, "first,last"; the chart writes it.
    static const Property<std::string> NumbersProperty;
    static const Property<double> TimeInMinutesProperty;
    static const Property<float> IntervalProperty;
    static const Property<float> ThicknessProperty;
    static const Property<Model::Vector2> NumbersOffsetProperty;
    static const Property<bool> IsLogarithmicProperty;
    static const Property<bool> IsNumbersVisibleProperty;

    void Init(Model::GUI::GUIAxisModel& model, Ptr<IViewModel> parent);

    std::string GetLabel() const { return Get(LabelProperty); }
    std::string GetFormat() const { return Get(FormatProperty); }
    float GetMin() const { return Get(MinProperty); }
    std::string GetMax() const { return Get(MaxProperty); }
    std::string GetNumbers() const { return Get(NumbersProperty); }
    void SetNumbers(const std::string& value) { Set(NumbersProperty, value); }
    double GetTimeInMinutes() const { return Get(TimeInMinutesProperty); }
    float GetInterval() const { return Get(IntervalProperty); }
    float GetThickness() const { return Get(ThicknessProperty); }
    void SetThickness(float value) { Set(ThicknessProperty, value); }
    Model::Vector2 GetNumbersOffset() const { return Get(NumbersOffsetProperty); }
    bool IsLogarithmic() const { return Get(IsLogarithmicProperty); }
    bool IsNumbersVisible() const { return Get(IsNumbersVisibleProperty); }

    bool IsXAxis() const { return _isXAxis; }
    void SetIsXAxis(bool value) { _isXAxis = value; }
    Ptr<GUIChart> GetParentChart() const;

    /// The X axis spans the chart's width, a Y axis its height; the other side is the thickness.
    void RecalculateSize();

    void Activate() override;
    void Deactivate() override;

protected:
    void OnLoad() override;
    void OnScreenSizeUpdate() override {}

private:
    void ParentDepthChangedHandler(int depth) { SetDepth(depth + 1); }
    void SizeChangedHandler() { RecalculateSize(); }

    Weak<GUIChart> _sizeSource;
    bool _isXAxis = false;
};

/// The axes of a chart: the first is the X axis, the second the Y axis, a third the secondary Y axis.
class GUIAxes : public GUIBase {
    OBJECT(GUIAxes, GUIBase)

public:
    static const Property<Ref<BaseCollection<GUIAxis>>> AxesProperty;

    void Init(Model::GUI::GUIAxesModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<GUIAxis>> GetAxes() const { return Get(AxesProperty); }
    Ptr<GUIChart> GetParentChart() const;

protected:
    void OnLoad() override;
};

/// One plotted series: what draws it, where its values come from, and the values recorded so far.
class GUISeries : public GUIImage {
    OBJECT(GUISeries, GUIImage)

public:
    static const Property<Model::Enums::SeriesTypes> TypeProperty;
    static const Property<float> ThicknessProperty;
    static const Property<bool> UseSecondaryAxisProperty;
    /// A binding, or a formula with its range, "Sin(x), {x,0,50}".
    static const Property<std::string> DataSourceProperty;
    static const Property<std::string> HistoryProperty;

    void Init(Model::GUI::GUISeriesModel& model, Ptr<IViewModel> parent);

    Model::Enums::SeriesTypes GetType() const { return Get(TypeProperty); }
    float GetThickness() const { return Get(ThicknessProperty); }
    void SetThickness(float value) { Set(ThicknessProperty, value); }
    bool GetUseSecondaryAxis() const { return Get(UseSecondaryAxisProperty); }
    std::string GetDataSource() const { return Get(DataSourceProperty); }
    std::string GetHistory() const { return Get(HistoryProperty); }
    void SetHistory(const std::string& value) { Set(HistoryProperty, value); }

protected:
    void OnLoad() override;
    void OnScreenSizeUpdate() override {}

private:
    void ParentDepthChangedHandler(int depth) { SetDepth(depth + 1); }
};

/// Where a chart's data comes from: the content whose simulation drives it, and optionally its X values.
class GUIData : public GUIBase {
    OBJECT(GUIData, GUIBase)

public:
    static const Property<Ref<BaseCollection<GUISeries>>> SeriesProperty;
    static const Property<std::string> ContentProperty;
    /// No longer supported.
    static const Property<std::string> IsRunningProperty;
    static const Property<std::string> XAxisHistoryProperty;
    static const Property<std::string> XDataSourceProperty;

    void Init(Model::GUI::GUIDataModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<GUISeries>> GetSeries() const { return Get(SeriesProperty); }
    std::string GetContent() const { return Get(ContentProperty); }
    std::string GetIsRunning() const { return Get(IsRunningProperty); }
    std::string GetXAxisHistory() const { return Get(XAxisHistoryProperty); }
    void SetXAxisHistory(const std::string& value) { Set(XAxisHistoryProperty, value); }
    std::string GetXDataSource() const { return Get(XDataSourceProperty); }

    const std::string& GetContentBindingPath() const { return _contentBindingPath; }
    const std::string& GetXDataSourceBindingPath() const { return _xDataSourceBindingPath; }

protected:
    void OnLoad() override;

private:
    std::string _contentBindingPath;
    std::string _xDataSourceBindingPath;
};

/// A chart of simulated or recorded values; its image is the background grid.
class GUIChart : public GUIImage {
    OBJECT(GUIChart, GUIImage)

public:
    static const Property<Ref<GUIAxes>> GUIAxesProperty;
    static const Property<Ref<GUIData>> GUIDataProperty;
    /// How many simulation iterations are skipped between two updates of the chart.
    static const Property<int> IterationSkipProperty;
    /// Cells of the background grid across the chart; only x is used.
    static const Property<Model::Vector2> GridSizeProperty;

    void Init(Model::GUI::GUIChartModel& model, Ptr<IViewModel> parent);

    Ptr<GUIAxes> GetGUIAxes() const { return Get(GUIAxesProperty); }
    Ptr<GUIData> GetGUIData() const { return Get(GUIDataProperty); }
    int GetIterationSkip() const { return Get(IterationSkipProperty); }
    Model::Vector2 GetGridSize() const { return Get(GridSizeProperty); }

    /// Has the chart's views clear what they drew.
    void ResetChart() { OnChartReset(); }
    void OnChartReset() { ChartReset(); }

    void Activate() override;
    void Deactivate() override;

    Event<> ChartReset;
};

} // namespace Zemra::Zarar::ViewModels::GUI
