#pragma once

#include "views/gui/base/GUIWidgetView.h"

namespace Zemra::Zarar::Views::GUI {

/// Makes a scroll bar of the view model's two images, once they are shown, and hands it to the target panel.
class GUIScrollBarView : public GUIWidgetView {
    PLAIN_OBJECT(GUIScrollBarView, GUIWidgetView)

public:
    /// Lets the wheel and drags over the object move the scroll view.
    static void SetupScrollWheelComponent(Kelvo::GameObject& object, Kelvo::UIScrollView& scrollView,
                                          bool isChangingColliderAllowed);

    void Init(ViewModels::GUI::GUIScrollBar& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUIScrollBar& GetViewModel() const;

protected:
    void OnShow() override;

private:
    void ViewModelOnShowDone();

    Weak<Kelvo::UIScrollBar> _widget;
};

} // namespace Zemra::Zarar::Views::GUI
