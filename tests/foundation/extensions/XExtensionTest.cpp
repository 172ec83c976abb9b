/*
 * Checks how typed values, child objects and paths are read from XML elements. All tests read one
 * small document, in which Image inherits from Page and carries one attribute for each way a value
 * can be written, missing or malformed. Row is the object that LoadChildren fills through
 * LoadData.
 */
#include "foundation/extensions/XExtension.h"

#include <cmath>

#include "kit/xml/XmlDocument.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Helpers::Extensions::XExtension {
namespace {

struct Row {
    std::string Text;

    // Takes the element's own text and CDATA but not that of nested elements, so the first row
    // reads "ac".
    void LoadData(const XmlElement& element) { Text = GetPureValue(element); }
};

class XExtensionTest : public testing::Test {
protected:
    const XmlDocument Document = XmlDocument::Parse(R"(
        <Page Size="5" xmlns:n="urn:n">
            <Row>a<b>skipped</b><![CDATA[c]]></Row>
            <n:Image Size="{x:Null}" n:Scale="2.5" Width="12abc" Shown=" TRUE " Tint="1,0,0,1" At="1.5,2,9" Area="{Area:3;4}"
                     Other="{Other:1}" />
        </Page>)");
    // Refers into Document, so Document must stay declared before it, and Image after both.
    const XmlElement& Page = Document.GetRoot();
    const XmlElement& Image = *Page.GetElements()[1];
};

TEST_F(XExtensionTest, TheNullMarkerLetsAnInheritedValueThrough) {
    // Size is {x:Null} on Image: with the last argument true the search goes on to Page and finds
    // 5, otherwise the default is given.
    EXPECT_EQ(LoadInt(Image, "Size", -1, true), 5);
    EXPECT_EQ(LoadInt(Image, "Size", -1), -1);
    EXPECT_EQ(LoadString(Image, "Size"), std::nullopt);
    EXPECT_EQ(LoadAttribute(nullptr, "Size", 7), Value(7));
}

TEST_F(XExtensionTest, GivesTheDefaultForWhatIsMissingOrUnreadable) {
    EXPECT_EQ(LoadInt(Image, "Width", -1), -1);
    // Without its namespace the name does not match n:Scale, and the default of LoadFloat is NaN.
    EXPECT_TRUE(std::isnan(LoadFloat(Image, "Scale")));
    EXPECT_EQ(LoadDouble(Image, "{urn:n}Scale"), 2.5);
    EXPECT_TRUE(LoadBool(Image, "Shown"));
    EXPECT_EQ(LoadColor(Image, "Width", Model::Color::Blue()), Model::Color::Blue());
}

TEST_F(XExtensionTest, ReadsListsOfFloatsStrictly) {
    EXPECT_EQ(LoadColor(Image, "Tint"), Model::Color::Red());
    EXPECT_EQ(LoadColor(Image, "Missing"), Model::Color::Black());
    // A vector takes the first two numbers and ignores the 9, whereas a color refuses a list of
    // three.
    EXPECT_EQ(LoadVector2(Image, "At"), (Model::Vector2{1.5f, 2}));
    EXPECT_THROW(LoadColor(Image, "At"), FormatException);
}

TEST_F(XExtensionTest, ComputesBracedIntegers) {
    // The numbers after the colon fill the placeholders: {Area:3;4} becomes 3*4+1, which is 13. A
    // name without a formula throws instead of giving the default.
    GetFormulaList()["Area"] = "{0}*{1}+1";
    EXPECT_EQ(LoadInt(Image, "Area"), 13);
    EXPECT_THROW(LoadInt(Image, "Other"), KeyNotFoundException);
    EXPECT_EQ(Count("(10-3)/2"), "3.5");
    EXPECT_EQ(Count("-7%4"), "-3");
    EXPECT_EQ(Count("name"), "NaN");
    EXPECT_THROW(Count("1+"), FormatException);
}

TEST_F(XExtensionTest, LoadsChildrenByName) {
    EXPECT_EQ(LoadChildren<Row>(&Page).size(), 2u);
    EXPECT_THAT(LoadChildren<Row>(&Page, "Row", false), testing::ElementsAre(testing::Field(&Row::Text, "ac")));
    // Unless told otherwise, LoadChildren treats a child of another name as an error and names it.
    EXPECT_THAT(Testing::FailureOf([&] { LoadChildren<Row>(&Page, "Row"); }),
                testing::HasSubstr("Tried to load in 'Image'"));
    // The index starts at 0 and counts all sibling elements: Image is the first of its name but
    // follows Row, hence 1.
    EXPECT_EQ(FindXPath(Image), "/Page[0]/{urn:n}Image[1]");
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Extensions::XExtension
