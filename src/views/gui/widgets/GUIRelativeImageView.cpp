/*
 * Shows a square window of the image's texture by setting its UV rectangle, again whenever
 * position, magnification or image source changes.
 */
#include "views/gui/widgets/GUIRelativeImageView.h"

#include "platform/widgets/graphics/UITexture.h"
#include "viewmodels/gui/widgets/GUIRelativeImage.h"

namespace Zemra::Zarar::Views::GUI {

using ViewModels::GUI::GUIRelativeImage;

GUIRelativeImage& GUIRelativeImageView::GetViewModel() const {
    return CastOrThrow<GUIRelativeImage>(GetViewable());
}

void GUIRelativeImageView::OnShow() {
    Super::OnShow();
    Follow(GUIRelativeImage::TexturePositionProperty, {this, [this] { UpdateTextureRect(); }});
    Follow(GUIRelativeImage::MagnificationProperty, {this, [this] { UpdateTextureRect(); }});
    // A texture that comes with a new source shows the same window.
    Follow(GUIRelativeImage::ImageSourceProperty, {this, [this] { UpdateTextureRect(); }});
    UpdateTextureRect();
}

void GUIRelativeImageView::UpdateTextureRect() {
    // The image widget may be missing or be a sprite; the cast then gives null and there is no
    // rectangle to set.
    const Ptr<Kelvo::UITexture> texture = Cast<Kelvo::UITexture>(GetImageWidget());
    if (!texture) {
        return;
    }
    // Magnification 4 gives a window of 0.25; at position (0.5, 0.25) it covers 0.5 to 0.75 across
    // and 0.25 to 0.5 along the other axis.
    const auto window = static_cast<float>(1.0 / GetViewModel().GetMagnification());
    const Model::Vector2 position = GetViewModel().GetTexturePosition();
    texture->SetUvRect({position.X, position.Y, window, window});
}

} // namespace Zemra::Zarar::Views::GUI
