/*
 * Turns the view model's foreground and background images into a working scroll bar. Showing the
 * view only creates the widget at value 0 and keeps a weak reference to it. The wiring waits for
 * the view model's OnShowDone, because it needs the views and objects of both images. That second
 * step gives the images colliders, passes the bar to the target panel and sets alignment and fill
 * direction. A static helper, which uses no instance, puts wheel scrolling on an object.
 */
#include "views/gui/controls/GUIScrollBarView.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/gui/controls/GUIScrollBar.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/gui/panels/GUIPanelView.h"
#include "views/scene/components/ColliderEnabler.h"

namespace Zemra::Zarar::Views::GUI {

using Model::Enums::Direction;
using ViewModels::GUI::GUIScrollBar;

namespace {

bool IsHorizontal(Direction direction) {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
}

/// The image's object takes the clicks of the bar, with a collider that grows with its sprite.
Ptr<Kelvo::UIWidget> PrepareBarImage(Ptr<ViewModels::GUI::GUIImage> image) {
    // A bar may lack either image, and null then means "no widget" to the caller. An image whose
    // view is of another type throws instead.
    if (!image) {
        return nullptr;
    }
    GUIImageView& view = CastOrThrow<GUIImageView>(image->GetView());
    const Ptr<Kelvo::GameObject> object = view.GetImageObject();
    if (!object) {
        return nullptr;
    }
    const Ptr<Kelvo::UIWidget> widget = object->GetComponent<Kelvo::UISprite>();
    if (widget) {
        widget->AutoResizeBoxCollider = true;
    }
    Kelvo::WidgetTools::AddWidgetCollider(*object);
    return widget;
}

} // namespace

void GUIScrollBarView::SetupScrollWheelComponent(Kelvo::GameObject& object, Kelvo::UIScrollView& scrollView,
                                                 bool isChangingColliderAllowed) {
    // Both components are fetched or added, so a second call for the same object replaces the
    // scroll view and the flag without adding duplicates.
    object.GetOrAddComponent<Components::ColliderEnabler>();
    auto& wheel = object.GetOrAddComponent<Components::UIScrollWheelView>();
    wheel.SetScrollView(scrollView);
    wheel.IsChangingColliderAllowed = isChangingColliderAllowed;
}

void GUIScrollBarView::Init(GUIScrollBar& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.OnShowDone += {this, &GUIScrollBarView::ViewModelOnShowDone};
}

GUIScrollBar& GUIScrollBarView::GetViewModel() const {
    return CastOrThrow<GUIScrollBar>(GetViewable());
}

void GUIScrollBarView::OnShow() {
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    Kelvo::UIScrollBar& widget = GetGameObject()->GetOrAddComponent<Kelvo::UIScrollBar>();
    widget.SetValue(0);
    _widget = widget;
}

void GUIScrollBarView::ViewModelOnShowDone() {
    // Empty when OnShow has not run yet or found no game object. There is nothing to wire then.
    if (!_widget) {
        return;
    }
    GUIScrollBar& bar = GetViewModel();
    _widget->Foreground = PrepareBarImage(bar.GetForeground());
    if (const Ptr<Kelvo::UIWidget> background = PrepareBarImage(bar.GetBackground())) {
        _widget->Background = background;
        if (const Ptr<Kelvo::BoxCollider> collider = background->GetGameObject().GetComponent<Kelvo::BoxCollider>()) {
            Kelvo::Vector3 center = collider->GetCenter();
            center.x = 0;
            collider->SetCenter(center);
        }
    }
    const Direction direction = bar.GetDirection();
    const Ptr<ViewModels::GUI::GUIPanel> target = bar.GetTargetPanel();
    if (const Ptr<GUIPanelView> panel = target ? Cast<GUIPanelView>(target->GetView()) : nullptr) {
        // The panel takes a horizontal and a vertical bar as separate arguments, so one of the two
        // is this widget and the other is null.
        const Ptr<Kelvo::UIProgressBar> own = _widget.Get();
        panel->SetupScrollBar(bar.GetClipping(), bar.GetShowScrollBar(), IsHorizontal(direction) ? own : nullptr,
                              IsHorizontal(direction) ? nullptr : own);
    }
    // Only the axis counts here: RightToLeft still aligns Left and BottomToTop still aligns Top.
    // Which way the bar fills is told by FillDirection below.
    const Model::Enums::WidgetPivot pivot =
        IsHorizontal(direction) ? Model::Enums::WidgetPivot::Left : Model::Enums::WidgetPivot::Top;
    if (bar.GetForeground()) {
        bar.GetForeground()->SetAlign(pivot);
    }
    if (bar.GetBackground()) {
        bar.GetBackground()->SetAlign(pivot);
    }
    _widget->FillDirection = Helpers::Extensions::WexaEnumExtensions::ToWexaEnum(direction);
}

} // namespace Zemra::Zarar::Views::GUI
