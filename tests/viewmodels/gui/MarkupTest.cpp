/*
 * Checks how MarkupHelper turns HTML-like text into inline markup for a platform. The basic form
 * yields a plain string with bracket tags, while the rich forms yield an XML tree or its string,
 * in which elements such as tables and images survive. Fixed tables pin single conversions, and a
 * seeded random test holds the basic form to the text of the rich one. Failures are expected both
 * as an exception and as one logged error, so those tests count log entries for each call.
 */
#include "viewmodels/gui/text/MarkupHelper.h"

#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlElement.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

#include <random>

namespace Zemra::Zarar::Helpers::MarkupSupport {

using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(Markup, HtmlBecomesInlineMarkup) {
    // Colour components are written as hex of at least two digits: 255, 0, 16 gives FF0010, while
    // 300 is not clamped and gives 12C, hence the seven digits of 12C0000. Strong becomes [b], but
    // a b element leaves just its text. An XML comment vanishes, whereas the characters inside
    // CDATA stay as literal text.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {R"x(<color value="rgb(255, 0, 16)">H<sub>2</sub>O</color>)x", "[FF0010]H[sub]2[/sub]O[-]"},
        {R"x(<color value="x rgb(300,0,0)">a</color>)x", "[12C0000]a[-]"},
        {"<strong>a</strong> <em>b</em> <s>c</s><sup>2</sup>", "[b]a[/b] [i]b[/i] [s]c[/s][sup]2[/sup]"},
        {"a<br/>b\\nc", "a\nb\nc"},
        {"<b>a</b><!-- note --><![CDATA[<b>]]>&amp;", "a<b>&"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(MarkupHelper::GetBasicTextToDisplay(text, PlatformMode::WebGL), expected);
    }
}

TEST(Markup, WhatIsMarkedForAnotherPlatformVanishes) {
    // On a matching platform the span still disappears and leaves its converted content, while the
    // image stays as an element and loses only its data-media attribute.
    const char* text = R"(a<span data-media="zspace">b<em>c</em></span><img src="x" data-media="portix"/>)";
    EXPECT_EQ(MarkupHelper::GetRichTextAsStringToDisplay(text, PlatformMode::WebGL), "<p>a</p>");
    EXPECT_EQ(MarkupHelper::GetRichTextAsStringToDisplay(text, PlatformMode::ZSpace), "<p>ab[i]c[/i]</p>");
    EXPECT_EQ(MarkupHelper::GetRichTextAsStringToDisplay(text, PlatformMode::Portix), R"(<p>a<img src="x" /></p>)");
}

TEST(Markup, AConvertedTextIsTheSameEachTimeItIsAskedForOnEachPlatform) {
    // Labels ask for the same texts again and again, on one platform or, in tests and previews, on several in turn.
    const char* text = R"(a<span data-media="zspace">b<em>c</em></span><img src="x" data-media="portix"/>)";
    // Portix gives a bare "a" because basic text has no form for the image. Switching modes
    // between calls would expose a result remembered for the text without its platform, and the
    // last two turns ask for the same pair back to back.
    const std::pair<PlatformMode, const char*> turns[] = {
        {PlatformMode::WebGL, "a"},  {PlatformMode::ZSpace, "ab[i]c[/i]"}, {PlatformMode::WebGL, "a"},
        {PlatformMode::Portix, "a"}, {PlatformMode::ZSpace, "ab[i]c[/i]"}, {PlatformMode::ZSpace, "ab[i]c[/i]"},
    };
    for (const auto& [mode, expected] : turns) {
        EXPECT_EQ(MarkupHelper::GetBasicTextToDisplay(text, mode), expected);
    }
    // More texts than are kept: each of the first is still converted as it was.
    for (int round = 0; round < 2; round++) {
        // In the second round number 0 is asked for again after 1499 other texts have come
        // between.
        for (int number = 0; number < 1500; number++) {
            const std::string shown = std::to_string(number);
            ASSERT_EQ(MarkupHelper::GetBasicTextToDisplay("<em>" + shown + "</em>!", PlatformMode::WebGL),
                      "[i]" + shown + "[/i]!")
                << "round " << round;
        }
    }
}

TEST(Markup, EveryTextIsShownAsItsReadingAsXmlGivesIt) {
    // Texts of the characters that markup, XML and line breaks give a meaning to, of a few that XML refuses, and of
    // plain ones, as a reading that changes in each step writes them: each is shown as its paragraph read as XML and
    // converted gives it, or is refused the same way, however it is converted.
    const std::vector<std::string> pieces = {"a", "Z",  "7", ".",   " ",   "\t",    "\n",  "\r",   "<",    ">",
                                             "&", "]",  "[", "-",   "/",   "\\",    "n",   "\x01", "\x7f", "\xc2\xb0",
                                             ";", "\"", "'", "]]>", "<b>", "&amp;", "[-]", "\\n",  "g/L",  "12.5"};
    // The fixed seed, with remainders instead of a library distribution, gives the same texts on
    // every run and standard library, so a failure can be repeated.
    std::mt19937 random(60);
    Testing::ExpectLogged(HasSubstr("MarkupHelper could not prepare text for display"));
    // Maps a PlatformException to an empty optional, so two refusals compare equal while a refusal
    // still differs from an empty text. An exception of another type passes through and fails the
    // test.
    const auto failureOf = [](const auto& convert) {
        try {
            return std::optional<std::string>(convert());
        } catch (const PlatformException&) {
            return std::optional<std::string>();
        }
    };
    int refused = 0;
    for (int round = 0; round < 4000; round++) {
        std::string text;
        // Zero to six pieces are joined; with zero the empty text itself is tried.
        for (int count = static_cast<int>(random() % 7); count > 0; count--) {
            text += pieces[random() % pieces.size()];
        }
        for (const PlatformMode mode :
             {PlatformMode::WebGL, PlatformMode::ZSpace, PlatformMode::Portix, PlatformMode::Unknown}) {
            const auto read = failureOf([&] { return MarkupHelper::GetRichTextAsXmlToDisplay(text, mode)->GetText(); });
            const auto shown = failureOf([&] { return MarkupHelper::GetBasicTextToDisplay(text, mode); });
            ASSERT_EQ(shown, read) << "text \"" << text << "\"";
            // Counted for each mode, so a text refused in all four adds 4.
            refused += read ? 0 : 1;
        }
    }
    EXPECT_GT(refused, 0) << "Some texts must be refused, or the table tries too few.";
}

TEST(Markup, ATextThatCannotBeConvertedIsLoggedEachTimeItIsAskedFor) {
    Testing::ExpectLogged("MarkupHelper could not prepare text for display: [");
    Testing::LogCapture log;
    // XML predefines no nbsp entity, so this text is refused. Repeating it shows that a failure is
    // not remembered silently: the second and third attempts must throw and log like the first.
    for (int attempt = 0; attempt < 3; attempt++) {
        EXPECT_THAT(Testing::FailureOf([] { MarkupHelper::GetBasicTextToDisplay("a&nbsp;b", PlatformMode::WebGL); }),
                    HasSubstr("[a&nbsp;b], [WebGL]"));
        EXPECT_EQ(log.Errors().size(), 1) << "attempt " << attempt;
        // Without clearing, the next count would include this error and be 2.
        log.Clear();
        // This variant hands back its input instead of throwing, yet still logs the error.
        EXPECT_EQ(MarkupHelper::GetBasicTextOrAsWritten("a&nbsp;b", PlatformMode::WebGL), "a&nbsp;b");
        EXPECT_EQ(log.Errors().size(), 1) << "attempt " << attempt << ", as written";
        log.Clear();
    }
}

TEST(Markup, NestedElementsOfAPageAreCopiedWithTheirTextInPlace) {
    // The counts and the cell text below come from this sample page, so editing its table means
    // editing them too.
    const std::string page =
        Text::Trim(File::ReadAllText(QUINTOR_SOURCE_DIR "/samples/titration/document/theory.html"));
    const XmlElementPtr root = MarkupHelper::GetRichTextAsXmlToDisplay(page, PlatformMode::WebGL);
    const XmlElement* table = root->FindElement("table");
    // An assertion rather than an expectation, since the next lines dereference the table.
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindElement("thead")->FindElement("tr")->GetElements().size(), 3);
    EXPECT_EQ(table->FindElement("tbody")->GetElements().size(), 2);
    EXPECT_EQ(table->FindElement("tbody")->GetFirstElement()->GetFirstElement()->GetText(), "Methyl orange");

    // A span without data-media is dropped around its text, and y must stay behind the converted x
    // in the same cell.
    const char* text = "<table><tr><td><strong>x</strong><span>y</span></td></tr></table><em>after</em>";
    EXPECT_EQ(MarkupHelper::GetRichTextAsStringToDisplay(text, PlatformMode::WebGL),
              "<p><table><tr><td>[b]x[/b]y</td></tr></table>[i]after[/i]</p>");
}

TEST(Markup, ASingleElementIsNotWrapped) {
    EXPECT_EQ(MarkupHelper::GetRichTextAsStringToDisplay("<p>a</p>", PlatformMode::WebGL), "<p>a</p>");
    // Two top-level elements do get a surrounding p. The space between them is kept as a node of
    // its own, which makes the count 3: paragraph, space, paragraph.
    const XmlElementPtr two = MarkupHelper::GetRichTextAsXmlToDisplay("<p>a</p> <p><b>b</b></p>", PlatformMode::WebGL);
    EXPECT_EQ(two->ToString(), "<p><p>a</p> <p><b>b</b></p></p>");
    EXPECT_EQ(MarkupHelper::GetElementsToDisplay(*two).size(), 3);
}

TEST(Markup, WhatCannotBeConvertedIsLoggedAndThrown) {
    Testing::ExpectLogged("MarkupHelper could not prepare text for display: [");
    // The text "</p><p>" would look well formed if merely put between p tags, giving two roots,
    // and must still be refused. The 20000 nested elements are balanced, and must end in an
    // exception rather than an exhausted stack.
    const std::tuple<std::string, PlatformMode, const char*> cases[] = {
        {"a&nbsp;b", PlatformMode::WebGL, "[a&nbsp;b], [WebGL]"},
        {"</p><p>", PlatformMode::WebGL, ""},
        {Text::Repeat("<b>", 20000) + Text::Repeat("</b>", 20000), PlatformMode::WebGL, ""},
        {"<color>a</color>", PlatformMode::WebGL, "Color attribute must have a value!"},
        {"<color value='red'>a</color>", PlatformMode::WebGL, "[red] could not be parsed as rgb color."},
        {"a", PlatformMode::Unknown, "cannot find data attribute value platform [Unknown]."},
    };
    for (const auto& [text, mode, reason] : cases) {
        // A new capture for each case keeps the count of 1 to that case's own error.
        const Testing::LogCapture log;
        EXPECT_THAT(Testing::FailureOf([&] { MarkupHelper::GetBasicTextToDisplay(text, mode); }),
                    AllOf(HasSubstr("MarkupHelper could not prepare text for display"), HasSubstr(reason)));
        EXPECT_EQ(log.Errors().size(), 1);
    }
}

} // namespace Zemra::Zarar::Helpers::MarkupSupport
