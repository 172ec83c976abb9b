/*
 * Defines the properties that the input adds to its label base and registers them under their
 * names; there is no runtime logic here. The flags given at each definition decide how a property
 * may be written, and the accessors in the header follow them.
 */
#include "viewmodels/gui/controls/GUIInput.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<bool> GUIInput::MultilineProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIInput::FgScrollBarImageSrcProperty{{.Default = "", .Flags = Flag::Internal}};
const Property<std::string> GUIInput::BgScrollBarImageSrcProperty{{.Default = "", .Flags = Flag::Internal}};
const Property<Model::Vector2> GUIInput::FgScrollBarSizeProperty{{.Flags = Flag::EditorChangeable}};
const Property<Model::Vector2> GUIInput::BgScrollBarSizeProperty{{.Flags = Flag::EditorChangeable}};
// Write-protected, so the header gives both colours a getter alone, while the sizes above have
// public setters. White applies until another value is set.
const Property<Model::Color> GUIInput::FgScrollBarColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Color> GUIInput::BgScrollBarColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::WriteProtected | Flag::Internal}};

void GUIInput::Describe(TypeBuilder<GUIInput>& type) {
    type.Property("Multiline", MultilineProperty)
        .Property("FgScrollBarImageSrc", FgScrollBarImageSrcProperty)
        .Property("BgScrollBarImageSrc", BgScrollBarImageSrcProperty)
        .Property("FgScrollBarSize", FgScrollBarSizeProperty)
        .Property("BgScrollBarSize", BgScrollBarSizeProperty)
        .Property("FgScrollBarColor", FgScrollBarColorProperty)
        .Property("BgScrollBarColor", BgScrollBarColorProperty);
}

} // namespace Zemra::Zarar::ViewModels::GUI
