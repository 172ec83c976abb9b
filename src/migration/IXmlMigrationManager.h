#pragma once

#include <string>

namespace Zemra::Zarar::Interfaces {

/// Brings documents of any older version up to the one that the engine reads.
class IXmlMigrationManager {
public:
    virtual ~IXmlMigrationManager() = default;

    /// The migrated text, or `xml` itself when it is up to date. No file is touched: the path only
    /// names the document. Throws when the text is malformed, too new or cannot be migrated.
    virtual std::string Migrate(const std::string& xml, const std::string& filePath) = 0;
};

} // namespace Zemra::Zarar::Interfaces
