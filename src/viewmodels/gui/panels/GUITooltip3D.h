#pragma once

#include "viewmodels/gui/panels/GUIScreen.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A GUI screen that floats beside an element while the learner points at it or pours into it.
class GUITooltip3D : public GUIScreen {
    OBJECT(GUITooltip3D, GUIScreen)

public:
    static const Property<Model::Vector2> OffsetProperty;
    static const Property<Model::GUI::DisplayMode> DisplayModeProperty;

    Model::Vector2 GetOffset() const { return Get(OffsetProperty); }
    Model::GUI::DisplayMode GetDisplayMode() const { return Get(DisplayModeProperty); }
};

} // namespace Zemra::Zarar::ViewModels::GUI
