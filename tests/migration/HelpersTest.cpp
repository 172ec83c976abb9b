#include "kit/xml/XmlDocument.h"
#include "migration/helpers/AttributeScripts.h"
#include "migration/helpers/OffsetHelper.h"
#include "migration/helpers/Operations.h"

#include <gtest/gtest.h>

namespace Zemra::Zarar::Converter::Helpers {
namespace {

/// Steps that move an element re-indent it the way the document around it is indented.
TEST(OffsetHelper, ReindentsAnElementByItsDepthInTheDocument) {
    const struct {
        std::string Document;
        std::string After;
    } cases[] = {
        // One tab per level: the moved element sits at level 3, the text after it closes level 2.
        {"<Engine>\n\t<a>\n\t\t<b><c><d/><e>text</e></c></b>\n\t</a>\n</Engine>",
         "<Engine>\n\t<a>\n\t\t<b>\n\t\t\t<c>\n\t\t\t\t<d "
         "/>\n\t\t\t\t<e>text\n\t\t\t\t</e>\n\t\t\t</c>\n\t\t</b>\n\t</a>\n"
         "</Engine>"},
        // A document on one line has no unit: the elements are kept apart by bare line feeds.
        {"<Engine><a><b><c><d/><e>text</e></c></b></a></Engine>",
         "<Engine><a><b>\n<c>\n<d />\n<e>text\n</e>\n</c>\n</b></a></Engine>"},
        // A comment before the first child says nothing of the indentation, and takes none.
        {"<Engine><!--x--><a><b><c/></b></a></Engine>", "<Engine><!--x--><a><b>\n<c />\n</b></a></Engine>"},
    };
    for (const auto& [text, after] : cases) {
        XmlDocument document = XmlDocument::Parse(text);
        XmlElement& moved = *document.GetRoot().FindElement("a")->FindElement("b")->FindElement("c");
        OffsetHelper(document).Offset(moved);
        EXPECT_EQ(document.ToString(), XmlDocument::Parse(after).ToString()) << text;
    }
}

TEST(AttributeRenaming, TheDocumentWideRenameMovesTheAttributeAndRewritesEveryBracedValue) {
    const std::string text = "<Engine><GUILabel Name='a' Text='t'/><GUIImage Name='b' Source='{Binding ElementName=X}'"
                             " Tooltip='ElementName=X'/></Engine>";
    XmlDocument renamedEverywhere = XmlDocument::Parse(text);
    AttributeRenaming::AttributeRenamingHelper::RenameAttributes(renamedEverywhere, {{"GUILabel", "Name", "Title"}});
    EXPECT_EQ(renamedEverywhere.ToString(),
              XmlDocument::Parse("<Engine><GUILabel Text='t' Title='a'/><GUIImage Name='b' "
                                 "Source='{Binding ElementTitle=X}' Tooltip='ElementName=X'/></Engine>")
                  .ToString());

    XmlDocument renamedInPlace = XmlDocument::Parse(text);
    EXPECT_TRUE(RenameElementAttribute({{"GUILabel", "Name", "Title"}}).Execute(renamedInPlace, "Lab.xml"));
    EXPECT_EQ(renamedInPlace.ToString(),
              XmlDocument::Parse("<Engine><GUILabel Title='a' Text='t'/><GUIImage Name='b' "
                                 "Source='{Binding ElementName=X}' Tooltip='ElementName=X'/></Engine>")
                  .ToString());
}

} // namespace
} // namespace Zemra::Zarar::Converter::Helpers
