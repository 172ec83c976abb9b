#pragma once

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Zemra::Zarar::Views::GUI {

/// The views of graphs and charts.
void RegisterChartViewTypes();
void RegisterChartViewMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Views::GUI
