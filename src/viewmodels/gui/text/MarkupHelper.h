#pragma once

#include "foundation/extensions/SetupExtensions.h"
#include "kit/xml/XmlNode.h"

namespace Zemra::Zarar::Helpers::MarkupSupport::MarkupHelper {

// Authored texts may hold a little HTML. These turn it into the inline markup of labels, and leave out what is
// marked for another platform. A text that cannot be converted is logged and throws `PlatformException`.

constexpr PlatformMode IdentifyPlatformMode(bool isOvr, bool isZSpace) {
    return Extensions::SetupExtensions::GetPlatformMode(isOvr, isZSpace);
}

/// A paragraph around the converted text, or the text's own element when it is just one.
XmlElementPtr GetRichTextAsXmlToDisplay(std::string_view text, PlatformMode platformMode);
std::string GetRichTextAsStringToDisplay(std::string_view text, PlatformMode platformMode);
/// With the inline markup, but without elements.
std::string GetBasicTextToDisplay(std::string_view text, PlatformMode platformMode);
/// The same, or the text as it is written when it cannot be converted: what the learner reads or hears then is the
/// author's text, and the failure is in the log.
std::string GetBasicTextOrAsWritten(std::string_view text, PlatformMode platformMode);

/// The element itself, then its child elements.
std::vector<XmlElementPtr> GetElementsToDisplay(XmlElement& rootElement);

} // namespace Zemra::Zarar::Helpers::MarkupSupport::MarkupHelper
