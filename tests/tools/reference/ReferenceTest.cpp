#include "app/Modules.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlLayout.h"
#include "model/Annotations.h"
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

/// The classes that the reader of the engine document, the quiz blocks or the settings reads, down to the last
/// element, each with the attributes that it declares and the child elements that it holds.
struct ReadClasses {
    std::vector<const Type*> Types;
    std::vector<const Member*> Attributes;
};

ReadClasses ClassesThatThePlayerReads() {
    Zemra::Zarar::Modules::RegisterTypes();
    ReadClasses read;
    std::set<const Type*> seen;
    std::set<const Member*> attributes;
    std::vector<const Type*> pending = {&TypeOf<Zemra::Zarar::Model::EngineModel>(),
                                        &TypeOf<Zemra::Zarar::Model::QuizBlockCollectionModel>(),
                                        &TypeOf<Zemra::Zarar::Settings::SetupModel>()};
    while (!pending.empty()) {
        const Type& type = *pending.back();
        pending.pop_back();
        if (!seen.insert(&type).second || !type.IsObjectType()) {
            continue;
        }
        read.Types.push_back(&type);
        const Kit::XmlLayout& layout = Kit::XmlLayout::Of(type);
        for (const Kit::XmlLayout::Scalar& scalar : layout.Attributes) {
            if (attributes.insert(scalar.Field).second) {
                read.Attributes.push_back(scalar.Field);
            }
        }
        for (const Member* member : layout.Children) {
            if (member->Xml.Kind == Kit::XmlKind::Element && member->Xml.Items.empty()) {
                pending.push_back(member->ValueType);
            }
            for (const Kit::XmlMapping::Item& item : member->Xml.Items) {
                pending.push_back(item.ItemType);
            }
        }
    }
    return read;
}

std::string ReferenceThatTheProgramWrites() {
    const Testing::CommandOutcome written =
        Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor-reference", QUINTOR_SOURCE_DIR "/samples"});
    EXPECT_EQ(written.ExitCode, 0) << written.Output;
    return written.Output;
}

/// The section of the reference that the class's anchor opens, or nothing.
std::string SectionOf(const std::string& reference, const Type& type) {
    const std::string anchor = "<a id=\"" + Text::Replace(type.GetFullName(), ".", "-") + "\"></a>";
    const size_t start = reference.find(anchor);
    return start == std::string::npos ? std::string()
                                      : reference.substr(start, reference.find("\n### ", start) - start);
}

/// Every attribute and child element that the reader of the engine document, the quiz blocks or the settings takes,
/// down to the last element, has its row, whatever class declares it; and every value of each enumeration that an
/// attribute takes is named.
TEST(ReferenceTest, EveryAttributeThatThePlayerReadsHasAnEntry) {
    const ReadClasses read = ClassesThatThePlayerReads();
    const std::string reference = ReferenceThatTheProgramWrites();
    for (const Type* type : read.Types) {
        EXPECT_FALSE(SectionOf(reference, *type).empty()) << type->GetFullName();
        for (const Member* member : Kit::XmlLayout::Of(*type).Children) {
            for (const Kit::XmlMapping::Item& item : member->Xml.Items) {
                EXPECT_THAT(SectionOf(reference, *member->DeclaringType), HasSubstr("`" + item.Name + "`"))
                    << type->GetFullName();
            }
        }
    }
    for (const Member* member : read.Attributes) {
        // An inherited attribute is told once, where its class declares it.
        const std::string declared = SectionOf(reference, *member->DeclaringType);
        EXPECT_THAT(declared, HasSubstr("| `" + member->Xml.Name + "` |")) << member->DeclaringType->GetFullName();
        for (const Enumerator& value : member->ValueType->GetEnumerators()) {
            EXPECT_THAT(declared, HasSubstr("`" + value.Name + "`"))
                << member->DeclaringType->GetFullName() << "." << member->Xml.Name;
        }
    }
    EXPECT_GT(read.Attributes.size(), 600);
}

/// Each attribute that the player reads says, beside its `Describe` entry, what it does, so that its row in the
/// reference is never blank; the message names every one that does not.
TEST(ReferenceTest, EveryAttributeThatThePlayerReadsSaysWhatItDoes) {
    std::vector<std::string> silent;
    for (const Member* member : ClassesThatThePlayerReads().Attributes) {
        const auto* description = member->FindMark<Zemra::Zarar::Model::DescriptionAttribute>();
        if (!description || Text::Trim(description->Text).empty()) {
            silent.push_back(member->DeclaringType->GetName() + "." + member->Xml.Name);
        }
    }
    EXPECT_TRUE(silent.empty()) << silent.size()
                                << " attributes say nothing of what they do: " << Text::Join(", ", silent);
}

/// Each class that the player reads an element into says, in its `Describe`, what the element is for, and so does
/// each child element or list that a class holds by a name of its own, so that the reference says so too.
TEST(ReferenceTest, EveryElementThatThePlayerReadsSaysWhatItIs) {
    const ReadClasses read = ClassesThatThePlayerReads();
    const std::string reference = ReferenceThatTheProgramWrites();
    std::vector<std::string> silent;
    for (const Type* type : read.Types) {
        const std::string_view description = Zemra::Zarar::Model::GetElementDescription(*type);
        if (Text::Trim(description).empty()) {
            silent.push_back(type->GetName());
        } else {
            EXPECT_THAT(SectionOf(reference, *type), HasSubstr(std::string(description))) << type->GetName();
        }
        for (const Member* member : Kit::XmlLayout::Of(*type).Children) {
            const bool isNamed = member->Xml.Kind == Kit::XmlKind::List ||
                                 (member->Xml.Kind == Kit::XmlKind::Element && member->Xml.Items.empty());
            const auto* said = member->FindMark<Zemra::Zarar::Model::DescriptionAttribute>();
            if (isNamed && member->DeclaringType == type && (!said || Text::Trim(said->Text).empty())) {
                silent.push_back(type->GetName() + "." + member->Xml.Name);
            }
        }
    }
    EXPECT_TRUE(silent.empty()) << silent.size()
                                << " elements say nothing of what they are: " << Text::Join(", ", silent);
}

/// The examples of the elements in a reference, each as a document of its own: the opening tag that the reference
/// shows, closed where the element holds others.
std::vector<std::string> ExamplesIn(const std::string& reference) {
    std::vector<std::string> examples;
    for (size_t start = reference.find("```xml\n"); start != std::string::npos;
         start = reference.find("```xml\n", start + 1)) {
        const size_t begin = start + 7;
        const std::string opening = reference.substr(begin, reference.find('\n', begin) - begin);
        const std::string name = opening.substr(1, opening.find_first_of(" />") - 1);
        examples.push_back(opening.ends_with("/>") ? opening : opening + "</" + name + ">");
    }
    return examples;
}

/// Each example of an element is XML that a document may hold as it stands: those that the sample labs give, and
/// those made from the tables.
TEST(ReferenceTest, EveryExampleIsAnElementThatADocumentMayHold) {
    const std::vector<std::string> examples = ExamplesIn(ReferenceThatTheProgramWrites());
    for (const std::string& example : examples) {
        EXPECT_NO_THROW(XmlDocument::Parse(example)) << example;
    }
    EXPECT_GT(examples.size(), 150);
}

/// A value that a lab gives, whatever marks of XML it holds, stays one value of one attribute in the example.
TEST(ReferenceTest, AnExampleKeepsTheMarksThatAValueHolds) {
    const std::filesystem::path lab = Testing::TempFolder() / "marks";
    std::filesystem::create_directories(lab);
    const std::vector<std::string> values = {"a &amp; b", "&quot;quoted&quot;", "1 &lt; 2", "it's", "x > y"};
    std::string items;
    for (size_t index = 0; index < values.size(); ++index) {
        items += Format("<Element Id=\"E{0}\" Title=\"{1}\"/>", index, values[index]);
    }
    File::Write((lab / "Engine_Marks.xml").string(),
                "<Engine><Items>" + items + "</Items><Conversations><Conversation Id=\"C\" Sentence=\"" + values[0] +
                    " " + values[1] + " " + values[2] + "\"/></Conversations></Engine>");
    const Testing::CommandOutcome written =
        Testing::RunCommand({QUINTOR_BUILD_DIR "/bin/quintor-reference", lab.string()});
    ASSERT_EQ(written.ExitCode, 0) << written.Output;
    const std::vector<std::string> examples = ExamplesIn(written.Output);
    const auto conversation = std::ranges::find_if(
        examples, [](const std::string& example) { return example.starts_with("<Conversation "); });
    ASSERT_NE(conversation, examples.end());
    const XmlDocument document = XmlDocument::Parse(*conversation);
    EXPECT_EQ(document.GetRoot().GetAttribute("Sentence"), "a & b \"quoted\" 1 < 2");
    for (const std::string& example : examples) {
        EXPECT_NO_THROW(XmlDocument::Parse(example)) << example;
    }
}

} // namespace
