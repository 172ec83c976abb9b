/*
 * Registers the markdown page component with the type system.
 */
#include "views/gui/document/DocumentTypes.h"

#include "views/gui/document/MarkdownBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

void RegisterDocumentTypes() {
    RegisterType<MarkdownBinding>();
}

} // namespace Zemra::Zarar::Helpers::Ploma
