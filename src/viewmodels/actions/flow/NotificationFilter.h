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

    /// Whether the message that the engine showed last counts for one who begins to listen now. The engine holds no
    /// text until a message is shown, and none again once a media is shown or hidden: that is no message at all.
    bool AcceptsLastMessage(std::string_view lastMessage) const {
        return !lastMessage.empty() && Accepts(Model::Enums::Notification::ShowMessage, lastMessage);
    }

    bool operator==(const NotificationFilter&) const = default;
};

} // namespace Zemra::Zarar::ViewModels
