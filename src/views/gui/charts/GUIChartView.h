#pragma once

#include "viewmodels/gui/charts/GUIChart.h"
#include "views/gui/widgets/GUIImageView.h"

namespace Zemra::Zarar::Helpers {
class UITextureScroller;
}

namespace Zemra::Zarar::Components {
class BaseDrawer;
class ChartManager;
} // namespace Zemra::Zarar::Components

namespace Zemra::Zarar::Views::GUI {

class GUIAxesView;
class GUIDataView;

/// Shows a chart: it owns the chart's manager, shows the axes and the data, scrolls the background grid and,
/// on a logarithmic chart, draws grid lines in its place.
class GUIChartView : public GUIImageView {
    PLAIN_OBJECT(GUIChartView, GUIImageView)

public:
    void Init(ViewModels::GUI::GUIChart& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUIChart& GetViewModel() const;
    Ptr<Components::ChartManager> GetChartManager() const { return _chartManager; }
    Ptr<GUIAxesView> GetAxesView() const;
    Ptr<GUIDataView> GetDataView() const;
    bool IsLogarithmic() const;
    Model::Enums::SpriteType GetTileMode() const override;

    void SetupChartManager();
    void ResetChart();
    void DrawBackgroundGrid(bool isReset);
    void DrawBackgroundLines(bool horizontalAxis, bool logarithmic, float maxWidth, float interval, float length);
    void DrawBackgroundLine(const std::string& name, bool horizontal, float position, int width, int length);

    void ReleaseReferences() override;

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdatePosition(Model::Vector2 position) override;

private:
    Weak<Helpers::UITextureScroller> _uiTextureScroller;
    Ref<Components::ChartManager> _chartManager;
};

/// Shows and hides the series of a chart.
class GUIDataView : public GUIViewBase {
    PLAIN_OBJECT(GUIDataView, GUIViewBase)

public:
    ViewModels::GUI::GUIData& GetViewModel() const;
    const std::string& GetContentBindingPath() const { return GetViewModel().GetContentBindingPath(); }
    const std::string& GetXDataSourceBindingPath() const { return GetViewModel().GetXDataSourceBindingPath(); }
    std::string GetXAxisHistory() const { return GetViewModel().GetXAxisHistory(); }
    void SetXAxisHistory(const std::string& value) { GetViewModel().SetXAxisHistory(value); }

    void Hide() override;

protected:
    void OnShow() override;
    void UpdatePosition(Model::Vector2 position) override;
};

/// One series: it puts the drawer of its kind on its object, gives it its template, its scales and the chart's
/// manager, and has it draw the recorded values again.
class GUISeriesView : public GUIImageView {
    PLAIN_OBJECT(GUISeriesView, GUIImageView)

public:
    ViewModels::GUI::GUISeries& GetViewModel() const;
    Ptr<GUIChartView> GetParentChartView() const;
    Ptr<GUIDataView> GetParentDataView() const;
    Model::Vector2 GetParentSize() const;
    Ptr<Components::ChartManager> GetChartManager() const;
    float GetLineLength() const;
    std::string GetHistory() const { return GetViewModel().GetHistory(); }
    void SetHistory(const std::string& value) { GetViewModel().SetHistory(value); }
    /// Null while hidden.
    Ptr<Components::BaseDrawer> GetDrawer() const { return _widget; }

    virtual Components::BaseDrawer& AddWidget();
    virtual void LoadHistory();
    std::string GetImageSource(const ViewModels::GUIBase& viewModel) const;
    void RecalculateSize();

    /// The pieces of a recorded list, "[1,2.5,3]", in order.
    template <class T>
    static std::vector<T> GetHistory(const std::string& value);

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdateSize() override;
    void UpdatePosition(Model::Vector2 position) override;

private:
    void ThicknessChangedHandler() { RecalculateSize(); }
    void ApplyYAxisScale();

    Weak<Components::BaseDrawer> _widget;
};

} // namespace Zemra::Zarar::Views::GUI
