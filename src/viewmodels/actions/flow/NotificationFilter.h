#pragma once

#include <string_view>

#include "model/Enums.h"

namespace Zemra::Zarar::ViewModels {

/// The notification that a wait, a condition or a trigger asks for. An empty parameter accepts any.
struct NotificationFilter {
    Model::Enums::Notification Notification;
    std::string Parameter;

    bool Accepts(Model::Enums::Notification notification, std::string_view parameter) const {
        return notification == Notification && (Parameter.empty() || parameter == Parameter);
    }

    bool operator==(const NotificationFilter&) const = default;
};

} // namespace Zemra::Zarar::ViewModels
