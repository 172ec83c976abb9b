/*
 * Puts up to two button components on the label's game object, one that tints the text and one
 * that tints the image, and keeps them in step with the view model. The base class makes the
 * object first, then OnShow adds the buttons, follows the properties and runs the setup methods
 * once; later property changes re-run UpdateUiButtonColor or SetupClickableBinding. Hover goes the
 * other way, from the label's button to the view model. OnHide takes the components off again
 * before the base class hides the object.
 */
#include "views/gui/controls/GUIButtonView.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaExtensions.h"
#include "views/gui/bindings/input/ClickListeners.h"
#include "views/gui/controls/GUIScrollBarView.h"
#include "views/gui/helpers/TabNavigationControl.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"
#include "views/gui/panels/GUIPanelView.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
using ViewModels::GUI::GUIButton;

GUIButton& GUIButtonView::GetViewModel() const {
    return CastOrThrow<GUIButton>(GetViewable());
}

// Leaves out a button that is not there, so callers can loop without checks: two entries with an
// image, one without, and none before OnShow or after OnHide.
std::vector<Ptr<Kelvo::UIButton>> GUIButtonView::GetButtons() const {
    std::vector<Ptr<Kelvo::UIButton>> buttons;
    for (const Weak<Kelvo::UIButton>& button : {_uiButtonLabel, _uiButtonSprite}) {
        if (button) {
            buttons.emplace_back(button.Get());
        }
    }
    return buttons;
}

Kelvo::UIButton& GUIButtonView::AddButton(Ptr<Kelvo::GameObject> tweenTarget) {
    // Both buttons sit on the same object, so this has to be a plain add: a get-or-add would hand
    // back the first button when the second is asked for.
    Kelvo::UIButton& button = GetGameObject()->AddComponent<Kelvo::UIButton>();
    button.TweenTarget = tweenTarget;
    return button;
}

void GUIButtonView::OnShow() {
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    _uiButtonLabel = AddButton(&GetLabelObject());
    _uiButtonSprite = HasImageSource() ? &AddButton(GetImageObject()) : nullptr;

    for (const DependencyProperty* color : {&GUIButton::TextColorProperty, &GUIButton::PressedProperty,
                                            &GUIButton::NormalProperty, &GUIButton::HoverProperty}) {
        Follow(*color, {this, [this] { UpdateUiButtonColor(); }});
    }
    Follow(GUIButton::IsClickableProperty, {this, [this] { SetupClickableBinding(); }});
    Follow(GUIButton::IsVisibleInHierarchyProperty, {this, [this] { SetupClickableBinding(); }});

    GetGameObject()->GetOrAddComponent<Helpers::Ploma::GUIButtonClickListener>().ViewModel = GetViewModel();
    SetupTabNavigationControl();
    SetupClickableBinding();
    // SetupColors gives both buttons the plain set of colours and UpdateUiButtonColor then lays
    // the text colour over it. In the other order the text colour would be overwritten.
    SetupColors();
    UpdateUiButtonColor();
    // One listener is enough for the hover, as both buttons share the game object.
    _uiButtonLabel->StateChanged += {this, &GUIButtonView::OnStateChangeListener};
    Helpers::Extensions::WexaExtensions::CheckAndAddUIScrollWheelView(*GetGameObject());
}

void GUIButtonView::SetupTabNavigationControl() {
    const std::string target = GetViewModel().GetNavigateTo();
    if (target.empty()) {
        return;
    }
    auto& navigation = GetGameObject()->GetOrAddComponent<Components::TabNavigationControl>();
    navigation.TargetName = target;
    navigation.OnChangeTab = {this, &GUIButtonView::OnChangeTab};
}

void GUIButtonView::OnChangeTab(const std::string& pageId) {
    // The page switch is a click on the button like any other: a frozen or paused lab does not take it, nor does a
    // button that is not clickable, so no page changes and no theory is counted as read.
    if (!Helpers::Ploma::GUIButtonClickListener::TakesClicks(&GetViewModel())) {
        return;
    }
    // Outside a screen there is no page to show, and the request is dropped.
    if (const Ptr<ViewModels::GUI::GUIScreen> screen = GetViewModel().GetPanel<ViewModels::GUI::GUIScreen>()) {
        screen->ShowPage(pageId);
    }
}

// Needs both flags: a clickable button in a hidden panel has IsClickable true and
// IsVisibleInHierarchy false, and so ends up disabled. It runs on show and again whenever one of
// the two changes.
void GUIButtonView::SetupClickableBinding() {
    const bool isEnabled = GetViewModel().IsClickable() && GetViewModel().IsVisibleInHierarchy();
    EnsureColliderExists();
    for (const Ptr<Kelvo::UIButton>& button : GetButtons()) {
        button->SetEnabled(isEnabled);
        button->SetState(isEnabled ? Kelvo::ButtonState::Normal : Kelvo::ButtonState::Disabled, true);
    }
    SetupDragScroll();
}

// Climbs from the nearest panel outwards and stops at the first one with a scroll view, so in
// nested scrolling panels the innermost moves. Without such a panel nothing is set up.
void GUIButtonView::SetupDragScroll() {
    for (Ptr<GUIPanelView> panel = GetParent<GUIPanelView>(); panel; panel = panel->GetParent<GUIPanelView>()) {
        if (const Ptr<Kelvo::UIScrollView> scrollView = panel->GetUIScrollView()) {
            SetupScroll(*scrollView);
            return;
        }
    }
}

void GUIButtonView::SetupScroll(Kelvo::UIScrollView& scrollView) {
    GUIScrollBarView::SetupScrollWheelComponent(*GetGameObject(), scrollView, false);
}

// When the pressed colour equals the normal one, the hover colour takes its place: normal grey,
// pressed grey and hover blue give a blue press.
void GUIButtonView::SetupColors() {
    const GUIButton& button = GetViewModel();
    for (const Ptr<Kelvo::UIButton>& widget : GetButtons()) {
        widget->SetDefaultColor(ToKelvoColor(button.GetNormal()));
        widget->DisabledColor = ToKelvoColor(button.GetDisabled());
        widget->HoverColor = ToKelvoColor(button.GetHover());
        widget->PressedColor =
            ToKelvoColor(button.GetPressed() == button.GetNormal() ? button.GetHover() : button.GetPressed());
        widget->UpdateColor(true);
    }
}

// Without an image the label's button is the target and shows hover and press on the text; with
// one, the image's button is the target and a set text colour is held through the label's four
// states. Take white text, normal grey and hover blue: without an image the text rests white and
// turns blue under the pointer, with an image the text stays white and the image turns blue.
void GUIButtonView::UpdateUiButtonColor() {
    const GUIButton& button = GetViewModel();
    if (!_uiButtonLabel) {
        return;
    }
    Kelvo::UIButton& label = *_uiButtonLabel;
    Kelvo::UIButton* target = &label;
    if (!_uiButtonSprite) {
        const Kelvo::Color normal = ToKelvoColor(button.HasTextColor() ? button.GetTextColor() : button.GetNormal());
        label.DisabledColor = ToKelvoColor(button.HasTextColor() ? button.GetTextColor() : button.GetDisabled());
        label.SetDefaultColor(normal);
    } else {
        if (button.HasTextColor()) {
            const Kelvo::Color text = ToKelvoColor(button.GetTextColor());
            label.DisabledColor = text;
            label.SetDefaultColor(text);
            label.HoverColor = text;
            label.PressedColor = text;
        }
        if (const Ptr<Kelvo::UIWidget> image = GetImageWidget()) {
            image->SetColor(ToKelvoColor(button.GetNormal()));
        }
        target = _uiButtonSprite.Get();
    }
    target->HoverColor = ToKelvoColor(button.GetHover());
    // Pressing a button whose pressed colour is its normal one still shows that it is pressed.
    target->PressedColor =
        ToKelvoColor(button.GetPressed() == button.GetNormal() ? button.GetHover() : button.GetPressed());
    target->UpdateColor(true);
}

void GUIButtonView::OnStateChangeListener(Kelvo::ButtonState state) {
    // Only a button that reported the hover takes it back: one that is merely disabled leaves another's alone.
    const bool isHovered = state == Kelvo::ButtonState::Hover || state == Kelvo::ButtonState::Pressed;
    // Reports changes and not states. Normal to Hover sends true, Hover to Pressed sends nothing
    // because both count as hovered, and Pressed to Normal sends false.
    if (std::exchange(_isHoverReported, isHovered) != isHovered) {
        GetViewModel().OnGameObjectHover(isHovered);
    }
}

void GUIButtonView::UpdateDepth() {
    Super::UpdateDepth();
    if (_uiButtonLabel) {
        UpdateZOffset();
    }
}

// The components go before the base class hides the object, since they are looked up through it.
void GUIButtonView::OnHide() {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        if (const Ptr<Components::WexaAutoResizeCollider> resizer =
                object->GetComponent<Components::WexaAutoResizeCollider>()) {
            resizer->Destroy();
        }
        // The search takes in inactive children too, so that no leftover tween goes on tinting a
        // widget once its button is gone.
        for (const Ptr<Kelvo::TweenColor>& tween : object->GetComponentsInChildren<Kelvo::TweenColor>(true)) {
            tween->DestroyImmediate();
        }
        for (const Ptr<Kelvo::UIButton>& button : GetButtons()) {
            button->StateChanged -= {this, &GUIButtonView::OnStateChangeListener};
            button->DestroyImmediate();
        }
        if (const Ptr<Helpers::Ploma::GUIButtonClickListener> listener =
                object->GetComponent<Helpers::Ploma::GUIButtonClickListener>()) {
            listener->DestroyImmediate();
        }
    }
    // Cleared before the base class runs, so that the null checks in UpdateDepth and
    // UpdateUiButtonColor hold if either is called while hiding.
    _uiButtonLabel = nullptr;
    _uiButtonSprite = nullptr;
    Super::OnHide();
}

} // namespace Zemra::Zarar::Views::GUI
