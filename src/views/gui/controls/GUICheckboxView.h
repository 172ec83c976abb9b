#pragma once

#include "views/gui/controls/GUIButtonView.h"

namespace Zemra::Zarar::Views::GUI {

/// A button with a mark, which shows while it is checked and visible.
class GUICheckboxView : public GUIButtonView {
    PLAIN_OBJECT(GUICheckboxView, GUIButtonView)

public:
    ViewModels::GUI::GUICheckbox& GetViewModel() const;

protected:
    void OnShow() override;
    void UpdateDepth() override;
    void SetGameObjectVisible(bool isVisible) override;

private:
    void InitializeWidget();
    void UpdateCheckImage();
    void UpdateCheckWidgetOffset();
    void UpdateCheckVisibility();

    Weak<Kelvo::UISprite> _checkWidget;
};

} // namespace Zemra::Zarar::Views::GUI
