/*
 * Registers the view models of graphs and charts and maps each of their models to one of them.
 * Unlike the GUI mappings, these depend on no table and go straight into the registry that is
 * passed in.
 */
#include "viewmodels/gui/charts/ChartTypes.h"

#include "core/IoCContainer.h"
#include "viewmodels/gui/charts/GUIChart.h"
#include "viewmodels/gui/charts/GUIGraph.h"

namespace Zemra::Zarar::ViewModels::GUI {

void RegisterChartTypes() {
    RegisterType<GUIGraph, GUIGraphAxes, GUIGraphAxis, GUIGraphPie, GUIGraphSeries, GUIGraphSeriesValues>();
    RegisterType<GUIChart, GUIAxes, GUIAxis, GUIData, GUISeries>();
}

void RegisterChartMappings(Core::IoCContainer& registry) {
    using namespace Model::GUI;

    // Only the graph itself is registered as a GUIBase, so only it can be an element of a panel;
    // its parts below are registered under their own types, to match the typed properties that
    // hold them.
    registry.RegisterFor<GUIGraphModel>().TypeOf<GUIBase>().To<GUIGraph>();
    registry.RegisterFor<GUIGraphAxesModel>().TypeOf<GUIGraphAxes>().To<GUIGraphAxes>();
    registry.RegisterFor<GUIGraphAxisModel>().TypeOf<GUIGraphAxis>().To<GUIGraphAxis>();
    registry.RegisterFor<GUIGraphPieModel>().TypeOf<GUIGraphPie>().To<GUIGraphPie>();
    registry.RegisterFor<GUIGraphSeriesModel>().TypeOf<GUIGraphSeries>().To<GUIGraphSeries>();
    registry.RegisterFor<GUIGraphSeriesValuesModel>().TypeOf<GUIGraphSeriesValues>().To<GUIGraphSeriesValues>();

    // The chart follows the same scheme as the graph.
    registry.RegisterFor<GUIChartModel>().TypeOf<GUIBase>().To<GUIChart>();
    registry.RegisterFor<GUIAxesModel>().TypeOf<GUIAxes>().To<GUIAxes>();
    registry.RegisterFor<GUIAxisModel>().TypeOf<GUIAxis>().To<GUIAxis>();
    registry.RegisterFor<GUIDataModel>().TypeOf<GUIData>().To<GUIData>();
    registry.RegisterFor<GUISeriesModel>().TypeOf<GUISeries>().To<GUISeries>();
}

} // namespace Zemra::Zarar::ViewModels::GUI
