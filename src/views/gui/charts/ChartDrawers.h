#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/widgets/core/Pivot.h"
#include "views/gui/charts/ChartManager.h"

namespace Kelvo {
class UISprite;
}

namespace Zemra::Zarar::ViewModels::Simulators {
class PlotData;
}

namespace Zemra::Zarar::Views::GUI {
class GUIDataView;
class GUISeriesView;
} // namespace Zemra::Zarar::Views::GUI

namespace Zemra::Zarar::Components {

class ViewableHolder;

/// The values that a series has drawn, kept as text in the series' `History` (and, for X data, the data's
/// `XAxisHistory`) so that the series can be drawn again after a new showing or a resumed run. It keeps the last
/// `MaxHistoryLength` entries; an entry is one value, or one whole plot.
class ChartHistory : public Object {
    PLAIN_OBJECT(ChartHistory, Object)

public:
    static constexpr std::size_t MaxHistoryLength = 1000;

    void Add(const std::string& newSeriesValue);
    void Add(const std::string& newSeriesValue, const std::string& newDataValue);
    void Clear();
    void EnsureMaxHistoryLengthConstraint();

    const std::deque<std::string>& GetSeriesValues() const { return _seriesValues; }
    const std::deque<std::string>& GetDataValues() const { return _dataValues; }

    Weak<Views::GUI::GUIDataView> DataView;
    Weak<Views::GUI::GUISeriesView> SeriesView;

private:
    void Append(std::deque<std::string>& entries, std::string& text, const std::string& entry);

    std::deque<std::string> _seriesValues;
    std::deque<std::string> _dataValues;
    std::string _seriesText;
    std::string _dataText;
};

/// Turns the values of one chart series into copies of the series' image: a segment or a dot per value, placed
/// as children of the series' object. What the line, scatter and plot drawers share.
class BaseDrawer : public Kelvo::Component {
    PLAIN_OBJECT(BaseDrawer, Kelvo::Component)

public:
    static constexpr std::string_view FillerNameExtension = "_Filler";
    static constexpr float CenterPivotNormalization = 0.5f;

    Weak<ChartManager> Manager;
    std::string Source;
    bool IsBindingPath = false;
    bool IsRunning = true;
    Ref<ChartHistory> History = Make<ChartHistory>();

    virtual void ResetDrawer();
    /// One counted iteration; true when the series scrolled.
    virtual bool UpdateDrawer(float iteration, float interval) = 0;
    virtual void RedrawChart() = 0;
    virtual void DrawChart(const std::vector<Kelvo::Vector2>& points, float thickness, Kelvo::Color color,
                           bool normalize, const std::string& namePrefix);
    virtual float CreateChartElement(const std::string& chartElementName, Kelvo::Vector2 prevPoint,
                                     Kelvo::Vector2 point, float thickness, Kelvo::Color color);

    Ptr<Kelvo::GameObject> GetTemplate() const { return _template; }
    void SetTemplate(Ptr<Kelvo::GameObject> value);
    float GetLineThickness() const;
    float GetXAxisMultiplier() const { return _xAxisMultiplier; }
    void SetXAxisMultiplier(float value);
    float YAxisMultiplier = 0;
    const std::string& GetSourcePath();
    int GetDepthToGo();
    Ptr<ViewableHolder> GetViewableHolder();
    void SetSeriesViewViewModel(Ptr<Views::GUI::GUISeriesView> view) { History->SeriesView = view; }
    void SetDataViewViewModel(Ptr<Views::GUI::GUIDataView> view) { History->DataView = view; }

    void RegisterLateUpdateAction(std::function<void()> action);
    /// Runs what is queued at once, so that a history is loaded before the first live value.
    void RunLateUpdateActions();

    void CalculateFiller(const std::string& targetName, Kelvo::Vector2 point, Kelvo::Vector2 nextPoint, float angle);
    static float CalculateAngleBetweenVectors(Kelvo::Vector2 from, Kelvo::Vector2 to);
    static float CalculateDistanceBetweenPoints(Kelvo::Vector2 from, Kelvo::Vector2 to);
    Kelvo::Transform& GetOrCreateChartElement(const std::string& targetName);
    Kelvo::Transform& CreateChartElement(const std::string& name, Kelvo::Vector2 point, Kelvo::Vector2 size,
                                         float angle, Kelvo::Pivot pivot, bool xLogarithmic);
    void CreateChartElement(Kelvo::Transform& element, Kelvo::Vector2 point, Kelvo::Vector2 size, float angle,
                            Kelvo::Pivot pivot, bool xLogarithmic);

    std::vector<Kelvo::Vector2> CalculateDrawablePoints(const std::vector<Kelvo::Vector2>& points, bool normalize,
                                                        int yIndexAxis, float xmin, float ymin, float xmax, float ymax,
                                                        bool xLogarithmic, bool yLogarithmic) const;
    Kelvo::Vector2 CalculateDrawablePoint(Kelvo::Vector2 newPoint, float xNormalization, int yIndexAxis, float xmin,
                                          float ymin, float xmax, float ymax, bool xLogarithmic,
                                          bool yLogarithmic) const;
    static float CalculateLogarithmicInterval(float min, float max, float axisWidth, float& logMin);
    static float GetLogarithmicScale(float value, float interval, float logMin);

protected:
    void OnStart() override;
    void OnLateUpdate() override;

    ChartManager& GetManager() const;
    const ChartManager::Axis& GetYAxis(int index) const;

private:
    int _depthToGo = -1;
    std::string _sourcePath;
    Weak<Kelvo::GameObject> _template;
    Weak<Kelvo::UISprite> _templateSprite;
    float _xAxisMultiplier = 0;
    Weak<ViewableHolder> _viewableHolder;
    std::deque<std::function<void()>> _lateUpdateActionQueue;
};

/// A line that grows point by point, from a binding or, once, from a formula. It scrolls when it runs past the
/// chart's width and rescales when its Y axis steps to a new maximum.
class ChartDrawer : public BaseDrawer {
    PLAIN_OBJECT(ChartDrawer, BaseDrawer)

public:
    bool IsSecondaryYAxis = false;
    int WidthLimit = 0;

    float GetMaximumValue() const { return _maximumValue; }
    /// Shrinks the drawn height in proportion when the maximum grows.
    void SetMaximumValue(float value);

    void ResetDrawer() override;
    bool UpdateDrawer(float iteration, float interval) override;
    void RedrawChart() override;
    float CreateChartElement(const std::string& chartElementName, Kelvo::Vector2 prevPoint, Kelvo::Vector2 point,
                             float thickness, Kelvo::Color color) override;
    virtual void DrawChartItem(int index, Kelvo::Vector2 prevPoint, Kelvo::Vector2 point);
    using BaseDrawer::CreateChartElement;
    using BaseDrawer::DrawChart;
    void DrawChart(const std::vector<Kelvo::Vector2>& points, float thickness, Kelvo::Color color, bool normalize);

    bool UpdateChartDrawer(float yValue, float xValue, bool xAsIteration);
    bool UpdateValueAndIteration(float value, float iteration, bool yMaxUpdated);
    bool UpdatePointsAndDraw(float xValue, float yValue, bool normalize, bool yMaxUpdated);
    void UpdateMinAndMaxValues();
    static float TotalPointsWidth(const std::vector<Kelvo::Vector2>& points);
    void TryCleanUpChart(int startIndex);
    void AddHistoryPoints(const std::vector<float>& values);
    void AddHistoryPoints(const std::vector<float>& values, const std::vector<float>& xValues, bool xAsIteration);
    /// Draws the whole line again after another series stepped the Y axis that it shares.
    void RedrawAtNewScale();

    const std::vector<Kelvo::Vector2>& GetPoints() const { return _points; }
    const std::vector<Kelvo::Vector2>& GetDrawablePoints() const { return _drawablePoints; }

protected:
    int GetYAxisIndex() const { return IsSecondaryYAxis ? 1 : 0; }
    const std::vector<Kelvo::Vector2>& Drawable() const { return _drawablePoints; }
    void RemapPoints();

private:
    bool DrawFormula();
    static float ParseValue(const Kit::Value& value);
    bool IsOnChart(Kelvo::Vector2 drawablePoint) const;
    bool HasBoundX() const;

    std::vector<Kelvo::Vector2> _points;
    std::vector<Kelvo::Vector2> _drawablePoints;
    bool _hasSentValueIsNanWarning = false;
    float _iteration = 0;
    float _lastIteration = 0;
    float _maximumValue = 0;
    float _xmin = 0;
    float _ymin = 0;
    float _xmax = 0;
    float _ymax = 0;
    float _lastAngle = 0;
};

/// The same data as a line, drawn as one square dot per point.
class ScatterPlotDrawer : public ChartDrawer {
    PLAIN_OBJECT(ScatterPlotDrawer, ChartDrawer)

public:
    using ChartDrawer::DrawChart;
    void DrawChart(const std::vector<Kelvo::Vector2>& points, float thickness, Kelvo::Color color, bool normalize,
                   const std::string& namePrefix) override;
    void DrawChartItem(int index, Kelvo::Vector2 prevPoint, Kelvo::Vector2 point) override;
    void CreatePlotElement(const std::string& name, Kelvo::Vector2 point);
};

/// Draws whole plots, named sets of lines with a colour and a thickness, and redraws them at every iteration.
class PlotDrawer : public BaseDrawer {
    PLAIN_OBJECT(PlotDrawer, BaseDrawer)

public:
    using Plots = OrderedMap<std::string, Ref<ViewModels::Simulators::PlotData>>;

    void ResetDrawer() override;
    bool UpdateDrawer(float iteration, float interval) override;
    void RedrawChart() override;
    float CreateChartElement(const std::string& chartElementName, Kelvo::Vector2 prevPoint, Kelvo::Vector2 point,
                             float thickness, Kelvo::Color color) override;
    using BaseDrawer::CreateChartElement;
    using BaseDrawer::DrawChart;
    void DrawChart(const Plots& plotData, bool updateHistory);
    void DrawChart(const std::vector<Kelvo::Vector2>& points, float thickness, Kelvo::Color color,
                   const std::string& namePrefix);
    void AddHistoryPoints(const Plots& histories) { DrawChart(histories, false); }

    const Plots& GetPlotData() const { return _plotData; }

private:
    Plots _plotData;
};

} // namespace Zemra::Zarar::Components
