/*
 * Searches the widget tree under a panel for a button by its command, so that a step can press it
 * without holding a reference to it.
 */
#pragma once

#include "foundation/collections/TreeIterator.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::Core::PlayHistory {

/// The button with that command that lies least deep in a panel, or null.
inline Ptr<ViewModels::GUI::GUIButton> FindButton(ViewModels::GUI::GUIPanel& panel, std::string_view command,
                                                  bool mustBeVisible) {
    using Widget = Ptr<ViewModels::GUIBase>;
    // Widgets that are not panels return an empty list, which ends their branch.
    const auto childrenOf = [](const Widget& widget) {
        const auto nested = Cast<ViewModels::GUI::GUIPanel>(widget);
        return nested ? nested->GetGUIChildren()->ToVector() : std::vector<Widget>();
    };
    for (const Widget& widget : Zarar::Helpers::TreeIterator<Widget>(panel, childrenOf)) {
        const auto button = Cast<ViewModels::GUI::GUIButton>(widget);
        // The command must match exactly. With mustBeVisible false a hidden button is accepted
        // too.
        if (button && button->GetCommand() == command && (!mustBeVisible || button->IsVisible())) {
            return button;
        }
    }
    return nullptr;
}

} // namespace Zemra::Zarar::Core::PlayHistory
