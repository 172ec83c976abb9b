#include "StepCases.h"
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

/// The document as steps that search it by walking it make it, version by version, with no index to answer them.
std::string MigratedByWalking(const std::string& xml) {
    XmlDocument document = XmlDocument::Parse(xml);
    const std::string* stored = document.GetRoot().FindAttribute("XmlVersion");
    for (int version = stored ? std::stoi(*stored) + 1 : 1; version <= 85; ++version) {
        EXPECT_TRUE(Converter::Testing::RunVersion(version, document, "Lab.xml")) << version;
    }
    document.GetRoot().SetAttribute("XmlVersion", "85");
    return document.GetRoot().ToString();
}

/// A migration answers its steps' searches from an index of the document that follows what the steps before them
/// changed: attributes they added, renamed and removed and elements they put in and took out, also while a search's
/// results are being visited. Whatever it found must be what a walk would have found.
TEST(MigrationDocuments, ComeOutOfTheIndexedMigrationAsOutOfStepsThatWalkTheDocument) {
    std::vector<std::pair<std::string, std::string>> documents = {
        // The focus mode goes from an attribute to a named one and back, both as attributes and as what setters
        // set; each step finds the attributes that the one before it added in place of others.
        {"focus modes", R"(<Engine Id="Engine" XmlVersion="22">
  <Scenes>
    <Scene Id="Room">
      <Element Id="Lamp" IsFocusable="true" Tooltip="A lamp" />
      <Element Id="Flask" IsFocusable="false">
        <Click>
          <Setter Target="Lamp" Property="IsFocusable" Value="false" />
          <Setter Target="{Binding Path=IsFocusable, ElementId=Lamp}" Property="IsVisible" Value="true" />
        </Click>
      </Element>
    </Scene>
  </Scenes>
</Engine>)"},
        // A click's actions are copied into a trigger after an earlier step has searched attributes by name: the
        // copies enter with their attributes, and a later step must find them there as a walk would.
        {"copied actions", R"(<Engine Id="Engine" XmlVersion="63">
  <Scenes>
    <Scene Id="Room">
      <Element Id="Lamp">
        <Click>
          <Setter Target="Lamp" Property="Direction" Direction="Vertical" />
        </Click>
      </Element>
    </Scene>
  </Scenes>
</Engine>)"},
    };
    for (const auto& entry : std::filesystem::directory_iterator(QUINTOR_SOURCE_DIR "/tests/migration/documents")) {
        if (entry.path().extension() == ".xml") {
            documents.emplace_back(entry.path().filename().string(), File::ReadAllText(entry.path().string()));
        }
    }
    std::ranges::sort(documents);
    for (const auto& [name, xml] : documents) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        const std::string walked = MigratedByWalking(xml);
        const std::string indexed =
            Make<XmlMigrationManager>(85, std::vector<Converter::Migrations::MigrationScriptPtr>())
                ->Migrate(xml, "Lab.xml");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Converter::Testing::NumberGuids(indexed), Converter::Testing::NumberGuids(walked));
    }
}

} // namespace
} // namespace Zemra::Zarar::Core
