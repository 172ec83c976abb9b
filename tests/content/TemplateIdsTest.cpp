/*
 * Checks how the ids of a template are made to fit an engine that already uses some of them, and
 * which repeated ids a template may hold. The first two tests send XML through a helper that fixes
 * the ids and returns the text, so references can be compared with the ids they follow; the last
 * one only looks for duplicates.
 */
#include "content/templates/TemplateIds.h"

#include "content/templates/BuilderIdValidator.h"
#include "kit/xml/XmlDocument.h"
#include "support/Testing.h"

namespace {

using namespace Zemra::Zarar;
using Testing::FailureOf;
using testing::HasSubstr;

// The list plays the part of the engine's taken ids, and mapped pairs an id of the template with
// the one it must receive. FixIds changes the parsed document in place, so the result is read from
// the same root.
std::string Fixed(std::string_view xml, const std::vector<std::string>& engineIds,
                  const OrderedMap<std::string, std::string>& mapped = {}) {
    XmlDocument document = XmlDocument::Parse(xml);
    Services::TemplateIds::FixIds(document.GetRoot(), mapped,
                                  [&](const std::string& id) { return std::ranges::count(engineIds, id) > 0; });
    return document.GetRoot().ToString();
}

// Bottle is taken and becomes Bottle_1; for Lid, Lid_1 is taken too, so it becomes Lid_2.
// SourceId, Tags and the longer word BottleCap keep their text.
TEST(TemplateIdsTest, TakenIdsAreNumberedAndTheirReferencesFollow) {
    const std::string xml = Fixed(
        R"(<ElementTemplate RootObjectId="Bottle"><Elements><Element Id="Bottle" Label="Bottle" SourceId="Bottle" )"
        R"(Tags="Bottle" Shown="{Binding ElementId=Bottle, Path=IsShown}" Cap="{Binding Path=BottleCap}"/>)"
        R"(<Element Id="Bottle_1x"/><Element Id="Lid"/></Elements></ElementTemplate>)",
        {"Bottle", "Lid", "Lid_1"});
    EXPECT_THAT(xml, HasSubstr(R"(RootObjectId="Bottle_1")"));
    EXPECT_THAT(xml, HasSubstr(R"(Id="Bottle_1" Label="Bottle_1" SourceId="Bottle" Tags="Bottle")"));
    EXPECT_THAT(xml, HasSubstr(R"(Shown="{Binding ElementId=Bottle_1, Path=IsShown}" Cap="{Binding Path=BottleCap}")"));
    EXPECT_THAT(xml, HasSubstr(R"(Id="Lid_2")"));
    EXPECT_THAT(xml, HasSubstr(R"(Id="Bottle_1x")"));
}

TEST(TemplateIdsTest, TheReplacedElementLendsItsIdAndInvalidSymbolsGo) {
    const std::string xml =
        Fixed(R"(<ElementTemplate RootObjectId="Bottle"><Elements><Element Id="Bottle"/><Element Id="Cap #2"/>)"
              R"(</Elements></ElementTemplate>)",
              {"Flask"}, {{"Bottle", "Flask"}});
    // Flask is in use, yet gets no number, because the mapping asks for it.
    EXPECT_THAT(xml, HasSubstr(R"(RootObjectId="Flask")"));
    EXPECT_THAT(xml, HasSubstr(R"(<Element Id="Flask" />)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Element Id="Cap2" />)"));
    EXPECT_FALSE(Builder::Helpers::BuilderIdValidator::IsValid("Cap #2"));
}

TEST(TemplateIdsTest, OnlyHarmlessDuplicatesPass) {
    // A block and its reference may share an id, but a third holder spoils the pair. States may
    // repeat only under different parents.
    const struct {
        const char* Xml;
        bool Passes;
    } cases[] = {
        {R"(<Template><QuizBlocks><QuizBlock Id="Q"/></QuizBlocks>)"
         R"(<QuizBlockReferences><QuizBlockReference Id="Q"/></QuizBlockReferences></Template>)",
         true},
        {R"(<Template><QuizBlocks><QuizBlock Id="Q"/></QuizBlocks><Items><Element Id="Q"/></Items>)"
         R"(<QuizBlockReferences><QuizBlockReference Id="Q"/></QuizBlockReferences></Template>)",
         false},
        {R"(<Template><G><State Id="S"/></G><H><State Id="S"/></H></Template>)", true},
        {R"(<Template><G><State Id="S"/><State Id="S"/></G></Template>)", false},
    };
    for (const auto& [xml, passes] : cases) {
        XmlDocument document = XmlDocument::Parse(xml);
        const std::string failure = FailureOf([&] { Services::TemplateIds::CheckForDuplicates(document.GetRoot()); });
        if (passes) {
            // FailureOf returns this text when nothing was thrown.
            EXPECT_EQ(failure, "no exception") << xml;
        } else {
            EXPECT_THAT(failure, HasSubstr("Id duplication found:\n")) << xml;
        }
    }
}

} // namespace
