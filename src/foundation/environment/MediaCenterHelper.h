#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers::MediaCenterHelper {

/// What the broadcast check needs of the engine.
class IBroadcastHistory {
public:
    virtual ~IBroadcastHistory() = default;

    virtual bool HasBroadcasted(std::string_view message) const = 0;
    /// The media center's form of a message: "MediaId.Message" while a media is shown, else the message.
    virtual std::string FormatMediaMessage(std::string_view message) const = 0;
};

/// Whether the message has been broadcast, for the media being shown or on its own.
inline bool CheckBroadcastedMessages(const IBroadcastHistory& engine, std::string_view message) {
    return engine.HasBroadcasted(engine.FormatMediaMessage(message)) || engine.HasBroadcasted(message);
}

} // namespace Zemra::Zarar::Helpers::MediaCenterHelper
