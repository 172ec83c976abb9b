/*
 * Turns a click into a call of OnChangeTab with the object's TargetName; while no delegate is
 * bound, a click does nothing.
 */
#include "views/gui/helpers/TabNavigationControl.h"

namespace Zemra::Zarar::Components {

void TabNavigationControl::Describe(TypeBuilder<TabNavigationControl>& type) {
    type.Field("TargetName", &TabNavigationControl::TargetName).Method("OnClick", &TabNavigationControl::OnClick);
}

void TabNavigationControl::OnClick(Model::HandType /*handType*/) {
    if (OnChangeTab) {
        OnChangeTab(TargetName);
    }
}

} // namespace Zemra::Zarar::Components
