/*
 * Adds a checked state to the button and keeps radio groups consistent from two sides. A coercion
 * on IsChecked refuses to clear the last check of a group, and a change handler clears the
 * partners once a button is checked. Partners are looked up among the panel's children each time,
 * so no group object has to be maintained. The change handlers are attached between Activate and
 * Deactivate, and OnLoad runs the group rule once by itself.
 */
#include "viewmodels/gui/controls/GUICheckbox.h"

#include "core/bindings/BindingHelper.h"
#include "foundation/text/StringExtensions.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

// The coercion has the last word, so after SetIsChecked(false) a radio button may still be
// checked.
const Property<bool> GUICheckbox::IsCheckedProperty{{.Coerce = &GUICheckbox::KeepLastRadioChecked}};
const Property<std::string> GUICheckbox::CheckImageSourceProperty{{.Default = ""}};
const Property<Model::Vector2> GUICheckbox::CheckImageOffsetProperty;
const Property<bool> GUICheckbox::IsRadioProperty;
const Property<std::string> GUICheckbox::RadioGroupProperty;

void GUICheckbox::Describe(TypeBuilder<GUICheckbox>& type) {
    type.Property("IsChecked", IsCheckedProperty)
        .Property("CheckImageSource", CheckImageSourceProperty)
        .Property("CheckImageOffset", CheckImageOffsetProperty)
        .Property("IsRadio", IsRadioProperty)
        .Property("RadioGroup", RadioGroupProperty);
}

void GUICheckbox::OnGameObjectClick(Model::HandType hand, bool /*saveInPlayHistory*/) {
    // The state flips before the base runs the command, so the command sees the new value. For the
    // checked radio button of a group the flip is refused, but the click and its command still go
    // ahead.
    SetIsChecked(!IsChecked());
    Super::OnGameObjectClick(hand, false);
}

void GUICheckbox::OnLoad() {
    Super::OnLoad();
    // Applies the group rule to the values present at load, so a radio button loaded as checked
    // clears its partners.
    UpdateRadioGroup();
}

void GUICheckbox::Activate() {
    Super::Activate();
    AddHandler(CheckImageSourceProperty, {this, &GUICheckbox::ValidateCheckImageSource});
    AddHandler(IsCheckedProperty, {this, &GUICheckbox::UpdateRadioGroup});
    AddHandler(IsRadioProperty, {this, &GUICheckbox::UpdateRadioGroup});
    AddHandler(RadioGroupProperty, {this, &GUICheckbox::UpdateRadioGroup});
}

void GUICheckbox::Deactivate() {
    RemoveHandler(RadioGroupProperty, {this, &GUICheckbox::UpdateRadioGroup});
    RemoveHandler(IsRadioProperty, {this, &GUICheckbox::UpdateRadioGroup});
    RemoveHandler(IsCheckedProperty, {this, &GUICheckbox::UpdateRadioGroup});
    RemoveHandler(CheckImageSourceProperty, {this, &GUICheckbox::ValidateCheckImageSource});
    Super::Deactivate();
}

std::vector<Ptr<GUICheckbox>> GUICheckbox::FindRadioPartners() const {
    const Ptr<GUIPanel> panel = GetParent<GUIPanel>();
    // Without a panel there are no partners, and a lone radio button that is checked then stays
    // checked.
    if (!panel || !panel->GetGUIChildren()) {
        return {};
    }
    std::vector<Ptr<GUICheckbox>> partners;
    for (const Ptr<GUIBase> child : *panel->GetGUIChildren()) {
        const Ptr<GUICheckbox> other = Cast<GUICheckbox>(child);
        // Only children listed directly by the same panel count, and the group names must match
        // exactly.
        if (other && other != this && other->IsRadio() && other->GetRadioGroup() == GetRadioGroup()) {
            partners.push_back(other);
        }
    }
    return partners;
}

bool GUICheckbox::KeepLastRadioChecked(bool wasChecked, bool isChecked) const {
    if (isChecked || !IsRadio()) {
        return isChecked;
    }
    // With A checked and B and C not, clearing A returns true and A stays. Once B is checked too,
    // clearing A returns false.
    return wasChecked &&
           std::ranges::none_of(FindRadioPartners(), [](Ptr<GUICheckbox> other) { return other->IsChecked(); });
}

void GUICheckbox::UpdateRadioGroup() {
    if (!IsRadio()) {
        return;
    }
    // While the handlers are attached, RadioGroup must be set before IsRadio; the other order
    // throws here.
    if (GetRadioGroup().empty()) {
        throw ElementException(this, "To become a Radio Button, Checkbox {0} needs to have RadioGroup.", GetId());
    }
    if (IsChecked()) {
        for (const Ptr<GUICheckbox> other : FindRadioPartners()) {
            // This works because this button is already checked: the partner's coercion finds it
            // and lets the check go.
            other->SetIsChecked(false);
        }
    }
}

void GUICheckbox::ValidateCheckImageSource() {
    const std::string source = GetCheckImageSource();
    if (Helpers::Ploma::BindingHelper::IsBindingExpression(source)) {
        throw ElementException(this, "CheckImageSource of {0} cannot be a binding object.", GetId());
    }
    // The letters "url" are refused anywhere in the name and in any case, so a sprite called
    // "Curl" throws as well.
    if (Text::ContainsIgnoreCase(source, "url") || Helpers::Extensions::StringExtensions::IsRemoteImage(source)) {
        throw ElementException(this, "CheckImageSource of {0} cannot load from url.", GetId());
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
