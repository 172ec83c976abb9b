/*
 * Registers two write-protected tab settings under their names and adds no behaviour; children,
 * visibility and lifecycle work as in any other panel.
 */
#include "viewmodels/gui/panels/GUITabControl.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<float> GUITabControl::TabWidthProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUITabControl::TabBackgroundProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void GUITabControl::Describe(TypeBuilder<GUITabControl>& type) {
    type.Property("TabWidth", TabWidthProperty).Property("TabBackground", TabBackgroundProperty);
}

} // namespace Zemra::Zarar::ViewModels::GUI
