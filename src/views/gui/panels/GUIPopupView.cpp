#include "views/gui/panels/GUIPopupView.h"

#include "engine/IEngine.h"
#include "engine/managers/MessageDialog.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/controls/UITooltip.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "viewmodels/gui/popups/GUITooltip2D.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "views/common/TweenHelper.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Views {

using ViewModels::GUI::GUIDialogue;
using ViewModels::GUI::GUIPopup;

namespace {

/// How far a popup slides in from the side, in the units of the overlay's anchor.
constexpr float SlideDistance = 1.12f;
constexpr float SlideSeconds = 0.7f;
constexpr float FadeSeconds = 0.5f;
/// Wider than any view, in the units of the popup: the catcher behind a modal box reaches past every edge.
constexpr float BackdropSize = 100000;

} // namespace

void GUIPopupView::Init(GUIPopup& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.ShowSlide += {this, &GUIPopupView::ShowSlide};
    viewModel.CloseSlide += {this, &GUIPopupView::CloseSlide};
}

GUIPopup& GUIPopupView::GetViewModel() const {
    return CastOrThrow<GUIPopup>(GetViewable());
}

void GUIPopupView::OnShow() {
    Super::OnShow();
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        // A popup shown again keeps the one helper, so that a closing slide reports once.
        object->GetOrAddComponent<Components::TweenHelper>().SetViewModel(GetViewModel());
    }
}

void GUIPopupView::ShowSlide() {
    Slide(-SlideDistance, {});
}

void GUIPopupView::CloseSlide() {
    Slide(SlideDistance, {this, [this] {
                              if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
                                  object->SendMessage("OnClose");
                              }
                          }});
}

void GUIPopupView::Slide(float distance, Callback onComplete) {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    // A slide or a countdown in progress keeps the popup where it is going.
    if (!object || Kelvo::Tween::IsAnyRunning(*object)) {
        return;
    }
    Kelvo::Tween::MoveBy(*object, {distance, 0, 0},
                         {.Time = SlideSeconds, .Ease = Kelvo::EaseType::OutExpo, .OnComplete = onComplete});
}

void GUIMessageDialogView::OnShow() {
    Super::OnShow();
    if (const Ptr<Interfaces::IMessageDialog> dialog = GetEngineRoot().GetMessageDialog(); dialog && !_followedDialog) {
        dialog->AddHandler(Core::MessageDialog::TitleProperty, {this, &GUIMessageDialogView::OnMessageReplaced});
        dialog->AddHandler(Core::MessageDialog::TextProperty, {this, &GUIMessageDialogView::OnMessageReplaced});
        _followedDialog = dialog;
    }
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object || _backdrop) {
        return;
    }
    // A collider without a widget, in the box's own panel: its buttons rank above it, whatever lies behind below it.
    Kelvo::GameObject& backdrop = Kelvo::GameObject::Create(object->GetName() + "_Backdrop");
    backdrop.GetTransform().SetParent(object->GetTransform(), false);
    backdrop.GetTransform().ResetLocal();
    backdrop.SetLayer(object->GetLayer());
    backdrop.AddComponent<Kelvo::BoxCollider>().SetSize({BackdropSize, BackdropSize, 0});
    Helpers::Ploma::WexaUtils::SetWexaVisible(backdrop, GetViewModel().IsVisibleInHierarchy());
    _backdrop = backdrop;
}

void GUIMessageDialogView::OnHide() {
    if (const Ptr<Interfaces::IMessageDialog> dialog = std::exchange(_followedDialog, nullptr).Get()) {
        dialog->RemoveHandler(Core::MessageDialog::TitleProperty, {this, &GUIMessageDialogView::OnMessageReplaced});
        dialog->RemoveHandler(Core::MessageDialog::TextProperty, {this, &GUIMessageDialogView::OnMessageReplaced});
    }
    Super::OnHide();
}

// A click that the learner aimed at the message before answers it, not the one shown over it unread.
void GUIMessageDialogView::OnMessageReplaced() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (object && GetViewModel().IsVisible()) {
        Kelvo::UICamera::RenewAim(*object);
    }
}

GUIDialogue& GUIDialogueView::GetViewModel() const {
    return CastOrThrow<GUIDialogue>(GetViewable());
}

void GUIDialogueView::OnShow() {
    Super::OnShow();
    Follow(GUIDialogue::IsVisibleProperty, {this, &GUIDialogueView::IsVisibleChangedHandler});
    GetViewModel().OnStartCountdownTimer += {this, &GUIDialogueView::StartCountdownTimer};
    GetViewModel().OnStopCountdownTimer += {this, &GUIDialogueView::StopCountdownTimer};
    GetViewModel().ConversationUpdated += {this, &GUIDialogueView::OnConversationUpdated};
}

void GUIDialogueView::OnHide() {
    GetViewModel().OnStartCountdownTimer -= {this, &GUIDialogueView::StartCountdownTimer};
    GetViewModel().OnStopCountdownTimer -= {this, &GUIDialogueView::StopCountdownTimer};
    GetViewModel().ConversationUpdated -= {this, &GUIDialogueView::OnConversationUpdated};
    Super::OnHide();
}

void GUIDialogueView::StartCountdownTimer(float duration) {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    // The text it times is read at full strength, also after a countdown that was stopped while fading.
    SetAlpha(1);
    Kelvo::Tween::ValueTo(*object, 1, 0, {this, &GUIDialogueView::SetAlpha},
                          {.Time = FadeSeconds,
                           .Delay = duration,
                           .Ease = Kelvo::EaseType::InQuad,
                           .OnComplete = {this, [this] { GetViewModel().ClosePopup(); }}});
}

void GUIDialogueView::StopCountdownTimer() {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        Kelvo::Tween::StopAll(*object);
    }
    // A fade stopped half way would leave what the dialogue shows next as faint as it had become.
    SetAlpha(1);
}

void GUIDialogueView::SetAlpha(float alpha) {
    if (const Ptr<Kelvo::UIPanel> panel = GetUIPanel()) {
        panel->SetAlpha(alpha);
    }
}

void GUIDialogueView::IsVisibleChangedHandler() {
    SetAlpha(1);
}

void GUIDialogueView::OnConversationUpdated(GUIDialogue& /*dialogue*/) {
    // A learner still clicking where Continue was would turn the new page unread.
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        Kelvo::UICamera::RenewAim(*object);
    }
}

namespace GUI {

void GUITooltip2DView::Init(ViewModels::GUI::GUITooltip2D& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.UpdateTooltipComponent += {this, &GUITooltip2DView::HandleTooltipComponentUpdate};
}

void GUITooltip2DView::HandleTooltipComponentUpdate() {
    auto& tooltip = CastOrThrow<ViewModels::GUI::GUITooltip2D>(GetViewModel());
    tooltip.UpdateTooltipComponent -= {this, &GUITooltip2DView::HandleTooltipComponentUpdate};
    const Ptr<ViewModels::GUI::GUILabel> label = tooltip.GetTooltipLabel();
    const Ptr<GUILabelView> labelView = label ? Cast<GUILabelView>(label->GetView()) : nullptr;
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!labelView || !object) {
        return;
    }
    object->GetOrAddComponent<Kelvo::UITooltip>().TextLabel =
        labelView->GetLabelObject().GetComponent<Kelvo::UILabel>();
}

} // namespace GUI

} // namespace Zemra::Zarar::Views
