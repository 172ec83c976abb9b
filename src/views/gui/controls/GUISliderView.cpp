/*
 * Builds a slider from the view model's foreground and thumb images and keeps its value and lock
 * in step with the view model. The work starts with the SetupSlider event, which may come more
 * than once. Values run both ways: a property handler pushes the model's value into the widget,
 * and the widget's Changed event writes it back. Hiding the view ends that traffic in both
 * directions.
 */
#include "views/gui/controls/GUISliderView.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Sliders.h"
#include "viewmodels/gui/controls/GUISlider.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/widgets/GUIImageView.h"

namespace Zemra::Zarar::Views::GUI {

using Model::Enums::Direction;
using ViewModels::GUI::GUISlider;

namespace {

bool IsVertical(Direction direction) {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
}

// Throws when the image's view is no GUIImageView, so callers get a reference and need not check
// it.
GUIImageView& ImageViewOf(Ptr<ViewModels::GUI::GUIImage> image) {
    return CastOrThrow<GUIImageView>(image->GetView());
}

} // namespace

void GUISliderView::Init(GUISlider& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.SetupSlider += {this, &GUISliderView::OnSetupSlider};
}

GUISlider& GUISliderView::GetViewModel() const {
    return CastOrThrow<GUISlider>(GetViewable());
}

void GUISliderView::OnSetupSlider() {
    GUISlider& slider = GetViewModel();
    GUIImageView& foreground = ImageViewOf(slider.GetForeground());
    GUIImageView& thumb = ImageViewOf(slider.GetThumb());
    // All three objects are needed. This return comes before anything is created or subscribed, so
    // a set-up that comes too early leaves no half-built slider behind.
    if (!GetGameObject() || !foreground.GetImageObject() || !thumb.GetImageObject()) {
        return;
    }
    // A later set-up of the same view reuses the widget and the colliders of the first.
    _sliderCollider.emplace(*GetGameObject(), slider);
    ResizeSliderCollider();
    if (const Ptr<Kelvo::UIWidget> thumbWidget = thumb.GetImageWidget()) {
        thumbWidget->SetPivot(Kelvo::Pivot::Center);
    }
    Kelvo::UISlider& widget = GetGameObject()->GetOrAddComponent<Kelvo::UISlider>();
    _widget = widget;
    widget.Foreground = foreground.GetImageWidget();
    widget.Thumb = &thumb.GetImageObject()->GetTransform();
    // Removed first, so that a repeated set-up leaves one subscription and a change is not handled
    // twice. The two property handlers below follow the same pattern.
    widget.Changed -= {this, &GUISliderView::WidgetValueChangeDelegate};
    widget.Changed += {this, &GUISliderView::WidgetValueChangeDelegate};
    _thumbCollider.emplace(*thumb.GetImageObject(), *slider.GetThumb());

    slider.RemoveHandler(GUISlider::SliderValueProperty, {this, &GUISliderView::UpdateSliderValue});
    slider.AddHandler(GUISlider::SliderValueProperty, {this, &GUISliderView::UpdateSliderValue});
    // The handler hears only of later changes, so the current value is pushed by hand.
    UpdateSliderValue();
    slider.RemoveHandler(GUISlider::IsLockedProperty, {this, &GUISliderView::UpdateLock});
    slider.AddHandler(GUISlider::IsLockedProperty, {this, &GUISliderView::UpdateLock});

    const Direction direction = slider.GetDirection();
    const Model::Enums::WidgetPivot pivot =
        IsVertical(direction) ? Model::Enums::WidgetPivot::Top : Model::Enums::WidgetPivot::Left;
    slider.GetForeground()->SetAlign(pivot);
    slider.GetThumb()->SetAlign(pivot);
    widget.FillDirection = Helpers::Extensions::WexaEnumExtensions::ToWexaEnum(direction);
    widget.NumberOfSteps = slider.GetSteps();
    // A slider that is locked already must not move.
    UpdateLock();
}

// Makes the collider as large as the largest of slider, foreground and thumb on each axis, and
// needs _sliderCollider to be filled. Sizes of 200x10, 200x12 and 24x30 give 200x30. The centre
// lies half a length from the start: at (100, 0) for a horizontal slider, and at (0, -100) for a
// vertical one 200 high, as y grows upwards. Depth and z stay as they were.
void GUISliderView::ResizeSliderCollider() {
    const GUISlider& slider = GetViewModel();
    const Model::Vector2 own = slider.GetSize();
    const Model::Vector2 foreground = slider.GetForeground()->GetSize();
    const Model::Vector2 thumb = slider.GetThumb()->GetSize();
    const Kelvo::Vector3 old = _sliderCollider->GetSize();
    const Kelvo::Vector3 size{std::max({own.X, foreground.X, thumb.X}), std::max({own.Y, foreground.Y, thumb.Y}),
                              old.z};
    const float z = _sliderCollider->GetCenter().z;
    _sliderCollider->SetSize(size);
    _sliderCollider->SetCenter(IsVertical(slider.GetDirection()) ? Kelvo::Vector3{0, -size.y * 0.5f, z}
                                                                 : Kelvo::Vector3{size.x * 0.5f, 0, z});
}

void GUISliderView::UpdateSliderValue() {
    if (!_widget) {
        return;
    }
    GUISlider& slider = GetViewModel();
    // If setting the widget's value raises Changed, the delegate writes it back to the view model.
    // Recording is off meanwhile, so a value that came from the model is not recorded again. The
    // guard switches it on even when SetValue throws.
    slider.SetShouldRecordHistory(false);
    const Finally recordAgain{[&] { slider.SetShouldRecordHistory(true); }};
    _widget->SetValue(slider.GetSliderValue());
}

void GUISliderView::WidgetValueChangeDelegate() {
    GetViewModel().UpdateSliderValue(_widget->GetValue());
}

void GUISliderView::UpdateLock() {
    const bool isLocked = GetViewModel().IsLocked();
    // Before the first set-up both are empty and are passed over.
    for (std::optional<GUIBoxCollider>* collider : {&_sliderCollider, &_thumbCollider}) {
        if (!*collider) {
            continue;
        }
        if (isLocked) {
            (*collider)->DestroyCollider();
        } else {
            (*collider)->RecreateCollider();
        }
    }
    if (_widget) {
        _widget->IsLocked = isLocked;
    }
}

void GUISliderView::OnHide() {
    if (_widget) {
        // From here on neither side hears of the other's value, until the next set-up subscribes
        // again.
        _widget->Changed -= {this, &GUISliderView::WidgetValueChangeDelegate};
    }
    GetViewModel().RemoveHandler(GUISlider::SliderValueProperty, {this, &GUISliderView::UpdateSliderValue});
    Super::OnHide();
}

} // namespace Zemra::Zarar::Views::GUI
