/*
 * Wraps plain step functions as MigrationScript objects, so that a version table can list them
 * side by side. The ToScript overload is chosen by the function's signature. Steps returning void
 * always report success and can refuse a document only by failing, whereas a bool step's own
 * result is passed on.
 */
#include "migration/steps/Steps.h"

namespace Zemra::Zarar::Converter::Migrations {
namespace {

// Stores any step behind one signature; the overloads below adapt functions that take no name or
// return nothing.
class FunctionScript final : public MigrationScript {
public:
    using Function = std::function<bool(XmlDocument&, const std::string&)>;

    explicit FunctionScript(Function function) : _function(std::move(function)) {}

    bool Execute(XmlDocument& document, const std::string& name) override { return _function(document, name); }

private:
    Function _function;
};

} // namespace

MigrationScriptPtr ToScript(void (*step)(XmlDocument&)) {
    return std::make_shared<FunctionScript>([step](XmlDocument& document, const std::string&) {
        step(document);
        return true;
    });
}

MigrationScriptPtr ToScript(void (*step)(XmlDocument&, const std::string&)) {
    return std::make_shared<FunctionScript>([step](XmlDocument& document, const std::string& name) {
        step(document, name);
        return true;
    });
}

MigrationScriptPtr ToScript(bool (*step)(XmlDocument&, const std::string&)) {
    return std::make_shared<FunctionScript>(step);
}

// Calls the factory at once, so its script is built together with the version table and not when a
// document is migrated.
MigrationScriptPtr ToScript(MigrationScriptPtr (*makeScript)()) {
    return makeScript();
}

MigrationScriptPtr RenameInPlace(const RenameElementAttribute::Renames& renames) {
    return std::make_shared<RenameElementAttribute>(renames);
}

MigrationScriptPtr RemoveAttributes(NameList elementNames, NameList attributeNames) {
    return std::make_shared<RemoveAttributesFromElementsScript>(std::move(elementNames), std::move(attributeNames));
}

} // namespace Zemra::Zarar::Converter::Migrations
