/*
 * Adds an offset and a display mode to a GUI screen as write-protected properties; pages,
 * attaching and visibility come unchanged from the class it extends.
 */
#include "viewmodels/gui/panels/GUITooltip3D.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<Model::Vector2> GUITooltip3D::OffsetProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::GUI::DisplayMode> GUITooltip3D::DisplayModeProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};

void GUITooltip3D::Describe(TypeBuilder<GUITooltip3D>& type) {
    type.Property("Offset", OffsetProperty).Property("DisplayMode", DisplayModeProperty);
}

} // namespace Zemra::Zarar::ViewModels::GUI
