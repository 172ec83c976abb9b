#pragma once

#include "viewmodels/gui/widgets/GUIImage.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// An image that shows only a window of its texture.
class GUIRelativeImage : public GUIImage {
    OBJECT(GUIRelativeImage, GUIImage)

public:
    /// The window's corner nearest the texture's origin, from 0 to 1.
    static const Property<Model::Vector2> TexturePositionProperty;
    static const Property<double> MagnificationProperty;

    Model::Vector2 GetTexturePosition() const { return Get(TexturePositionProperty); }
    void SetTexturePosition(Model::Vector2 value) { Set(TexturePositionProperty, value); }
    double GetMagnification() const { return Get(MagnificationProperty); }
    void SetMagnification(double value) { Set(MagnificationProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels::GUI
