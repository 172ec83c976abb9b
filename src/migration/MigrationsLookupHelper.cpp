/*
 * Merges the step tables of consecutive version ranges into one map ordered by version.
 */
#include "migration/MigrationsLookupHelper.h"

#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Helpers {

MigrationTable MigrationsLookupHelper::GetAllMigrations() {
    using namespace Migrations;
    MigrationTable table;
    for (auto versions : {Versions01To20, Versions21To30, Versions31To38, Versions39To47, Versions48To60,
                          Versions61To69, Versions70To77, Versions78To85}) {
        // Entries move over without copying their steps; a version already present would keep the
        // steps it has.
        table.merge(versions());
    }
    return table;
}

} // namespace Zemra::Zarar::Converter::Helpers
