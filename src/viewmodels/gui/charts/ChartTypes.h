#pragma once

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Zemra::Zarar::ViewModels::GUI {

/// The view models of graphs and charts, and the document elements they are made from.
void RegisterChartTypes();
void RegisterChartMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::ViewModels::GUI
