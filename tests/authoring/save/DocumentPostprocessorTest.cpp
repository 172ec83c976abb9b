/*
 * Checks the clean-up rules that run over a serialized document before it is saved: dropping empty
 * elements, and putting the sound switches back to what the last saved document said. The rules
 * edit an XmlDocument in place, so the tests parse a text, apply a rule and compare the root's new
 * text.
 */
#include "authoring/save/DocumentPostprocessor.h"

#include "support/Testing.h"

using namespace Zemra::Zarar;
using Kit::XmlDocument;
namespace Postprocessor = Builder::Helpers::Serialization::DocumentPostprocessor;

namespace {

std::string Rewritten(std::string_view text, const std::function<void(XmlDocument&)>& rule) {
    XmlDocument document = XmlDocument::Parse(text);
    rule(document);
    return document.GetRoot().ToString();
}

TEST(DocumentPostprocessorTest, EmptyElementsGoAndTheirParentsWithThemUnlessKept) {
    // The list is copied into the returned rule, so the rule does not depend on how long the
    // argument lives. Removal runs before the conversion, which then deals with what is left.
    const auto removeEmpty = [](const Builder::Helpers::Serialization::KeepWhenEmptyElements& keep) {
        return [keep](XmlDocument& document) {
            Postprocessor::RemoveEmptyElements(document, keep);
            Postprocessor::ConvertEmptyElementsToSelfClosing(document, keep);
        };
    };
    // Inner goes first, which leaves Outer empty, so Outer goes too. The root stays even with
    // nothing in it.
    EXPECT_EQ("<Engine />", Rewritten("<Engine><Time/><Outer><Inner/></Outer></Engine>", removeEmpty({})));
    // An attribute is enough to keep an element.
    EXPECT_EQ("<Engine><Outer A=\"1\" /></Engine>",
              Rewritten("<Engine><Outer A=\"1\"><Inner/></Outer></Engine>", removeEmpty({})));
    // Text does not count as content: Note stays for its attribute but loses the text, unless it
    // is listed to be kept as in the next check.
    EXPECT_EQ("<Engine><Note A=\"1\" /></Engine>",
              Rewritten("<Engine><Note A=\"1\">text</Note></Engine>", removeEmpty({})));
    EXPECT_EQ("<Engine><Note A=\"1\">text</Note><Time /></Engine>",
              Rewritten("<Engine><Note A=\"1\">text</Note><Time/></Engine>", removeEmpty({"Note", "Time"})));
}

TEST(DocumentPostprocessorTest, TheSoundThatTheBuilderSwitchedOffIsSavedAsTheDocumentHadIt) {
    struct Case {
        std::string_view LastSaved;
        std::string_view Serialized;
        std::string_view Saved;
    };
    // A switch in the serialized text survives if the last saved document had it too. In the
    // second case IsSoundEnabled goes and IsMusicEnabled stays. Nothing is added: a switch or an
    // AudioCenter missing from the serialized text stays missing.
    const std::vector<Case> cases{
        // Silenced for editing only.
        {"<Engine/>", R"(<Engine><AudioCenter IsSoundEnabled="false" IsMusicEnabled="false" /></Engine>)",
         "<Engine><AudioCenter /></Engine>"},
        // The author's own silence stays.
        {R"(<Engine><AudioCenter IsMusicEnabled="false"/></Engine>)",
         R"(<Engine><AudioCenter IsSoundEnabled="false" IsMusicEnabled="false" /></Engine>)",
         R"(<Engine><AudioCenter IsMusicEnabled="false" /></Engine>)"},
        // Switched on in the tool.
        {R"(<Engine><AudioCenter IsSoundEnabled="false" IsMusicEnabled="false"/></Engine>)",
         R"(<Engine><AudioCenter IsMusicEnabled="false" /></Engine>)",
         R"(<Engine><AudioCenter IsMusicEnabled="false" /></Engine>)"},
        {"<Engine><AudioCenter/></Engine>", "<Engine />", "<Engine />"},
    };
    for (const Case& entry : cases) {
        const XmlDocument lastSaved = XmlDocument::Parse(entry.LastSaved);
        EXPECT_EQ(entry.Saved, Rewritten(entry.Serialized,
                                         [&](XmlDocument& document) {
                                             Postprocessor::RestoreAudioCenterSwitches(document, lastSaved);
                                         }))
            << entry.LastSaved;
    }
}

} // namespace
