#pragma once

#include "kit/Kit.h"

#include <functional>
#include <optional>
#include <string>

namespace Zemra::Zarar::Builder::Models::Enums {

/// What the save cleans from a placeholder that the builder filled while editing.
FLAGS(PlaceholderCleanupDirectives, None = 0, RemoveCurrentElement = 1, CleanHasOwnChangesAttribute = 2,
      CleanItemIdWasUsedAttribute = 4);

} // namespace Zemra::Zarar::Builder::Models::Enums

namespace Zemra::Zarar::Builder::Services {

/// The cleanup directives that the placeholder service gives for a placeholder id.
using PlaceholderDirectivesSource = std::function<Models::Enums::PlaceholderCleanupDirectives(const std::string& id)>;

/// The visibility texts that a GUI page had in its document before the builder overrode them.
struct GUIPageVisibilityBackup {
    std::optional<std::string> IsVisible;
    std::optional<std::string> IsDefault;
};
/// By page id.
using GUIPageVisibilityBackups = OrderedMap<std::string, GUIPageVisibilityBackup>;

} // namespace Zemra::Zarar::Builder::Services
