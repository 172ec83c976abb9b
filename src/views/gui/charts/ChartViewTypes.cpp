#include "views/gui/charts/ChartViewTypes.h"

#include "core/IoCContainer.h"
#include "views/gui/charts/GUIGraphView.h"

namespace Zemra::Zarar::Views::GUI {

void RegisterChartViewTypes() {
    RegisterType<GUIGraphView>();
}

void RegisterChartViewMappings(Core::IoCContainer& registry) {
    registry.RegisterFor<ViewModels::GUI::GUIGraph>().TypeOf<IView>().To<GUIGraphView>();
}

} // namespace Zemra::Zarar::Views::GUI
