/*
 * Registers the chart views, the manager, the history and the drawers as types, and maps each
 * chart view model to its view.
 */
#include "views/gui/charts/ChartViewTypes.h"

#include "core/IoCContainer.h"
#include "views/gui/charts/ChartDrawers.h"
#include "views/gui/charts/GUIAxesView.h"
#include "views/gui/charts/GUIChartView.h"
#include "views/gui/charts/GUIGraphView.h"

namespace Zemra::Zarar::Views::GUI {

void RegisterChartViewTypes() {
    RegisterType<GUIGraphView, GUIChartView, GUIDataView, GUISeriesView, GUIAxesView, GUIAxisView>();
    RegisterType<Components::ChartManager, Components::ChartHistory, Components::BaseDrawer, Components::ChartDrawer,
                 Components::ScatterPlotDrawer, Components::PlotDrawer>();
}

void RegisterChartViewMappings(Core::IoCContainer& registry) {
    using namespace ViewModels::GUI;

    // All six mappings answer for the same IView, so the view model's type decides which view is
    // made. A new chart view needs an entry here as well as in RegisterChartViewTypes.
    registry.RegisterFor<GUIGraph>().TypeOf<IView>().To<GUIGraphView>();
    registry.RegisterFor<GUIChart>().TypeOf<IView>().To<GUIChartView>();
    registry.RegisterFor<GUIAxes>().TypeOf<IView>().To<GUIAxesView>();
    registry.RegisterFor<GUIAxis>().TypeOf<IView>().To<GUIAxisView>();
    registry.RegisterFor<GUIData>().TypeOf<IView>().To<GUIDataView>();
    registry.RegisterFor<GUISeries>().TypeOf<IView>().To<GUISeriesView>();
}

} // namespace Zemra::Zarar::Views::GUI
