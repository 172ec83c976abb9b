/*
 * Takes a document from text to tree, through the scripts and steps, and back to text. Init loads
 * the step table and takes its highest version as the target, which must equal the engine's
 * version before anything is parsed. The pre-migration scripts run first; then the document's
 * version decides between returning it, rejecting it as too new, and running the steps version by
 * version. Failures leave as exceptions, so a caller never receives a half-migrated text.
 */
#include "migration/XmlMigrationManager.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/io/Path.h"
#include "kit/text/Format.h"
#include "kit/text/Number.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlException.h"
#include "migration/helpers/ElementIndex.h"

namespace Zemra::Zarar::Core {
namespace {

using Converter::Migrations::MigrationScript;
using Converter::Migrations::MigrationScriptPtr;
using Exceptions::PlatformException;

constexpr std::string_view VersionAttributeName = "XmlVersion";

// A document without the attribute counts as version 0 and so goes through every step from version
// 1 on.
int VersionOf(const XmlDocument& document) {
    const std::string* version = document.GetRoot().FindAttribute(VersionAttributeName);
    return version ? Number::ParseInt(*version) : 0;
}

/// True for a text that holds nothing but a declaration, comments, processing instructions, a
/// document type and white space: well-formed as far as it goes, but with no element at all.
bool HasNoElement(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // A construct that is never closed swallows the rest of the text, which then counts as having
    // no element.
    const auto skipPast = [&text](std::string_view end) {
        const size_t found = text.find(end);
        text.remove_prefix(found == std::string_view::npos ? text.size() : found + end.size());
    };
    while (true) {
        // The search gives npos when only white space is left, and removing more than the size is
        // undefined, hence the minimum.
        text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
        if (text.starts_with("<?")) {
            skipPast("?>");
        } else if (text.starts_with("<!--")) {
            skipPast("-->");
        } else if (text.starts_with("<!DOCTYPE")) {
            skipPast(">");
        } else {
            // Whatever stops the loop is either the end of the text or the start of something
            // else, such as an element or stray characters.
            return text.empty();
        }
    }
}

// A size failure is reported with the file's name. Any other parse failure keeps its own
// exception, except for a text without elements, which gets a plain loading message.
XmlDocument ParseDocument(const std::string& xml, const std::string& filePath) {
    try {
        return XmlDocument::Parse(xml);
    } catch (const XmlSizeException& failure) {
        throw PlatformException("{0}: {1}", Path::GetFileName(filePath), failure.GetMessage());
    } catch (const XmlException&) {
        if (HasNoElement(xml)) {
            throw PlatformException("Failed to load XML file.");
        }
        throw;
    }
}

} // namespace

void XmlMigrationManager::Init(int engineRequiredVersion, std::vector<MigrationScriptPtr> preMigrationScripts) {
    _preMigrationScripts = std::move(preMigrationScripts);
    _migrationScripts = Converter::Helpers::MigrationsLookupHelper::GetAllMigrations();
    // The map is ordered by version, so its last key is the highest.
    _migrationMaxVersion = _migrationScripts.empty() ? 0 : _migrationScripts.rbegin()->first;
    _engineRequiredVersion = engineRequiredVersion;
}

std::string XmlMigrationManager::Migrate(const std::string& xml, const std::string& filePath) {
    if (_migrationMaxVersion != _engineRequiredVersion) {
        throw PlatformException("Current migration converter is version {0} while platform engine is version {1}.\n"
                                "Please rebuild the converter solution and push the DLL changes.",
                                _migrationMaxVersion, _engineRequiredVersion);
    }
    XmlDocument document = ParseDocument(xml, filePath);
    const std::string fileName = Path::GetFileName(filePath);
    // This comes before the version is read, so the scripts see the document as stored, and a
    // version that they changed would count.
    RunPreMigrationScripts(document, fileName);

    const int originalVersion = VersionOf(document);
    if (originalVersion == _migrationMaxVersion) {
        // Serializing the tree may lay the text out differently, so the stored text itself is
        // returned unless the scripts' changes are wanted.
        return _isKeepingPreMigrationChanges ? document.GetRoot().ToString() : xml;
    }
    if (originalVersion > _migrationMaxVersion) {
        throw PlatformException(
            "Simulation XML file is version {0} while platform engine is version {1}.\n"
            "Please update the platform engine to ensure the simulation XML files and engine versions match.",
            originalVersion, _migrationMaxVersion);
    }
    {
        // Built once the pre-migration scripts are done, and gone at the end of this block, before
        // the version is written.
        const Converter::Helpers::ElementIndex index(document);
        // With a document at version 83 and a target of 85, this runs the steps to 84 and then
        // those to 85.
        for (int version = originalVersion + 1; version <= _migrationMaxVersion; ++version) {
            RunSteps(document, fileName, originalVersion, version);
        }
    }
    // Written only after every step has succeeded, since the steps of a version may throw.
    document.GetRoot().SetAttribute(VersionAttributeName, std::to_string(_migrationMaxVersion));
    DebugHelper::LogFormat(LogCategory::Platform,
                           "Simulation XML file ({0}) is version {1} and converted to version {2}.", filePath,
                           originalVersion, _migrationMaxVersion);
    return document.GetRoot().ToString();
}

void XmlMigrationManager::RunPreMigrationScripts(XmlDocument& document, const std::string& fileName) const {
    for (const MigrationScriptPtr& script : _preMigrationScripts) {
        // Unless its changes are to be kept, an up-to-date document is returned as it was stored.
        const bool isUpToDate =
            Number::TryParseInt(document.GetRoot().GetAttribute(VersionAttributeName)) == _migrationMaxVersion;
        // A script that is not a pure rewrite runs even on an up-to-date document, because it may
        // still reject it. The version is read afresh for each script, as the one before may have
        // altered the root.
        if (isUpToDate && script->IsPureRewrite() && !_isKeepingPreMigrationChanges) {
            continue;
        }
        if (!script->Execute(document, fileName)) {
            throw PlatformException("Failed to execute premigration script [{0}].", script->GetTypeName());
        }
    }
}

void XmlMigrationManager::RunSteps(XmlDocument& document, const std::string& fileName, int originalVersion,
                                   int version) const {
    try {
        const auto steps = _migrationScripts.find(version);
        if (steps == _migrationScripts.end()) {
            // A gap in the table stops the migration; skipping it would label the document with a
            // version whose changes it never received.
            throw KeyNotFoundException("There is no migration to version {0}.", version);
        }
        for (const MigrationScriptPtr& step : steps->second) {
            if (!step->Execute(document, fileName)) {
                throw PlatformException("Failed to migrate simulation XML file from version {0} to version {1}.",
                                        originalVersion, version);
            }
        }
    } catch (const std::exception& failure) {
        // A step's own message reaches the caller unchanged, and seldom says where it arose.
        MigrationScript::Log(fileName, Format("Migration stopped at version {0}: {1}", version, failure.what()));
        // Rethrows the original object, so its type survives; throwing "failure" would slice it
        // down to std::exception.
        throw;
    }
}

} // namespace Zemra::Zarar::Core
