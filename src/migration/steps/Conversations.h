#pragma once

#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {

/// Conversations nested in an action move to the engine's list, and the action refers to them by id.
void StartConversationRework(XmlDocument& document, const std::string& name);

/// Data conditions on the shown conversations become "ConversationShown" conditions. One that
/// cannot be read is reported and left as it is.
void ConversationShownIntegration(XmlDocument& document, const std::string& name);

} // namespace Zemra::Zarar::Converter::Migrations
