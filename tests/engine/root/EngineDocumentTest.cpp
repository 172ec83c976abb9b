#include "engine/document/EngineDocument.h"

#include "engine/document/UrlSecurity.h"
#include "kit/io/Digest.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "model/FieldModels.h"
#include "model/media/MediaModels.h"
#include "support/Testing.h"

#include <map>
#include <random>

namespace {

using namespace Zemra::Zarar::Core::EngineDocument;
using Testing::FailureOf;
using testing::HasSubstr;

bool PassesUrlCheck(std::string_view text) {
    return FailureOf([&] { CheckUrlsSecurity(text); }) == "no exception";
}

TEST(EngineDocumentTest, MergesAnElementWithItsBase) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<A Id="a" P="1" CloneCount="2" Q="2"/><B R="3" BasedOn="a" P="9"/>)", R"(<A P="9" Q="2" R="3" />)"},
        {R"(<A Id="a"><X/><Y/><Z/></A><B Id="b" BasedOn="a"><X N="1"/><W/><Y N="2"/></B>)",
         R"(<A Id="b"><Z /><Y N="2" /><X N="1" /></A>)"},
        {R"(<A Id="a" P="1"/><B Id="b" BasedOn="a" Q="2"/><C BasedOn="b"/>)", R"(<B Q="2" />)"},
    };
    for (const auto& [elements, merged] : cases) {
        const XmlDocument document = PrepareEngineXmlDocument(Format("<Engine>{0}</Engine>", elements), false);
        EXPECT_EQ(document.GetRoot().GetElements().back()->ToString(), merged);
    }
}

/// A document written line by line, that tells on which line each element stands.
struct LinedDocument {
    std::string Text = "<Engine XmlVersion=\"85\">\n";
    int Line = 1;
    std::map<std::string, int> LineOfField;
    std::vector<int> LinesOfAssets;

    void Add(const std::string& element, int blankLinesBefore) {
        Text += std::string(static_cast<std::size_t>(blankLinesBefore), '\n') + element + "\n";
        Line += blankLinesBefore + 1;
    }
    void AddField(const std::string& id, int blankLinesBefore) {
        Add(Format(R"(<Field Id="{0}" Type="double" Value="1"/>)", id), blankLinesBefore);
        LineOfField[id] = Line;
    }
    void AddAsset(int index, int blankLinesBefore) {
        Add(Format(R"(<Asset AssetPath="Pack{0}"/>)", index), blankLinesBefore);
        LinesOfAssets.push_back(Line);
    }
};

/// A save of a run, read against the document that the run began with, gives each model the line on which the author
/// wrote it, whatever lines the save put it on, and no line where the run made, dropped or added to what the author
/// wrote: the run's own fields, with an id that it drew or one of its own, elements without ids that the run added, and
/// ones whose kept line a hand edited away or to a line where no such element stands. A save whose document cannot be
/// had gives no line at all.
TEST(EngineDocumentTest, AModelReadFromASaveTakesTheLineThatTheAuthorWroteOrNone) {
    LinedDocument authored;
    authored.Add("<Fields>", 1);
    for (int field = 0; field < 6; ++field) {
        authored.AddField("F" + std::to_string(field), field % 3);
    }
    authored.Add("</Fields>\n<Assets>", 0);
    ++authored.Line;
    for (int asset = 0; asset < 3; ++asset) {
        authored.AddAsset(asset, asset);
    }
    authored.Add("</Assets>\n</Engine>", 0);
    std::mt19937 random{62};
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<std::string> fields = {"F0", "F1", "F2", "F3", "F4", "F5"};
        std::ranges::shuffle(fields, random);
        if (random() % 3 == 0) {
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(random() % fields.size()));
        }
        if (random() % 3 == 0) {
            fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(random() % fields.size()),
                          random() % 2 == 0 ? "0c5e1f9a-3b7d-4e2a-9f61-2d8b7c4a5e30" : "Made");
        }
        const int assets = 2 + static_cast<int>(random() % 3);
        LinedDocument saved;
        saved.Text = Format("<Engine XmlVersion=\"85\" DocumentDigest=\"{0}\">\n", Kit::Digest::Sha256(authored.Text));
        saved.Add("<Fields>", static_cast<int>(random() % 4));
        for (const std::string& id : fields) {
            saved.AddField(id, static_cast<int>(random() % 3));
        }
        saved.Add("</Fields>\n<Assets>", 0);
        // A save keeps the line of each asset that the author wrote, which has no id, and none of those the run added.
        // One edited by hand may name a line where no asset stands, or no line at all.
        static const std::array<const char*, 5> edited{"", R"( SourceLine="0")", R"( SourceLine="-4")",
                                                       R"( SourceLine="x")", R"( SourceLine="2")"};
        const std::size_t edit = random() % (edited.size() * 2);
        for (int asset = 0; asset < assets; ++asset) {
            const bool isEdited = asset == 1 && edit < edited.size();
            const std::string line =
                isEdited    ? edited[edit]
                : asset < 3 ? Format(R"( SourceLine="{0}")", authored.LinesOfAssets[static_cast<std::size_t>(asset)])
                            : "";
            saved.Add(Format(R"(<Asset AssetPath="Pack{0}"{1}/>)", asset, line), static_cast<int>(random() % 2));
        }
        saved.Add("</Assets>\n</Engine>", 0);

        const AuthoredDocument began{"Engine_Lab.xml", authored.Text};
        const auto model = DeserializeEngineModel(saved.Text, false, "autosave.xml", &began);
        EXPECT_EQ(model->SourceLine, 1);
        EXPECT_EQ(model->SourceDocument, "Engine_Lab.xml");
        for (const auto& field : *model->Fields) {
            const auto written = authored.LineOfField.find(field->GetId());
            EXPECT_EQ(field->SourceLine, written == authored.LineOfField.end() ? 0 : written->second) << field->GetId();
        }
        ASSERT_EQ(model->Assets->GetCount(), assets);
        for (int asset = 0; asset < assets; ++asset) {
            const bool isKept = asset < 3 && !(asset == 1 && edit < edited.size());
            EXPECT_EQ(model->Assets->At(asset)->SourceLine,
                      isKept ? authored.LinesOfAssets[static_cast<std::size_t>(asset)] : 0)
                << asset;
        }

        const AuthoredDocument lost{"Engine_Lab.xml", std::nullopt};
        const auto unplaced = DeserializeEngineModel(saved.Text, false, "autosave.xml", &lost);
        for (const auto& field : *unplaced->Fields) {
            EXPECT_EQ(field->SourceLine, 0);
        }
    }
}

/// A lab updated between the save and the resume holds another document than the one that its run began with: the
/// save's elements, paired with that document's, would name lines on which the author wrote something else. Whatever
/// the update did (lines put in before, an element put in among its like, one changed, the file only re-spaced), the
/// resumed models name no line, and where the document at hand is the one that the run began with, its lines.
TEST(EngineDocumentTest, AModelReadFromASaveOfAnUpdatedLabNamesNoLineOfTheUpdate) {
    const std::string began = "<Engine XmlVersion=\"85\">\n<Fields>\n<Field Id=\"A\" Type=\"double\"/>\n"
                              "<Field Id=\"B\" Type=\"double\"/>\n</Fields>\n<Assets>\n<Asset AssetPath=\"P0\"/>\n"
                              "<Asset AssetPath=\"P1\"/>\n</Assets>\n</Engine>\n";
    const auto written = DeserializeEngineModel(began, false, "Engine_Lab.xml");
    ASSERT_EQ(written->DocumentDigest, Kit::Digest::Sha256(began));
    // The save: the document as the run began with it, with its digest, written out again with other spacing, and
    // with the line of each asset, which has no id.
    std::string save = began;
    for (const auto& [asset, line] : {std::pair("P0", 7), std::pair("P1", 8)}) {
        const std::string element = Format(R"(<Asset AssetPath="{0}")", asset);
        save.replace(save.find(element), element.size(), Format(R"({0} SourceLine="{1}")", element, line));
    }
    save.replace(0, std::string_view{"<Engine XmlVersion=\"85\">"}.size(),
                 Format("<Engine XmlVersion=\"85\" DocumentDigest=\"{0}\">", *written->DocumentDigest));
    for (std::size_t at = 0; (at = save.find(">\n<", at)) != std::string::npos; at += 4) {
        save.replace(at, 3, ">\n\n<");
    }
    const std::vector<std::pair<std::string, std::string>> updates = {
        {"", ""},
        {"<Fields>\n", "<Fields>\n<Field Id=\"New\" Type=\"double\"/>\n"},
        {"<Engine XmlVersion=\"85\">\n", "<Engine XmlVersion=\"85\">\n\n\n"},
        {"<Asset AssetPath=\"P0\"/>\n", "<Asset AssetPath=\"Pnew\"/>\n\n"},
        {"<Field Id=\"A\" Type=\"double\"/>\n", "\n<Field Id=\"A\" Type=\"double\" Value=\"2\"/>\n"},
        {"</Engine>\n", "</Engine>"},
    };
    for (const auto& [from, to] : updates) {
        SCOPED_TRACE(to);
        std::string updated = began;
        updated.replace(updated.find(from), from.size(), to);
        const AuthoredDocument device{"Engine_Lab.xml", updated};
        const auto resumed = DeserializeEngineModel(save, false, "autosave.xml", &device);
        const bool isSame = updated == began;
        for (int index = 0; index < resumed->Fields->GetCount(); ++index) {
            EXPECT_EQ(resumed->Fields->At(index)->SourceLine, isSame ? written->Fields->At(index)->SourceLine : 0);
        }
        for (int index = 0; index < resumed->Assets->GetCount(); ++index) {
            EXPECT_EQ(resumed->Assets->At(index)->SourceLine, isSame ? written->Assets->At(index)->SourceLine : 0);
        }
    }
}

TEST(EngineDocumentTest, RefusesABaseThatIsMissingOrAmbiguous) {
    for (const char* bases : {"", R"(<A Id="a"/><A Id="a"/><A Id="a"/>)"}) {
        EXPECT_THAT(FailureOf([&] {
                        PrepareEngineXml(Format(R"(<Engine Id="a">{0}<B BasedOn="a"/></Engine>)", bases), false);
                    }),
                    HasSubstr("Element BasedOn Id 'a' could not be found"));
    }
}

TEST(EngineDocumentTest, AllowsPlainHttpOnlyWhereTheLearnerLeavesForAnotherSite) {
    const std::pair<const char*, bool> cases[] = {
        {R"(<Asset AssetPath="HTTP://cdn.test/a"/>)", false},
        {R"(<Asset AssetPath="https://cdn.test/a"/>)", true},
        {"<!-- see\nhttp://cdn.test/a -->", true},
        {R"(<OpenURL URL="http://elsewhere.test/"/>)", true},
        {R"(<OpenURL URL="http://www.quintor.example/"/>)", false},
        {"<OpenURL URL=\"x\"/>\n<Image URL=\"http://cdn.test/a\"/>", false},
        {R"(<Label Text="&lt;a href=&quot;http://quintor.example/&quot;&gt;"/>)", true},
        {R"(<A xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema"/>)",
         true},
    };
    for (const auto& [element, passes] : cases) {
        EXPECT_EQ(PassesUrlCheck(Format("<Engine>{0}</Engine>", element)), passes) << element;
    }
}

TEST(EngineDocumentTest, NamesTheLineOfAnInsecureLinkInTheOriginalText) {
    EXPECT_THAT(FailureOf([] {
                    DeserializeEngineModel(
                        "<Engine>\n<!--\n\n-->\r\n<OpenURL URL='http://a'/>\n<Asset AssetPath='http://a'/></Engine>",
                        false);
                }),
                HasSubstr("Unexpected usage of 'http://' in Engine xml file at line 6"));
}

TEST(EngineDocumentTest, PassesTheSameDocumentsAsThePatternsThatAuthorsKnow) {
    TrustedDomains() = {"a.b"};
    const Regex exemptions[] = {Regex(R"((<openurl).*(url[\s]*=(?!.*a.b).*))"),
                                Regex(R"((a href[\s]*=[\s]*&quot;{1}).*((?!.*a.b).*)(&quot;))"),
                                Regex("<!--.*?-->", RegexOptions::Singleline)};
    const std::array pieces{"<openurl",      "url",    "url=", "=",       " ",    "\n", "a href",
                            "a href=&quot;", "&quot;", "a.b",  "http://", "<!--", "-->"};
    std::mt19937 random(1);
    for (int round = 0; round < 4000; ++round) {
        std::string text = "<";
        for (int piece = 0; piece < 12; ++piece) {
            text += pieces[random() % pieces.size()];
        }
        std::string rest = text;
        for (const Regex& exemption : exemptions) {
            rest = exemption.Replace(rest, "");
        }
        ASSERT_EQ(PassesUrlCheck(text), !Text::Contains(rest, "http://")) << text;
    }
}

// The check ignores the letter case: any document is judged as its lower-case copy is, at the same line, also where
// characters outside ASCII change their length when lowered or, as the Kelvin sign does, become a "k".
TEST(EngineDocumentTest, ReadsEveryLetterCaseOfADocumentAsItsLowerCase) {
    TrustedDomains() = {"k.b"};
    const std::array pieces{"<OpenURL",
                            "Url",
                            "URL=",
                            "=",
                            " ",
                            "\n",
                            "A HREF",
                            "a href=&QUOT;",
                            "&quot;",
                            "K.B",
                            "\u212A.b",
                            "HTTP://",
                            "http://",
                            "<!--",
                            "-->",
                            "\u0130",
                            "\u023A\n",
                            "\xE2",
                            R"(XMLNS:XSI="http://www.w3.org/2001/XMLSchema-instance")"};
    const auto outcome = [](std::string_view text) { return FailureOf([&] { CheckUrlsSecurity(text); }); };
    std::mt19937 random(7);
    int failures = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = "<";
        for (int piece = 0; piece < 12; ++piece) {
            text += pieces[random() % pieces.size()];
        }
        const std::string failure = outcome(text);
        failures += failure != "no exception";
        ASSERT_EQ(failure, outcome(Text::ToLower(text))) << text;
    }
    EXPECT_GT(failures, 500);
    EXPECT_LT(failures, 3500);
}

} // namespace
