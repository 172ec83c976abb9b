#pragma once

#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {

/// Wraps the actions of each list that holds several, or one that waits, in one "CompositeAction".
void SwitchActionsToCompositeActions(XmlDocument& document);

/// Unwraps the asynchronous actions that turned out not to need a composite of their own.
void RemoveRedundantCompositeActions(XmlDocument& document);

/// Wraps once more, with "EndConversation" as the only action that waits.
void SwitchEndConversationToCompositeActions(XmlDocument& document);

} // namespace Zemra::Zarar::Converter::Migrations
