#include "app/Modules.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlLayout.h"
#include "model/EngineModel.h"
#include "model/progression/QuizModels.h"
#include "settings/SetupModel.h"
#include "support/Command.h"
#include "support/Testing.h"

#include <set>

namespace {

using testing::HasSubstr;

const std::string Committed = QUINTOR_SOURCE_DIR "/docs/reference.md";

/// The reference in docs/ is the one that the program writes from the `Describe` tables today: an attribute, element
/// or value that a class gains, loses or renames and that the reference does not show fails here.
TEST(ReferenceTest, TheCommittedReferenceIsTheOneTheTablesGive) {
    const Testing::CommandOutcome written =
        Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor-reference", QUINTOR_SOURCE_DIR "/samples"});
    ASSERT_EQ(written.ExitCode, 0) << written.Output;
    EXPECT_TRUE(written.Output == File::ReadAllText(Committed))
        << "docs/reference.md is out of date: build/bin/quintor-reference samples > docs/reference.md";
}

/// Every attribute and child element that the reader of the engine document, the quiz blocks or the settings takes,
/// down to the last element, has its row, whatever class declares it; and every value of each enumeration that an
/// attribute takes is named.
TEST(ReferenceTest, EveryAttributeThatThePlayerReadsHasAnEntry) {
    Zemra::Zarar::Modules::RegisterTypes();
    const Testing::CommandOutcome written =
        Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor-reference", QUINTOR_SOURCE_DIR "/samples"});
    ASSERT_EQ(written.ExitCode, 0) << written.Output;
    const std::string& reference = written.Output;
    std::set<const Type*> seen;
    std::vector<const Type*> pending = {&TypeOf<Zemra::Zarar::Model::EngineModel>(),
                                        &TypeOf<Zemra::Zarar::Model::QuizBlockCollectionModel>(),
                                        &TypeOf<Zemra::Zarar::Settings::SetupModel>()};
    const auto sectionOf = [&](const Type& type) {
        const std::string anchor = "<a id=\"" + Text::Replace(type.GetFullName(), ".", "-") + "\"></a>";
        const size_t start = reference.find(anchor);
        return start == std::string::npos ? std::string()
                                          : reference.substr(start, reference.find("\n### ", start) - start);
    };
    std::set<const Member*> attributes;
    while (!pending.empty()) {
        const Type& type = *pending.back();
        pending.pop_back();
        if (!seen.insert(&type).second || !type.IsObjectType()) {
            continue;
        }
        const std::string own = sectionOf(type);
        EXPECT_FALSE(own.empty()) << type.GetFullName();
        const Kit::XmlLayout& layout = Kit::XmlLayout::Of(type);
        for (const Kit::XmlLayout::Scalar& scalar : layout.Attributes) {
            const Member& member = *scalar.Field;
            // An inherited attribute is told once, where its class declares it.
            const std::string declared = sectionOf(*member.DeclaringType);
            if (!attributes.insert(&member).second) {
                continue;
            }
            EXPECT_THAT(declared, HasSubstr("| `" + member.Xml.Name + "` |")) << type.GetFullName();
            for (const Enumerator& value : member.ValueType->GetEnumerators()) {
                EXPECT_THAT(declared, HasSubstr("`" + value.Name + "`"))
                    << type.GetFullName() << "." << member.Xml.Name;
            }
        }
        for (const Member* member : layout.Children) {
            if (member->Xml.Kind == Kit::XmlKind::Element && member->Xml.Items.empty()) {
                pending.push_back(member->ValueType);
            }
            for (const Kit::XmlMapping::Item& item : member->Xml.Items) {
                EXPECT_THAT(sectionOf(*member->DeclaringType), HasSubstr("`" + item.Name + "`")) << type.GetFullName();
                pending.push_back(item.ItemType);
            }
        }
    }
    EXPECT_GT(attributes.size(), 600);
}

} // namespace
