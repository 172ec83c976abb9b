#pragma once

#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// What a table repeats for each item. It is full screen whenever the panel around it is.
class GUIItemTemplate : public GUIPanel {
    OBJECT(GUIItemTemplate, GUIPanel)

public:
    static const Property<Model::Vector2> ItemSizeProperty;

    Model::Vector2 GetItemSize() const { return Get(ItemSizeProperty); }

    void OnShowDone() { ShowDone(); }

    Event<> ShowDone;

protected:
    void OnLoad() override;
    void OnShow() override;
};

} // namespace Zemra::Zarar::ViewModels::GUI
