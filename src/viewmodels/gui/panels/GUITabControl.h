#pragma once

#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A panel with two settings for the tabs that content builds inside it.
class GUITabControl : public GUIPanel {
    OBJECT(GUITabControl, GUIPanel)

public:
    static const Property<float> TabWidthProperty;
    static const Property<std::string> TabBackgroundProperty;

    float GetTabWidth() const { return Get(TabWidthProperty); }
    std::string GetTabBackground() const { return Get(TabBackgroundProperty); }
};

} // namespace Zemra::Zarar::ViewModels::GUI
