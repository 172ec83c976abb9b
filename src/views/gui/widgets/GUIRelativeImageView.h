#pragma once

#include "views/gui/widgets/GUIImageView.h"

namespace Zemra::Zarar::Views::GUI {

/// Shows a magnified square of a texture.
class GUIRelativeImageView : public GUIImageView {
    PLAIN_OBJECT(GUIRelativeImageView, GUIImageView)

public:
    ViewModels::GUI::GUIRelativeImage& GetViewModel() const;

protected:
    void OnShow() override;

private:
    void UpdateTextureRect();
};

} // namespace Zemra::Zarar::Views::GUI
