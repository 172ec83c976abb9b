/*
 * Checks that comments, blank lines and attribute order survive a trip through a model that cannot
 * hold them. The mover packs them into an attribute before the document is loaded and unpacks them
 * when it is saved; the OffsetStandartizer then indents the result evenly. The tests play the
 * model's part by editing the packed document themselves.
 */
#include "authoring/save/EngineCommentMover.h"

#include "kit/io/Encoding.h"
#include "kit/io/GZip.h"
#include "model/ModelTypes.h"
#include "support/Testing.h"

using namespace Zemra::Zarar;
using Builder::Helpers::EngineCommentMover;
using Builder::Helpers::OffsetStandartizer;
using Kit::XmlDocument;

namespace {

class EngineCommentMoverTest : public ::testing::Test {
protected:
    void SetUp() override { Model::RegisterModelTypes(); }
};

// What the save does with a document that went through the model: unpack, re-indent by two spaces.
std::string Unpack(XmlDocument& document) {
    // Comments must be back in the tree before the offsets are set, or they would not be indented
    // with the rest.
    EngineCommentMover::MoveCommentsFromAttributes(document);
    OffsetStandartizer(document, "  ").Offset(document.GetRoot(), 0);
    return document.GetRoot().ToString();
}

TEST_F(EngineCommentMoverTest, CommentsBlankLinesAndAttributeOrderSurviveThePackedAttribute) {
    XmlDocument document = XmlDocument::Parse(R"(<Engine>
    <Scenes>
        <!-- the first lab -->
        <Scene Id="Lab" Title="Lab" IsStartupScene="true">
            <Element Id="Cup" SourceId="cup" />

            <!-- the lid goes on top -->
            <Element SourceId="lid" Id="Lid" />
            <!-- after the last -->
        </Scene>
    </Scenes>
</Engine>)");
    EngineCommentMover mover;
    mover.MoveCommentsIntoAttributes(document);
    // The result is dropped; the parse is there to show that the packed text can still be read as
    // XML.
    XmlDocument::Parse(document.GetRoot().ToString());
    const std::string packed = document.GetRoot().ToString();
    EXPECT_EQ(std::string::npos, packed.find("<!--"));
    EXPECT_NE(std::string::npos, packed.find("XmlComments="));

    // An edit through the model reorders attributes and adds one, and writes no white space.
    Kit::XmlElement& lid = *document.GetRoot().GetDescendants("Element")[1];
    std::vector<Kit::XmlAttribute> attributes = lid.RemoveAttributes();
    std::ranges::reverse(attributes);
    for (const Kit::XmlAttribute& attribute : attributes) {
        lid.AddAttribute(attribute.Name, attribute.Value);
    }
    // Mass is unknown to the recorded order, so it is expected after SourceId and Id, which return
    // to their old places despite the reversal.
    lid.AddAttribute("Mass", "2");
    // With the text nodes gone, the blank line in the result can come from nowhere but the packed
    // attribute.
    for (const Kit::XmlElementPtr& element : document.GetRoot().GetDescendants()) {
        for (const Kit::XmlNodePtr& node : element->GetNodes()) {
            if (node->IsText()) {
                node->Remove();
            }
        }
    }

    EXPECT_EQ(R"(<Engine>
  <Scenes>
    <!-- the first lab -->
    <Scene Id="Lab" Title="Lab" IsStartupScene="true">
      <Element Id="Cup" SourceId="cup" />

      <!-- the lid goes on top -->
      <Element SourceId="lid" Id="Lid" Mass="2" />
      <!-- after the last -->
    </Scene>
  </Scenes>
</Engine>)",
              Unpack(document));
}

TEST_F(EngineCommentMoverTest, AModelElementWhoseOnlyContentIsACommentGetsItBack) {
    XmlDocument document =
        XmlDocument::Parse("<Engine><Scenes><Scene Id=\"Lab\"><!-- empty --></Scene></Scenes></Engine>");
    EngineCommentMover().MoveCommentsIntoAttributes(document);
    // The scene is emptied completely, so the comment can return from the attribute alone.
    document.GetRoot().GetDescendants("Scene")[0]->RemoveNodes();
    EXPECT_EQ(
        "<Engine>\n  <Scenes>\n    <Scene Id=\"Lab\">\n      <!-- empty -->\n    </Scene>\n  </Scenes>\n</Engine>",
        Unpack(document));
}

TEST_F(EngineCommentMoverTest, PackedDataWithoutOneOfItsListsIsNamed) {
    // Three of the lists are present and afterElements is left out. The text is compressed and
    // then encoded, the reverse of the steps that Decode has to take.
    const std::string text =
        "\xEF\xBB\xBF<root><preElements/><internalElements/><attributeOrder>Id</attributeOrder></root>";
    const std::string packed = Kit::Base64::Encode(Kit::GZip::Compress(text));
    EXPECT_EQ("PlatformException: Element [afterElements] was expected but not found!",
              Testing::FailureOf([&] { EngineCommentMover::Decode(packed); }));
    // The message is left open here; the check is that bad input throws and is not taken for empty
    // data.
    EXPECT_NE("no exception", Testing::FailureOf([] { EngineCommentMover::Decode("not base64!"); }));
}

TEST(OffsetStandartizerTest, TwoEmptyChildrenWithoutWhiteSpaceGetALineEach) {
    XmlDocument document = XmlDocument::Parse("<a><b><c/><d/></b></a>");
    // Without a given unit the standartizer takes one from the document, and this document has no
    // white space to take it from.
    OffsetStandartizer offsets(document, std::nullopt);
    EXPECT_EQ("", offsets.GetOffsetUnit());
    OffsetStandartizer(document, "  ").Offset(document.GetRoot(), 0);
    EXPECT_EQ("<a>\n  <b>\n    <c />\n    <d />\n  </b>\n</a>", document.GetRoot().ToString());

    XmlDocument indented = XmlDocument::Parse("<a>\n\t\t<b/>\n\n \t<c/></a>");
    // The unit comes from the first indented child, two tabs, although the second child starts
    // with a space and a tab.
    EXPECT_EQ("\t\t", OffsetStandartizer(indented, std::nullopt).GetOffsetUnit());
    OffsetStandartizer(indented, "  ").Offset(indented.GetRoot(), 0);
    // The uneven indents become two spaces, while the blank line between the children is kept.
    EXPECT_EQ("<a>\n  <b />\n\n  <c />\n</a>", indented.GetRoot().ToString());
}

} // namespace
