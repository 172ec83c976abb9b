#pragma once

#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {

/// The texts that the learner sees change from bracket formatting codes to HTML-like tags.
void ReplaceBbCodesByHtmlTags(XmlDocument& document);

/// Repairs the malformed tags and stray characters that the bracket codes used to tolerate.
void FixWrongHtmlInAttributes(XmlDocument& document);

} // namespace Zemra::Zarar::Converter::Migrations
