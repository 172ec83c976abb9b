#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlSerializer.h"
#include "migration/ActionPathHasher.h"
#include "migration/XmlMigrationManager.h"
#include "model/ModelTypes.h"
#include "support/Testing.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace Zemra::Zarar::Core {
namespace {

/// False also for an expression that is not valid XPath.
bool IsTrueOf(const std::string& expression, const std::string& xml) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0), xmlFreeDoc);
    const std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(document.get()),
                                                                                   xmlXPathFreeContext);
    const auto text = [](const char* characters) { return reinterpret_cast<const xmlChar*>(characters); };
    context->node = reinterpret_cast<xmlNode*>(document.get());
    xmlXPathRegisterNs(context.get(), text("xsi"), text(XmlSchemaInstanceNamespace.data()));
    const std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEval(text(expression.c_str()), context.get()), xmlXPathFreeObject);
    return result && xmlXPathCastToBoolean(result.get());
}

std::string ModelNameFor(const std::string& rootName) {
    if (rootName.ends_with("Template")) {
        return "Templates." + rootName + "Model";
    }
    if (rootName == "QuizBlocks") {
        return "QuizBlockCollectionModel";
    }
    return rootName.ends_with("Model") ? rootName : rootName + "Model";
}

void ReadIntoModel(const std::string& xml) {
    const XmlDocument document = XmlDocument::Parse(xml);
    const std::string& rootName = document.GetRoot().GetName();
    const Ptr<const Type> type = Type::Find("Zemra.Zarar.Model." + ModelNameFor(rootName));
    ASSERT_TRUE(type) << "No model has the root " << rootName;
    EXPECT_TRUE(XmlSerializer(*type, rootName).Deserialize(document.GetRoot()));
}

void CheckDocument(const std::filesystem::path& path) {
    const std::vector<Converter::Migrations::MigrationScriptPtr> scripts = {std::make_shared<ActionPathHasher>()};
    const std::string migrated =
        Make<XmlMigrationManager>(85, scripts)->Migrate(File::ReadAllText(path.string()), path.string());
    const std::filesystem::path expectations = std::filesystem::path(path).replace_extension(".expect");
    for (const std::string& expression : Text::SplitLines(File::ReadAllText(expectations.string()))) {
        EXPECT_TRUE(Text::IsBlank(expression) || IsTrueOf(expression, migrated)) << expression << "\nis not true of\n"
                                                                                 << migrated;
    }
    ReadIntoModel(migrated);
}

/// To add a case, put NAME.xml into documents/, and NAME.expect with one XPath expression a line.
TEST(MigrationDocuments, MeetTheirExpectationsAndReadIntoTheModel) {
    Model::RegisterModelTypes();
    std::set<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(QUINTOR_SOURCE_DIR "/tests/migration/documents")) {
        if (entry.path().extension() == ".xml") {
            paths.insert(entry.path());
        }
    }
    ASSERT_FALSE(paths.empty());
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.filename());
        EXPECT_NO_THROW(CheckDocument(path));
    }
}

} // namespace
} // namespace Zemra::Zarar::Core
