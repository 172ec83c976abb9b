/*
 * Registers how a kind of content looks and flows as typed properties, with white and full opacity
 * as the given defaults, and picks the name to show for it.
 */
#include "viewmodels/scene/containers/ContentType.h"

#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::ViewModels {

const Property<int> ContentType::OpacityProperty{{.Default = 100, .Flags = Flag::EditorChangeable}};
const Property<Model::Color> ContentType::ColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable}};
const Property<double> ContentType::ViscosityProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> ContentType::OverrideContentColorProperty{{.Flags = Flag::EditorChangeable}};
const Property<std::string> ContentType::SimulationProperty;

void ContentType::Describe(TypeBuilder<ContentType>& type) {
    type.Property("Opacity", OpacityProperty)
        .Property("Color", ColorProperty)
        .Property("Viscosity", ViscosityProperty)
        .Property("OverrideContentColor", OverrideContentColorProperty)
        .Property("Simulation", SimulationProperty)
        .Member("Key", &ContentType::GetKey)
        .Implements<IHaveKey>();
}

// The id stands in for an empty title before the translation, so either may serve as the text to
// translate: with no title and the id "salt", it is "salt" that is passed to Localize.
std::string ContentType::GetDisplayName() const {
    return Helpers::Extensions::StringExtensions::Localize(GetTitle().empty() ? GetId() : GetTitle());
}

} // namespace Zemra::Zarar::ViewModels
