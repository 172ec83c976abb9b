/*
 * Keeps a thumb's position and a bound number in step. Loading turns a list of stops into a range
 * of indices. Showing reads the authored value, and from then on changes run both ways: the
 * binding's change goes through ToPosition into SliderValue, and a change of SliderValue goes
 * through ToNumber back into the binding. A shared flag keeps the first direction from setting off
 * the second. The lock takes its own path: it is bound on activation, dropped on deactivation, and
 * its authored text stays in the model.
 */
#include "viewmodels/gui/controls/GUISlider.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "kit/object/Convert.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/gui/GUIControlModels.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/gui/widgets/GUIImage.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

/// In floats, the position of a stop may come back as a hair less than its index.
constexpr double StopIndexTolerance = 1e-4;

} // namespace

const Property<Model::Enums::Direction> GUISlider::DirectionProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<float> GUISlider::MinValueProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUISlider::ValueProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NoBindings}};
const Property<float> GUISlider::MaxValueProperty{{.Default = 100.0f, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> GUISlider::StepsProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUISlider::ActualValueArrayProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUISlider::InternalIsLockedProperty{
    {.Default = "false",
     .Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal,
     .Changed = &GUISlider::WriteLockIntoModel}};
// Foreground and thumb share one callback, since either may be set or replaced first.
const Property<Ref<GUIImage>> GUISlider::ForegroundProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal,
     .Changed = &GUISlider::KeepThumbAboveTrack}};
const Property<Ref<GUIImage>> GUISlider::ThumbProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal,
     .Changed = &GUISlider::KeepThumbAboveTrack}};
const Property<float> GUISlider::IntervalProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// Not saved, because OnShow derives it again from the authored value.
const Property<float> GUISlider::SliderValueProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> GUISlider::IsLockedProperty{{.Changed = &GUISlider::AnnounceLock}};

void GUISlider::Describe(TypeBuilder<GUISlider>& type) {
    type.Property("Direction", DirectionProperty)
        .Property("MinValue", MinValueProperty)
        .Property("Value", ValueProperty)
        .Property("MaxValue", MaxValueProperty)
        .Property("Steps", StepsProperty)
        .Property("ActualValueArray", ActualValueArrayProperty)
        .Property("InternalIsLocked", InternalIsLockedProperty)
        .Property("Foreground", ForegroundProperty)
        .Property("Thumb", ThumbProperty)
        .Property("Interval", IntervalProperty)
        .Property("SliderValue", SliderValueProperty)
        .Property("IsLocked", IsLockedProperty)
        .Member("ShouldRecordHistory", &GUISlider::GetShouldRecordHistory);
}

void GUISlider::Init(Model::GUI::GUISliderModel& model, Ptr<IViewModel> parent) {
    // Copied before the base Init runs and set after it, so that the authored text wins whatever
    // the base does with the field. A model without a lock counts as "false".
    const std::string authoredLock = model.IsLocked.value_or("false");
    Super::Init(model, parent);
    SetInternalIsLocked(authoredLock);
    SynchronizeWithNullableModel(ForegroundProperty, false);
    SynchronizeWithNullableModel(ThumbProperty, false);
}

void GUISlider::OnLoad() {
    Super::OnLoad();
    if (!GetForeground()) {
        throw ElementException(this, "You need to provide a Foreground Image on {0}", GetId());
    }
    if (!GetThumb()) {
        throw ElementException(this, "You need to provide a Thumb Image on {0}", GetId());
    }
    if (!GetActualValueArray().empty()) {
        LoadStops();
    }
}

// Replaces the authored range with stop indices: "10,20,50" gives three steps, a minimum of 0 and
// a maximum of 2. The stops must ascend, because ToPosition searches them in that order.
void GUISlider::LoadStops() {
    for (const std::string& piece : Text::Split(GetActualValueArray(), ',')) {
        const std::optional<float> number = Number::TryParseFloat(piece);
        if (!number) {
            throw ElementException(this, "One of the number of the ActualValueArray in {0} is not a floating number",
                                   GetId());
        }
        _stops.push_back(*number);
    }
    SetProtected(StepsProperty, static_cast<int>(_stops.size()));
    SetProtected(MinValueProperty, 0.0f);
    SetProtected(MaxValueProperty, static_cast<float>(_stops.size() - 1));
}

void GUISlider::Activate() {
    Super::Activate();
    GetForeground()->Activate();
    GetThumb()->Activate();
    ApplyLock();
}

void GUISlider::Deactivate() {
    DropLockBinding();
    GetThumb()->Deactivate();
    GetForeground()->Deactivate();
    Super::Deactivate();
}

void GUISlider::OnShow() {
    // Runs before the handler is attached, so that setting the first position does not write back
    // into the binding.
    OnValueChange(GetValue());
    AddHandler(SliderValueProperty, {this, &GUISlider::WriteBoundNumber});
    Super::OnShow();
    GetForeground()->Show();
    GetThumb()->Show();
    OnSliderSetup();
}

void GUISlider::OnHide() {
    RemoveHandler(SliderValueProperty, {this, &GUISlider::WriteBoundNumber});
    for (const Ptr<GUIImage> image : {GetThumb(), GetForeground()}) {
        if (image->IsShown()) {
            image->Hide();
        }
    }
    if (const auto binding = std::exchange(_valueBinding, nullptr)) {
        // Unhooked before the teardown, because ShowBoundNumber would use the field that has just
        // been emptied.
        binding->Changed.RemoveAllOf(*this);
        binding->TearDown();
    }
    Super::OnHide();
}

void GUISlider::UpdateSliderValue(float value) {
    // While the slider is shown, this also writes the bound number, so the recorder runs after the
    // binding is up to date.
    SetSliderValue(value);
    if (_shouldRecordHistory) {
        GetEngineRoot()->GetPlayHistoryRecorder()->RecordSliderValueChange(*this);
    }
}

// A binding path wins over a literal. A literal is taken as a position, not as a number from the
// range, and text that is neither leaves the position alone; the notification goes out in all
// three cases.
void GUISlider::OnValueChange(const std::string& value) {
    if (const auto path = Helpers::Ploma::BindingHelper::TryGetBindingPath(value)) {
        _valueBinding = GetMarkupExtensionFactory(this)->CreateBindingFromPath(GetEngineRoot(), *path);
        _valueBinding->Changed += {this, &GUISlider::ShowBoundNumber};
        ShowBoundNumber();
    } else if (const std::optional<float> position = Number::TryParseFloat(value)) {
        SetSliderValue(*position);
    }
    GetEngineRoot()->BroadcastNotification(Model::Enums::Notification::SliderValueChanged);
}

void GUISlider::ShowBoundNumber() {
    const float position = ToPosition(Convert::ToDouble(_valueBinding->GetValue()));
    // Without the flag, showing a number could change it. With stops 10, 20 and 50, a bound 35 is
    // shown at 0.75, which WriteBoundNumber would turn into 20. The guard below clears the flag
    // even if a handler throws.
    _isShowingBoundNumber = true;
    const Finally done{[this] { _isShowingBoundNumber = false; }};
    SetSliderValue(position);
}

void GUISlider::WriteBoundNumber() {
    if (_isShowingBoundNumber) {
        return;
    }
    if (_valueBinding) {
        _valueBinding->SetValue(ToNumber(GetSliderValue()));
    }
    GetEngineRoot()->BroadcastNotification(Model::Enums::Notification::SliderValueChanged);
}

// Between two stops the index is interpolated: with stops 10, 20 and 50, the number 35 lies
// halfway from index 1 to index 2, so the index is 1.5 and the position 1.5 / 2 = 0.75. Numbers
// beyond the ends of the list give 0 or 1.
float GUISlider::ToPosition(double number) const {
    double index = number;
    if (!_stops.empty()) {
        // Written as a negation so that NaN matches the first stop and yields 0.
        const auto above = std::ranges::find_if(_stops, [number](float stop) { return !(number > stop); });
        if (above == _stops.end()) {
            return 1;
        }
        if (above == _stops.begin()) {
            return 0;
        }
        const double below = *std::prev(above);
        index = static_cast<double>(above - _stops.begin() - 1) + (number - below) / (*above - below);
    }
    const auto position = static_cast<float>((index - GetMinValue()) / (GetMaxValue() - GetMinValue()));
    // An empty range, with minimum equal to maximum, divides by zero; the result is then 0 instead
    // of infinity or NaN.
    return std::isfinite(position) ? position : 0;
}

float GUISlider::ToNumber(float position) const {
    const float number = GetMinValue() + position * (GetMaxValue() - GetMinValue());
    if (_stops.empty()) {
        return number;
    }
    const auto lastIndex = static_cast<double>(_stops.size() - 1);
    // Truncation picks the lower stop, so index 1.5 gives stop 1. The tolerance lifts 1.99999 to
    // stop 2, and the two bounds keep the index inside the list for positions below 0 or above 1.
    return _stops[std::max(0, Number::TruncateToInt(std::min(number + StopIndexTolerance, lastIndex)))];
}

void GUISlider::KeepThumbAboveTrack() {
    if (GetForeground() && GetThumb()) {
        GetThumb()->KeepAbove(*GetForeground());
    }
}

void GUISlider::ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {
    Super::ParentChangedHandler(oldParent, newParent);
    // Only a move between two parents rebinds here, as the lock is evaluated in the parent's
    // context; Activate covers the first binding.
    if (oldParent && newParent) {
        ApplyLock();
    }
}

void GUISlider::DropLockBinding() {
    if (HasMarkupExtensionForProperty(IsLockedProperty)) {
        RemoveMarkupExtension(IsLockedProperty);
        // That left the last value in the model, where a save must still find the binding.
        WriteLockIntoModel(GetInternalIsLocked());
    }
}

void GUISlider::ApplyLock() {
    DropLockBinding();
    // Starts from the authored text, which outlives the binding, so the lock can be evaluated
    // afresh each time.
    BindOrEvaluateBooleanProperty(GetParentContext(), IsLockedProperty, GetInternalIsLocked());
}

void GUISlider::AnnounceLock(bool isLocked) {
    // Unlocking sends no notification.
    if (isLocked) {
        GetEngineRoot()->BroadcastNotification(Model::Enums::Notification::SliderLocked);
    }
}

void GUISlider::WriteLockIntoModel(const std::string& lock) {
    GetModel<Model::GUI::GUISliderModel>().IsLocked = lock;
}

} // namespace Zemra::Zarar::ViewModels::GUI
