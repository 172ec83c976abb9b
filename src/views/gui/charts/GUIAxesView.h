#pragma once

#include "views/gui/charts/ChartManager.h"
#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::ViewModels::GUI {
class GUIAxes;
class GUIAxis;
} // namespace Zemra::Zarar::ViewModels::GUI

namespace Zemra::Zarar::Views::GUI {

class GUIAxisView;
class GUIChartView;

/// Shows the axes of a chart: it fills the chart manager's axis records from the axes' settings and makes the
/// number labels, one set for each maximum of every axis.
class GUIAxesView : public GUIViewBase {
    PLAIN_OBJECT(GUIAxesView, GUIViewBase)

public:
    ViewModels::GUI::GUIAxes& GetViewModel() const;
    Ptr<GUIChartView> GetParentChartView() const;
    Ptr<GUIAxisView> GetXAxisView() const { return _xAxisView; }

    /// A number as an axis shows it: through a composite format, or as a clock time when the format is one.
    static std::string ProcessAxisLabel(const Kit::Value& value, const std::string& format);
    ViewModels::GUI::GUILabel& CreateAndShowNewLabel(const std::string& initialText, ViewModels::GUI::GUIAxis& axis,
                                                     Model::Color color, Model::Enums::WidgetPivot align,
                                                     Model::Vector2 numberPosition);
    void CreateAxisLabels(GUIAxisView& axisView, ViewModels::GUI::GUIAxis& guiAxis,
                          Components::ChartManager::Axis& axis, bool logarithmic, float minValue, bool isY,
                          bool isSecondaryAxis);
    /// Every maximum's interval size, whether or not its numbers are shown.
    void CalculateIntervalSizes(GUIAxisView& axisView, Components::ChartManager::Axis& axis, bool logarithmic,
                                float minValue, bool isY) const;

protected:
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;
    void UpdatePosition(Model::Vector2 position) override;

private:
    void RemoveNumberLabels();

    Weak<GUIAxisView> _xAxisView;
    std::vector<Ref<ViewModels::GUI::GUILabel>> _numberLabels;
};

/// One axis of a chart: its line is the image, its title the label; it keeps the axis's maxima and its range.
class GUIAxisView : public GUILabelView {
    PLAIN_OBJECT(GUIAxisView, GUILabelView)

public:
    void Init(ViewModels::GUI::GUIAxis& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUIAxis& GetViewModel() const;
    Ptr<Components::ChartManager> GetChartManager() const;
    Ptr<GUIChartView> GetParentChartView() const;
    float GetInterval() const;
    double GetTimeInMinutes() const;
    float GetThickness() const;
    void SetThickness(float value);
    std::string GetLocalizedFormat() const;

    float GetMin() const { return _min; }
    void SetMin(float value);
    float GetMax();
    void SetMax(float value);
    const std::vector<float>& GetMaxValues() const { return _maxValues; }
    const std::vector<float>& GetAxisNumbers();
    bool IsSecondaryAxis = false;

    void UpdateMaxValue();
    void UpdateModelNumbers();

protected:
    void OnLoad() override;
    void OnShow() override;
    void UpdateSize() override;

private:
    std::vector<float> _axisNumbers;
    float _max = 0;
    float _min = 0;
    std::vector<float> _maxValues;
};

} // namespace Zemra::Zarar::Views::GUI
