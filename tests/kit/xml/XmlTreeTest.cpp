#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlException.h"
#include "kit/xml/XmlWriter.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace Kit {
namespace {

TEST(XmlTree, WritesBackWhatItRead) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<!--before-->\n"
                             "<a z=\"é\" b=\"&lt;&amp;lt;&quot;'&#xA;&#x9;\">\n  <!-- note --><b /><c></c>\n"
                             "  <![CDATA[<raw>]]>x &amp; y<?tool data?></a>\n<!--after-->";
    const XmlDocument document = XmlDocument::Parse("\xEF\xBB\xBF" + text);
    EXPECT_EQ(document.ToString(), text);
    EXPECT_EQ(document.GetRoot().GetAttribute("b"), "<&lt;\"'\n\t");
    EXPECT_EQ(document.GetRoot().GetText(), "\n  \n  <raw>x & y");
    EXPECT_EQ(document.GetRoot().GetNodes().size(), 8u);
    EXPECT_EQ(document.GetRoot().FindElement("c")->GetLine(), 4);
    EXPECT_EQ(document.GetRoot().Clone()->ToString(), document.GetRoot().ToString());
}

TEST(XmlTree, RejectsMalformedTextWithItsLine) {
    const std::pair<std::string, int> cases[] = {
        {"", 1},
        {"<a>\n<b></a>", 2},
        {"<a>\n\nx & y</a>", 3},
        {"<a b='1' b='2'/>", 1},
        {"<a/>\n<b/>", 2},
        {"<a>&nbsp;</a>", 1},
        {"<a p:b='1'/>", 1},
        {"<a>\xFF</a>", 1},
        {"<a>\n<b c='", 2},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/hostname'>]>\n<a>&e;</a>", 1},
    };
    for (const auto& [text, line] : cases) {
        try {
            XmlDocument::Parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const XmlException& failure) {
            EXPECT_EQ(failure.GetLine(), line) << text;
        }
    }
}

TEST(XmlTree, SurvivesHugeDocuments) {
    std::string opening;
    std::string closing;
    std::string siblings;
    for (int i = 0; i < 100'000; ++i) {
        opening += "<a>";
        closing += "</a>";
        siblings += "<a/>";
    }
    EXPECT_THROW(XmlDocument::Parse(opening + closing), XmlException);
    EXPECT_EQ(XmlDocument::Parse("<r>" + siblings + "</r>").GetRoot().GetElements().size(), 100'000u);
}

/// Content comes from the network: a document, an attribute or a text beyond its limit is refused, the document
/// before it is parsed, and each with the limit that it passes.
TEST(XmlTree, RefusesTextsBeyondTheirLimits) {
    const std::string longValue(XmlDocument::MaxValueSize + 1, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"<a>" + std::string(XmlDocument::MaxDocumentSize, ' ') + "</a>", "67108864"},
        {"<a Language=\"" + longValue + "\"/>", "'Language'"},
        {"<a>" + longValue + "</a>", "4194304"},
        {"<a>" + longValue.substr(10) + "&amp;" + longValue.substr(0, 10) + "</a>", "4194304"},
        {"<a><![CDATA[" + longValue + "]]></a>", "4194304"},
        {"<a><!--" + longValue + "--></a>", "4194304"},
    };
    for (const auto& [text, limit] : cases) {
        try {
            XmlDocument::Parse(text);
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const XmlSizeException& failure) {
            EXPECT_NE(std::string(failure.what()).find(limit), std::string::npos) << failure.what();
        }
    }
    const std::string longest(XmlDocument::MaxValueSize, 'x');
    EXPECT_EQ(XmlDocument::Parse("<a b=\"" + longest + "\">" + longest + "</a>").GetRoot().GetText().size(),
              XmlDocument::MaxValueSize);
}

/// What a document makes grows with its elements, however short each is written: one element beyond the limit is
/// refused in every spelling and shape, while it is read, and the limit itself is held.
TEST(XmlTree, RefusesElementsBeyondTheirLimit) {
    const auto document = [](std::size_t count, std::string_view element, std::size_t perGroup) {
        std::string text = "<r>";
        for (std::size_t made = 1; made < count;) {
            text += "<g>";
            ++made;
            for (std::size_t inGroup = 0; inGroup < perGroup && made < count; ++inGroup, ++made) {
                text += element;
            }
            text += "</g>";
        }
        return text + "</r>";
    };
    const struct {
        std::string_view Element;
        std::size_t PerGroup;
    } shapes[] = {
        {"<a/>", 1'000'000},     {"<a></a>", 1'000'000},        {"<p:a xmlns:p='u'/>", 1'000'000},
        {"<a b='1' c='2'/>", 7}, {"<a><!-- <b/> --></a>", 100}, {"<a>t</a>", 1},
    };
    for (const auto& [element, perGroup] : shapes) {
        try {
            XmlDocument::Parse(document(XmlDocument::MaxElements + 1, element, perGroup));
            ADD_FAILURE() << "accepted one element more than the limit, as " << element;
        } catch (const XmlSizeException& failure) {
            EXPECT_NE(std::string(failure.what()).find(std::to_string(XmlDocument::MaxElements)), std::string::npos)
                << failure.what();
        }
        EXPECT_NO_THROW(XmlDocument::Parse(document(XmlDocument::MaxElements, element, perGroup))) << element;
    }
}

/// What a tree read with white space kept shows once every text of white space alone is taken out of it.
void RemoveWhiteSpaceTexts(XmlElement& element) {
    for (XmlNode* node = element.GetFirstNode(); node;) {
        XmlNode* next = node->GetNext();
        if (const XmlText* text = node->AsText(); text && node->GetKind() == XmlNodeKind::Text &&
                                                  text->Value.find_first_not_of(" \t\r\n") == std::string::npos) {
            node->Remove();
        } else if (XmlElement* child = node->AsElement()) {
            RemoveWhiteSpaceTexts(*child);
        }
        node = next;
    }
}

TEST(XmlTree, DroppedWhiteSpaceLeavesWhatRemovingItsTextsWouldLeave) {
    const std::string texts[] = {
        "<a>\n  <b x='1'>\n    <c/>\n  </b>\n</a>",
        // An element that held white space alone is written closed; one written open and empty stays open.
        "<a><b>  \r\n\t</b><c></c><d/></a>",
        // A text that holds more than white space keeps its blanks, also where a reference splits it.
        "<a> x <b> &amp; </b><c>&#32;</c><d>a&#10;b</d></a>",
        // CDATA and comments are kept and end a run of text.
        "<a>  <![CDATA[  ]]>  <!-- c -->  <?p d?>  </a>",
        // Around the root, the document keeps what it has.
        "<?xml version=\"1.0\"?>\n<!-- before -->\n<a>\n</a>\n<!-- after -->",
    };
    for (const std::string& text : texts) {
        const XmlDocument kept = XmlDocument::Parse(text);
        RemoveWhiteSpaceTexts(kept.GetRoot());
        const XmlDocument dropped = XmlDocument::Parse(text, XmlDocument::WhiteSpace::Drop);
        EXPECT_EQ(dropped.ToString(), kept.ToString()) << text;
        EXPECT_EQ(dropped.Prolog.size(), kept.Prolog.size()) << text;
        EXPECT_EQ(dropped.Epilog.size(), kept.Epilog.size()) << text;
    }
    EXPECT_EQ(XmlDocument::Parse("<a>\n  <b/>\n</a>", XmlDocument::WhiteSpace::Drop).ToString(), "<a><b /></a>");
    EXPECT_THROW(XmlDocument::Parse("<a>\n  <b>\n</a>", XmlDocument::WhiteSpace::Drop), XmlException);
}

TEST(XmlTree, AttributesKeepTheirOrderAndStayUnique) {
    const XmlElementPtr element = XmlElement::Create("a", {{"x", "1"}, {"y", "2"}, {"z", "3"}});
    element->RenameAttribute("x", "w");
    element->SetAttribute("y", "4");
    EXPECT_EQ(element->RemoveAttribute("z"), "3");
    element->SetAttribute("v", "5");
    EXPECT_THROW(element->AddAttribute("y", ""), XmlException);
    EXPECT_THROW(element->RenameAttribute("w", "y"), XmlException);
    EXPECT_THROW(element->SetName("no name"), XmlException);
    EXPECT_EQ(element->ToString(), R"(<a w="1" y="4" v="5" />)");
}

TEST(XmlTree, NodesMoveAndOutliveTheirTree) {
    XmlElementPtr kept;
    {
        const XmlDocument document = XmlDocument::Parse("<r><a><x/></a>t<b/><c/></r>");
        XmlElement& root = document.GetRoot();
        const auto children = root.GetElements();
        children[0]->AddBeforeSelf(children[2]);
        children[1]->ReplaceWith(XmlText::Create("u"));
        children[2]->AddAfterSelf(children[0]);
        children[0]->Prepend(children[1]);
        EXPECT_EQ(root.ToString(), "<r><c /><a><b /><x /></a>tu</r>");
        EXPECT_EQ(root.GetNodes().size(), 4u);
        EXPECT_THROW(children[1]->Append(children[0]), InvalidOperationException);
        EXPECT_THROW(root.AddAfterSelf(children[0]), InvalidOperationException);
        kept = children[0];
    }
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->ToString(), "<a><b /><x /></a>");
}

/// A parse keeps its nodes together; each still lives exactly as long as someone holds it, whichever tree it has
/// moved to, and reads the same once later parses have taken whatever memory the others gave back.
TEST(XmlTree, ParsedNodesLiveAsLongAsTheyAreHeld) {
    const std::string longText(40, 't');
    XmlElementPtr kept;
    XmlNodePtr keptText;
    XmlElementPtr moved;
    {
        const XmlDocument first =
            XmlDocument::Parse("<r><a x='1'><b y='" + longText + "'>" + longText + "</b></a><c/></r>");
        const XmlDocument second = XmlDocument::Parse("<s>\n  <d z='2'/>\n</s>", XmlDocument::WhiteSpace::Drop);
        kept = first.GetRoot().FindElement("a")->FindElement("b")->Share();
        keptText = kept->GetFirstNode()->shared_from_this();
        moved = second.GetRoot().FindElement("d")->Share();
        first.GetRoot().FindElement("c")->Append(moved);
        second.GetRoot().Append(first.GetRoot().FindElement("a")->Remove());
        EXPECT_EQ(second.GetRoot().ToString(), "<s><a x=\"1\"><b y=\"" + longText + "\">" + longText + "</b></a></s>");
    }
    std::string many = "<m>";
    for (int i = 0; i < 20'000; ++i) {
        many += "<n k='" + longText + "'>" + longText + "</n>";
    }
    many += "</m>";
    for (int round = 0; round < 3; ++round) {
        const XmlDocument reused = XmlDocument::Parse(many);
        EXPECT_EQ(reused.GetRoot().GetElements().size(), 20'000u);
    }
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->ToString(), "<b y=\"" + longText + "\">" + longText + "</b>");
    EXPECT_EQ(keptText->GetParent(), kept.get());
    EXPECT_EQ(moved->GetParent(), nullptr);
    EXPECT_EQ(moved->ToString(), R"(<d z="2" />)");
    kept->Append(moved);
    kept = nullptr;
    EXPECT_EQ(keptText->GetParent(), nullptr);
    EXPECT_EQ(keptText->ToString(), longText);
    EXPECT_EQ(moved->GetParent(), nullptr);

    // A parse that fails lets go of what it had made.
    for (const char* broken : {"<a><b x='1'>text<c/>", "<a><b/></c>", "<a>\n<b>\n</a>"}) {
        EXPECT_THROW(XmlDocument::Parse(broken), XmlException);
        EXPECT_THROW(XmlDocument::Parse(broken, XmlDocument::WhiteSpace::Drop), XmlException);
    }
}

TEST(XmlTree, SchemaTypeIsMatchedByNamespace) {
    const XmlDocument document =
        XmlDocument::Parse("<r xmlns:p='http://www.w3.org/2001/XMLSchema-instance' xmlns:xsi='urn:other'>"
                           "<a type='Plain' xsi:type='Other' p:type='Wanted'/><b xsi:type='Other'/></r>");
    ASSERT_NE(document.GetRoot().FindElement("a")->FindSchemaType(), nullptr);
    EXPECT_EQ(*document.GetRoot().FindElement("a")->FindSchemaType(), "Wanted");
    EXPECT_EQ(document.GetRoot().FindElement("b")->FindSchemaType(), nullptr);
}

TEST(XmlWriter, IndentsMarkupButNotText) {
    const XmlDocument document = XmlDocument::Parse("<r> <a><b/></a><p>x <i><j/></i></p><s> </s></r>");
    EXPECT_EQ(WriteIndentedXml(document), "<r>\n  <a>\n    <b />\n  </a>\n  <p>x <i><j /></i></p>\n  <s> </s>\n</r>");
}

TEST(XmlWriter, AwkwardContentStaysReadable) {
    const XmlElementPtr element = XmlElement::Create("a", {{"v", "\x01\r"}});
    element->Append(XmlText::Create("x]]>y", XmlNodeKind::CData));
    element->Append(XmlText::Create("a--b-", XmlNodeKind::Comment));
    const XmlDocument document = XmlDocument::Parse(element->ToString());
    EXPECT_EQ(document.GetRoot().GetAttribute("v"), "\uFFFD\r");
    EXPECT_EQ(document.GetRoot().GetText(), "x]]>y");
}

/// Every byte, alone and among others, in a text and in an attribute, against the escapes that the documents written
/// so far hold: what stands for itself is copied, the markup and the line ends that an attribute would lose are
/// escaped, and the other control characters, which XML cannot hold, become U+FFFD.
TEST(XmlTree, EscapesEachByteAsEveryDocumentWrittenSoFar) {
    const auto expected = [](std::string_view text, bool inAttribute) {
        std::string out;
        for (const char c : text) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            case '"':
                out += inAttribute ? "&quot;" : "\"";
                break;
            case '\n':
                out += inAttribute ? "&#xA;" : "\n";
                break;
            case '\t':
                out += inAttribute ? "&#x9;" : "\t";
                break;
            default:
                out += static_cast<unsigned char>(c) < ' ' ? std::string("\uFFFD") : std::string(1, c);
            }
        }
        return out;
    };
    std::vector<std::string> texts;
    for (int c = 0; c < 256; ++c) {
        texts.emplace_back(1, static_cast<char>(c));
        texts.push_back("ab" + std::string(1, static_cast<char>(c)) + "cd" + std::string(2, static_cast<char>(c)));
    }
    // Each byte at each place of a text long enough to be looked at in blocks, at the edges of a block above all.
    for (int c = 0; c < 256; ++c) {
        for (size_t at = 0; at < 50; ++at) {
            std::string text(50, 'q');
            text[at] = static_cast<char>(c);
            texts.push_back(text);
        }
        for (size_t length = 1; length <= 33; ++length) {
            texts.push_back(std::string(length - 1, 'q') + static_cast<char>(c));
        }
    }
    std::mt19937 random(65);
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 120, ' ');
        for (char& c : text) {
            // Mostly plain letters, as in a save, with markup, line ends and control characters among them.
            c = random() % 4 == 0 ? static_cast<char>(random() % 256) : static_cast<char>('a' + random() % 26);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        std::string attribute = "x";
        std::string content = "y";
        AppendEscapedXmlAttribute(attribute, text);
        AppendEscapedXmlText(content, text);
        EXPECT_EQ(attribute, "x" + expected(text, true)) << testing::PrintToString(text);
        EXPECT_EQ(content, "y" + expected(text, false)) << testing::PrintToString(text);
    }
}

} // namespace
} // namespace Kit
