#pragma once

#include "kit/text/Text.h"
#include "migration/Diagnostics.h"
#include "migration/MigrationsLookupHelper.h"
#include "migration/helpers/AttributeScripts.h"

/// The vocabulary of the step files. A step is a function named for what it does, and each file ends
/// with its rows of the version table. Stored content was tuned against the exact output of these
/// steps, oddities included: a new document version gets a new step, and old steps stay as they are.
namespace Zemra::Zarar::Converter::Migrations {

using namespace Converter::Helpers;
using namespace Converter::Extensions;

MigrationTable Versions01To20();
MigrationTable Versions21To30();
MigrationTable Versions31To38();
MigrationTable Versions39To47();
MigrationTable Versions48To60();
MigrationTable Versions61To69();
MigrationTable Versions70To77();
MigrationTable Versions78To85();

/// A step rewrites the document, perhaps needs its name, perhaps refuses it; or it is a table of names.
MigrationScriptPtr ToScript(void (*step)(XmlDocument&));
MigrationScriptPtr ToScript(void (*step)(XmlDocument&, const std::string& name));
MigrationScriptPtr ToScript(bool (*step)(XmlDocument&, const std::string& name));
MigrationScriptPtr ToScript(MigrationScriptPtr (*makeScript)());

template <class... Functions>
std::vector<MigrationScriptPtr> Steps(Functions... steps) {
    return {ToScript(steps)...};
}

MigrationScriptPtr RenameInPlace(const RenameElementAttribute::Renames& renames);
MigrationScriptPtr RemoveAttributes(NameList elementNames, NameList attributeNames);

/// What became of "Target" in version 32; version 44 needs the new names again.
RenameElementAttribute::Renames Version32TargetRenames();

} // namespace Zemra::Zarar::Converter::Migrations
