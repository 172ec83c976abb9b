#pragma once

namespace Kelvo {

/// Registers the components of the widget kit that content may author.
void RegisterWidgetTypes();

} // namespace Kelvo
