#pragma once

#include "model/Enums.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Tells a GUI screen to show the page that it names when its button is clicked.
class TabNavigationControl : public Kelvo::Component {
    OBJECT(TabNavigationControl, Kelvo::Component)

public:
    using ChangeTabEvent = Delegate<void(const std::string& tabId)>;

    std::string TargetName;
    ChangeTabEvent OnChangeTab;

    /// The hand plays no part.
    void OnClick(Model::HandType handType);
};

} // namespace Zemra::Zarar::Components
