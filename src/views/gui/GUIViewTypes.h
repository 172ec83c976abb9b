#pragma once

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Zemra::Zarar::Views::GUI {

/// The GUI views, and the widget bindings that content can put on its objects.
void RegisterGUIViewTypes();
void RegisterGUIViewMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::Views::GUI
