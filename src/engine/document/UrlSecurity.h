#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zemra::Zarar::Core::EngineDocument {

/// The provider's own domain and that of its content storage. A dot in one stands for any character.
std::vector<std::string>& TrustedDomains();

/// Throws when the document uses "http://" anywhere but in an open-URL action that leads away from the trusted
/// domains, an escaped link in a text, a comment or the declarations of the two schema namespaces.
void CheckUrlsSecurity(std::string_view modelXml);

} // namespace Zemra::Zarar::Core::EngineDocument
