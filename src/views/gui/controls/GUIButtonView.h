#pragma once

#include "platform/widgets/controls/UIButton.h"
#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Views::GUI {

/// A label that takes clicks, and tints its image, or else its text, as the pointer comes and presses.
class GUIButtonView : public GUILabelView, public Interfaces::IHaveCollider {
    PLAIN_OBJECT(GUIButtonView, GUILabelView)

public:
    ViewModels::GUI::GUIButton& GetViewModel() const;
    Ptr<Kelvo::Collider> GetCollider() override { return GUILabelView::GetCollider(); }

    /// Lets the wheel and drags over the button move the scroll view.
    void SetupScroll(Kelvo::UIScrollView& scrollView);

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdateDepth() override;

private:
    std::vector<Ptr<Kelvo::UIButton>> GetButtons() const;
    Kelvo::UIButton& AddButton(Ptr<Kelvo::GameObject> tweenTarget);
    void SetupTabNavigationControl();
    void SetupClickableBinding();
    void SetupColors();
    void SetupDragScroll();
    void UpdateUiButtonColor();
    void OnStateChangeListener(Kelvo::ButtonState state);
    void OnChangeTab(const std::string& pageId);

    Weak<Kelvo::UIButton> _uiButtonLabel;
    /// Null without an image.
    Weak<Kelvo::UIButton> _uiButtonSprite;
    bool _isHoverReported = false;
};

} // namespace Zemra::Zarar::Views::GUI
