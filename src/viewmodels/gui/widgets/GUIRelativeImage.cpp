/*
 * Registers where the shown window of the texture starts and how much it is magnified, 1 unless
 * set, under the names given in `Describe`.
 */
#include "viewmodels/gui/widgets/GUIRelativeImage.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<Model::Vector2> GUIRelativeImage::TexturePositionProperty;
const Property<double> GUIRelativeImage::MagnificationProperty{{.Default = 1.0}};

void GUIRelativeImage::Describe(TypeBuilder<GUIRelativeImage>& type) {
    type.Property("TexturePosition", TexturePositionProperty).Property("Magnification", MagnificationProperty);
}

} // namespace Zemra::Zarar::ViewModels::GUI
