#pragma once

#include "viewmodels/gui/charts/GUIGraph.h"
#include "views/gui/base/GUIWidgetView.h"

namespace Kelvo {
class UIAxisGraph;
class UIPieGraph;
} // namespace Kelvo

namespace Zemra::Zarar::Views::GUI {

/// Shows a graph with the platform's graph widgets: an axis graph for lines, bars and scatter plots, a pie graph
/// for pies. It copies the view model's settings and data into the widget, and keeps them in step while shown.
class GUIGraphView : public GUIWidgetView {
    PLAIN_OBJECT(GUIGraphView, GUIWidgetView)

public:
    using GraphType = ViewModels::GUI::GraphType;

    /// The resource of the template for each kind of graph.
    std::map<GraphType, std::string> PrefabPaths;

    void Init(ViewModels::GUI::GUIGraph& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUIGraph& GetViewModel() const;
    /// Null while hidden.
    Ptr<Kelvo::GameObject> GetGraphObject() const { return _graphGameObject; }

    /// The labels of an axis from its range and step; a bar graph shows its custom labels instead.
    static std::vector<std::string> MakeAxisLabels(GraphType type, float min, float max, float interval,
                                                   Ptr<const ObservableCollection<std::string>> customLabels);
    static int CountAxisTicks(float min, float max, float interval);
    /// Where the graph object sits so that the widget's pivot is at the view's origin.
    static Kelvo::Vector3 GetAlignedPosition(Kelvo::Vector2 size, Kelvo::Pivot pivot);

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdateSize() override;
    void UpdateDepth() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;

private:
    using GUIGraphAxis = ViewModels::GUI::GUIGraphAxis;
    using GUIGraphPie = ViewModels::GUI::GUIGraphPie;
    using GUIGraphSeries = ViewModels::GUI::GUIGraphSeries;

    void LoadPrefabFromResourcesFolder();
    void DestroyGraphObject();
    void SetupAxis(Kelvo::UIAxisGraph& graph, GUIGraphAxis& axis, bool isX);
    void ApplyPie(Kelvo::UIPieGraph& pie, GUIGraphPie& settings);
    void ApplyLegend(GUIGraphPie& settings);
    Routine SetupGraph();
    Routine SetupPie();
    Routine DoSetupPie();
    Routine UpdateVisibilityAsync();
    void DoSetupGraph(Kelvo::UIAxisGraph& graph);
    void ResizeGraph(bool align);
    void RefreshPie();
    void ResetPieLegendsRotation();
    void UpdateFont();
    void UpdateTitleColor(Kelvo::UIAxisGraph& graph);
    void UpdateTitleFontSize(Kelvo::UIAxisGraph& graph);
    void UpdateAxisTicks(Kelvo::UIAxisGraph& graph, bool isX, float min, float max, float interval,
                         Ptr<const ObservableCollection<std::string>> customLabels) const;
    static void UpdateAxisTextColor(Ptr<Kelvo::GameObject> root, Model::Color color);
    static void UpdateAxisFontSize(Ptr<Kelvo::GameObject> root, int fontSize);
    static void UpdateAxisLineColor(Kelvo::UIAxisGraph& graph, bool isX, Model::Color color);
    static void SetAlign(Kelvo::Transform& transform, Kelvo::Vector2 size, Kelvo::Pivot pivot);

    Ptr<Kelvo::UIAxisGraph> GetAxisGraph() const;
    Ptr<Kelvo::UIPieGraph> GetPieGraph() const;
    void StopFollowingSeries();

    void OnSeriesDataValuesChanged(GUIGraphSeries& series);
    void OnAxisChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnPieChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);
    void OnPieLabelsChanged(GUIGraphPie& pie);
    void OnPieColorsChanged(GUIGraphPie& pie);
    void OnPieDataSourceChanged(GUIGraphPie& pie);
    void OnTypeChanged();

    Weak<Kelvo::GameObject> _graphGameObject;
    std::vector<Weak<GUIGraphSeries>> _followedSeries;
    std::vector<Weak<GUIGraphAxis>> _followedAxes;
    Weak<GUIGraphPie> _followedPie;
};

} // namespace Zemra::Zarar::Views::GUI
