#include "viewmodels/gui/charts/ChartTypes.h"

#include "core/IoCContainer.h"
#include "viewmodels/gui/charts/GUIGraph.h"

namespace Zemra::Zarar::ViewModels::GUI {

void RegisterChartTypes() {
    RegisterType<GUIGraph, GUIGraphAxes, GUIGraphAxis, GUIGraphPie, GUIGraphSeries, GUIGraphSeriesValues>();
}

void RegisterChartMappings(Core::IoCContainer& registry) {
    using namespace Model::GUI;

    registry.RegisterFor<GUIGraphModel>().TypeOf<GUIBase>().To<GUIGraph>();
    registry.RegisterFor<GUIGraphAxesModel>().TypeOf<GUIGraphAxes>().To<GUIGraphAxes>();
    registry.RegisterFor<GUIGraphAxisModel>().TypeOf<GUIGraphAxis>().To<GUIGraphAxis>();
    registry.RegisterFor<GUIGraphPieModel>().TypeOf<GUIGraphPie>().To<GUIGraphPie>();
    registry.RegisterFor<GUIGraphSeriesModel>().TypeOf<GUIGraphSeries>().To<GUIGraphSeries>();
    registry.RegisterFor<GUIGraphSeriesValuesModel>().TypeOf<GUIGraphSeriesValues>().To<GUIGraphSeriesValues>();
}

} // namespace Zemra::Zarar::ViewModels::GUI
