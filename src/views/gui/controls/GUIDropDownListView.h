#pragma once

#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Views::GUI {

/// A label that opens a list of the view model's item titles when it is clicked.
class GUIDropDownListView : public GUILabelView {
    PLAIN_OBJECT(GUIDropDownListView, GUILabelView)

public:
    ViewModels::GUI::GUIDropDownList& GetViewModel() const;

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdateDynamicFont(Ptr<Kelvo::Font> font, Ptr<Kelvo::Material> material) override;
    void UpdateWidgetText() override;

private:
    void SetupCollider();
    void SetupList();
    void UpdateListStyle();
    void UpdateSelection();
    void OnSelectionChange();

    Weak<Kelvo::UIPopupList> _widget;
    Weak<Kelvo::UIButtonColor> _buttonColor;
    Weak<Kelvo::UIButtonColor> _labelColor;
};

} // namespace Zemra::Zarar::Views::GUI
