#pragma once

namespace Zemra::Zarar::Helpers::Ploma {

/// The document view, which lays out theory pages and wiki articles.
void RegisterDocumentTypes();

} // namespace Zemra::Zarar::Helpers::Ploma
