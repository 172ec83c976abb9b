#pragma once

#include "kit/Kit.h"
#include "migration/IXmlMigrationManager.h"
#include "migration/MigrationsLookupHelper.h"

namespace Zemra::Zarar::Core {

/// The migration driver: runs the pre-migration scripts, then the steps of every version above the
/// document's own. It keeps nothing of a document, so one driver serves them all.
class XmlMigrationManager : public Object, public Interfaces::IXmlMigrationManager {
    PLAIN_OBJECT(XmlMigrationManager, Object)

public:
    void Init(int engineRequiredVersion,
              std::vector<Converter::Migrations::MigrationScriptPtr> preMigrationScripts = {});

    std::string Migrate(const std::string& xml, const std::string& filePath) override;

    int GetMigrationMaxVersion() const { return _migrationMaxVersion; }
    void SetMigrationMaxVersion(int version) { _migrationMaxVersion = version; }
    int GetEngineRequiredVersion() const { return _engineRequiredVersion; }
    void SetEngineRequiredVersion(int version) { _engineRequiredVersion = version; }

    /// Whether an up-to-date document comes back with what the pre-migration scripts wrote into it; otherwise it comes
    /// back as it was stored. A run that records or replays a history by its actions needs their stamped paths.
    bool IsKeepingPreMigrationChanges() const { return _isKeepingPreMigrationChanges; }
    void SetIsKeepingPreMigrationChanges(bool isKeeping) { _isKeepingPreMigrationChanges = isKeeping; }

private:
    void RunPreMigrationScripts(XmlDocument& document, const std::string& fileName) const;
    void RunSteps(XmlDocument& document, const std::string& fileName, int originalVersion, int version) const;

    std::vector<Converter::Migrations::MigrationScriptPtr> _preMigrationScripts;
    Converter::Helpers::MigrationTable _migrationScripts;
    int _migrationMaxVersion = 0;
    int _engineRequiredVersion = 0;
    bool _isKeepingPreMigrationChanges = false;
};

} // namespace Zemra::Zarar::Core
