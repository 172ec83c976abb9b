#pragma once

namespace Kelvo {

/// Registers the components of the widget kit and the kinds of font file. Widgets are copied by type, so graphs need it
/// too.
void RegisterWidgetTypes();

} // namespace Kelvo
