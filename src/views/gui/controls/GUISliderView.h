#pragma once

#include "views/gui/base/GUIBoxCollider.h"
#include "views/gui/base/GUIWidgetView.h"

namespace Zemra::Zarar::Views::GUI {

/// Makes a slider of the view model's two images, once they are shown. A locked one has no colliders.
class GUISliderView : public GUIWidgetView {
    PLAIN_OBJECT(GUISliderView, GUIWidgetView)

public:
    void Init(ViewModels::GUI::GUISlider& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUISlider& GetViewModel() const;

protected:
    void OnHide() override;

private:
    void OnSetupSlider();
    void ResizeSliderCollider();
    void UpdateSliderValue();
    void UpdateLock();
    void WidgetValueChangeDelegate();

    Weak<Kelvo::UISlider> _widget;
    std::optional<GUIBoxCollider> _sliderCollider;
    std::optional<GUIBoxCollider> _thumbCollider;
};

} // namespace Zemra::Zarar::Views::GUI
