#pragma once

#include "kit/Kit.h"

#include <memory>
#include <string>
#include <string_view>

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::Converter::Migrations {

/// One step of a migration: it rewrites a document tree in place and keeps nothing between documents.
class MigrationScript {
public:
    virtual ~MigrationScript() = default;

    /// `name` is the document's file name without folders. False means that the document cannot be
    /// migrated. A step that fails, in this way or by throwing, does not undo its changes.
    virtual bool Execute(XmlDocument& document, const std::string& name) = 0;

    /// True for a script that cannot fail and touches nothing but the tree, so that it need not run
    /// on a tree that is about to be thrown away.
    virtual bool IsPureRewrite() const { return false; }

    /// The dotted full name of the script's class.
    std::string GetTypeName() const;

    /// Writes "name: message" to standard output.
    static void Log(std::string_view name, std::string_view message);
};

using MigrationScriptPtr = std::shared_ptr<MigrationScript>;

} // namespace Zemra::Zarar::Converter::Migrations
