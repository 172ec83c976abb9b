#pragma once

#include "migration/MigrationScript.h"

#include <map>
#include <vector>

namespace Zemra::Zarar::Converter::Helpers {

/// For each version, the steps that lead to it from the version before, in order.
using MigrationTable = std::map<int, std::vector<Migrations::MigrationScriptPtr>>;

namespace MigrationsLookupHelper {

/// A new table with new step objects.
MigrationTable GetAllMigrations();

} // namespace MigrationsLookupHelper
} // namespace Zemra::Zarar::Converter::Helpers
