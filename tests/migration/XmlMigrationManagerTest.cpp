/*
 * Drives XmlMigrationManager from XML text to migrated text or to a failure. Scripts given to the
 * manager run before the versioned steps, and they run even when the document is already at the
 * platform's version. What they change in such a document is discarded unless the manager is told
 * to keep it. ActionPathHasher serves as the script in most tests, because the stamps it leaves
 * show whether its work reached the result.
 */
#include "migration/XmlMigrationManager.h"

#include "foundation/text/HashHelper.h"
#include "kit/xml/XmlDocument.h"
#include "migration/ActionPathHasher.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Core {

// Stands outside the unnamed namespace, so that its qualified name is the one the last test
// expects in the refusal message.
class RefusingScript : public Converter::Migrations::MigrationScript {
public:
    bool Execute(XmlDocument&, const std::string& name) override {
        SeenName = name;
        return false;
    }

    std::string SeenName;
};

namespace {

using Scripts = std::vector<Converter::Migrations::MigrationScriptPtr>;
using testing::HasSubstr;

std::string Migrate(const std::string& xml) {
    return Make<XmlMigrationManager>(85, Scripts{std::make_shared<ActionPathHasher>()})->Migrate(xml, "Labs/Lab.xml");
}

// Expected stamps are computed with the same helper from a readable path, so a mismatch points to
// a wrong path or position and not to an opaque constant.
std::string HashOf(const std::string& path) {
    return Helpers::HashHelper::IntToAlnum(Helpers::HashHelper::FNV1a::Compute128(path));
}

TEST(MigrationTable, HasEveryVersionAndEveryStep) {
    const auto table = Converter::Helpers::MigrationsLookupHelper::GetAllMigrations();
    // Lists the versions that have more than one step; for the others the loop expects exactly
    // one.
    const std::map<int, size_t> longVersions = {{1, 5}, {16, 2}, {39, 2}, {41, 4}, {42, 2}, {45, 2}, {79, 2}, {81, 3}};
    ASSERT_EQ(table.size(), 85u);
    for (int version = 1; version <= 85; ++version) {
        EXPECT_EQ(table.at(version).size(), longVersions.contains(version) ? longVersions.at(version) : 1) << version;
    }
    // Steps may keep working values during a run, so no two tables share one.
    const auto again = Converter::Helpers::MigrationsLookupHelper::GetAllMigrations();
    EXPECT_NE(again.at(40).front(), table.at(40).front());
}

TEST(XmlMigrationManager, ReturnsAnUpToDateDocumentByteForByte) {
    // The odd spacing, single quotes and CRLF would not survive being parsed and written again,
    // and Setter gets no stamp although the hasher is registered.
    const std::string xml = "<?xml version='1.0'?>\r\n<Engine  XmlVersion='85'><Setter/></Engine>\r\n";
    EXPECT_EQ(Migrate(xml), xml);
}

TEST(XmlMigrationManager, AnUpToDateDocumentKeepsItsStampsWhenAskedTo) {
    const Ref<XmlMigrationManager> manager =
        Make<XmlMigrationManager>(85, Scripts{std::make_shared<ActionPathHasher>()});
    manager->SetIsKeepingPreMigrationChanges(true);
    // Keeping the script's changes means writing the document anew, so the declaration goes and
    // the quotes change. Wait is number 1 because Setter before it is number 0.
    EXPECT_EQ(manager->Migrate(
                  "<?xml version='1.0'?>\r\n<Engine XmlVersion='85'> <Setter HashedPath='kept'/><Wait/></Engine>",
                  "Labs/Lab.xml"),
              "<Engine XmlVersion=\"85\"> <Setter HashedPath=\"kept\" /><Wait HashedPath=\"" +
                  HashOf("/Engine[0]/Wait[1]") + "\" /></Engine>");
}

TEST(XmlMigrationManager, StampsTheVersionAndEachActionByItsPosition) {
    // Positions count sibling elements of any name, but not text or comments: a is 0, b is 1 and
    // the last Setter is 2. An empty HashedPath is filled in like a missing one, while an existing
    // value stays.
    EXPECT_EQ(Migrate("<?xml version='1.0'?><Engine XmlVersion='84' Id='E'> <a/><!--c--><b><Setter HashedPath='kept'/>"
                      "<Wait HashedPath=''/></b><Setter/></Engine>"),
              "<Engine XmlVersion=\"85\" Id=\"E\"> <a /><!--c--><b><Setter HashedPath=\"kept\" /><Wait HashedPath=\"" +
                  HashOf("/Engine[0]/b[1]/Wait[1]") + "\" /></b><Setter HashedPath=\"" +
                  HashOf("/Engine[0]/Setter[2]") + "\" /></Engine>");
}

TEST(XmlMigrationManager, SaysWhyADocumentIsRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"<Engine XmlVersion='86'/>", "Simulation XML file is version 86 while platform engine is version 85."},
        {"<Engine XmlVersion='2'><Button Command='#x'/></Engine>",
         "Failed to migrate simulation XML file from version 2 to version 14."},
        {"<Engine XmlVersion='-2'/>", "KeyNotFoundException"},
        {"<Engine XmlVersion='new'/>", "FormatException"},
        {"<Engine>", "XmlException"},
        {"", "Failed to load XML file."},
        {"<?xml version='1.0'?>\n<!-- <Engine/> -->\n", "Failed to load XML file."},
        {"<!-- a -->Engine", "XmlException"},
    };
    for (const auto& [xml, reason] : cases) {
        EXPECT_THAT(Testing::FailureOf([&] { Migrate(xml); }), HasSubstr(reason));
    }
    // The text is not even XML, yet the complaint is about versions: the converter and the
    // platform are compared before the document is parsed.
    EXPECT_THAT(Testing::FailureOf([] { Make<XmlMigrationManager>(84)->Migrate("not XML", "Lab.xml"); }),
                HasSubstr("Current migration converter is version 85 while platform engine is version 84."));
}

TEST(XmlMigrationManager, AFailingStepKeepsItsMessageAndIsReportedWithFileAndVersion) {
    testing::internal::CaptureStdout();
    const std::string failure = Testing::FailureOf([] { Migrate("<a XmlVersion='20' B='{Binding EngineRootX}'/>"); });
    // The step's exception reaches the caller unchanged; the file name, without its folder, and
    // the version go to standard output only.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Lab.xml: Migration stopped at version 27: Unsupported case: EngineRootX\n");
    EXPECT_EQ(failure, "InvalidOperationException: Unsupported case: EngineRootX");
}

TEST(XmlMigrationManager, APreMigrationScriptCanRefuseEvenAnUpToDateDocument) {
    const auto script = std::make_shared<RefusingScript>();
    const Ref<XmlMigrationManager> manager = Make<XmlMigrationManager>(85, Scripts{script});
    EXPECT_THAT(Testing::FailureOf([&] { manager->Migrate("<Engine XmlVersion='85'/>", "Labs/Lab.xml"); }),
                HasSubstr("Failed to execute premigration script [Zemra.Zarar.Core.RefusingScript]."));
    EXPECT_EQ(script->SeenName, "Lab.xml");
}

} // namespace
} // namespace Zemra::Zarar::Core
