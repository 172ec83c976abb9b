/*
 * Plays the built titration lab through its view models and checks the chemistry, the flask's
 * colour and the monitor's graph, then looks up each displayed text in the German translation. The
 * first test walks to the bench and follows the id that the document's Next field names, clicking
 * wrong elements before each right one. Readings come from the document's own fields, so the test
 * holds no list of the right steps. The translation test starts no engine: it parses the XML and
 * compares strings.
 */
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "model/values/Color.h"
#include "support/EngineFixture.h"
#include "support/SampleLabRun.h"
#include "viewmodels/gui/charts/GUIGraph.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/scene/containers/Container.h"

#include <cmath>
#include <cstring>

namespace {

using namespace Zemra::Zarar;
using testing::IsEmpty;

// Ends in a slash because file names are appended directly. Document is built from it during
// initialization, so this has to stay declared first.
const std::string Folder = QUINTOR_BUILD_DIR "/samples/titration/";
const std::string Document = Folder + "Engine_Titration.xml";

/// The sample's document without views, played by clicks on view models.
class TitrationDocumentTest : public Testing::EngineFixture {
protected:
    void WalkToTheBench() {
        IsKelvoAvailable = true;
        // A copy, as the lab's checkpoint is saved next to its document.
        SettingsAttributes = Format(R"(SimulationUrlPrefix="file://{0}/" AssetUrlPrefix="file://{0}/")",
                                    Testing::CopySampleLab().string());
        // The settings must be in place before this call. The document's text comes from the build
        // folder, while its URLs point at the copy.
        Start(File::ReadAllText(Document));
        Find<ViewModels::Container>("Beaker").SetIsPouringMode(false);
        for (const char* id : {"NextButton", "NextButton", "Tablet"}) {
            Click(id);
        }
        Find<ViewModels::Viewable>("TheoryPage").SetIsVisible(true);
        Step();
        Click("PutAwayButton");
        Click("TitrationBench");
    }

    void Click(const std::string& id) {
        CastOrThrow<Interfaces::IClickable>(FindOrNull(id)).OnGameObjectClick(Model::HandType::Primary, false);
        // Time runs on after each click, so that what it sets off can move on before the next
        // click or reading.
        RunFor(0.6);
    }

    double Reading(const std::string& field) const { return Read(field, "Value").As<double>(); }
    float Greenness() const { return Read("FlaskLiquid", "Color").As<Model::Color>().G; }
    /// Colourless as the indicator shows it: the flask's green is that of the burette's solution, which holds none.
    bool IsColourless() const {
        return std::abs(Greenness() - Read("BuretteLiquid", "Color").As<Model::Color>().G) < 0.05f;
    }
};

TEST_F(TitrationDocumentTest, NoWrongClickSpoilsTheTitrationAndOneDropDecidesItsColour) {
    WalkToTheBench();
    const std::vector<std::string> everything{"Pipette", "Acid",       "Indicator",     "Flask",      "Beaker",
                                              "Burette", "Tap",        "Bin",           "TileSpot",   "FlaskSpot",
                                              "Meter",   "BeakerSpot", "IndicatorSpot", "PipetteSpot"};
    // The bound lies just under the expected 24.95, so floating-point rounding cannot cause an
    // extra round. A lab that stops advancing fails after 25 rounds and names the step it waits
    // for.
    for (int step = 0; Reading("AddedBase") < 24.94; step++) {
        ASSERT_LT(step, 25) << "stuck at " << ToText(Read("Next", "Value"));
        // Read before the wrong clicks and kept for the right one, so the round still clicks the
        // step that was due when it began.
        const std::string next = ToText(Read("Next", "Value"));
        for (const std::string& id : everything) {
            // Elements that cannot be found at this step are passed over.
            if (id != next && FindOrNull(id)) {
                Click(id);
            }
        }
        Click(next);
    }
    EXPECT_NEAR(Reading("AddedBase"), 24.95, 0.001);
    EXPECT_NEAR(Reading("Ph"), 4.0, 0.01);
    EXPECT_TRUE(IsColourless()) << Greenness();

    // Phenolphthalein shows no colour below a pH of about 8, and so none at the equivalence point.
    Click("Tap");
    EXPECT_NEAR(Reading("Ph"), 7.0, 0.05);
    EXPECT_TRUE(IsColourless()) << Greenness();
    Click("Tap");
    EXPECT_NEAR(Reading("Ph"), 10.0, 0.02);
    EXPECT_LT(Greenness(), 0.25f);
    EXPECT_EQ(Read("Curve", "History.Count"), Value(11));
    // The monitor's graph has a point for each recorded row, in the order of the added volume.
    const auto& curve = Find<ViewModels::GUI::GUIGraphSeries>("CurveSeries");
    // Asserted, not merely expected: the lines below dereference the values and take the last one,
    // which needs a list that is there and not empty.
    ASSERT_TRUE(curve.GetDataValues());
    ASSERT_EQ(curve.GetDataValues()->size(), 11U);
    EXPECT_TRUE(std::ranges::is_sorted(*curve.GetDataValues(), {}, &Model::Vector2::X));
    // The reading before the last click was about 7, so a last point above 9 shows that this click
    // reached the graph.
    EXPECT_GT(curve.GetDataValues()->back().Y, 9.0f);
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

/// The texts that an attribute can show: itself, or both texts of a choice between two, or none for a binding.
std::vector<std::string> ShownTexts(const std::string& attribute) {
    if (attribute.empty()) {
        return {};
    }
    if (!attribute.starts_with("{ConditionalSelector")) {
        return attribute.starts_with('{') ? std::vector<std::string>{} : std::vector<std::string>{attribute};
    }
    std::vector<std::string> texts;
    for (const char* choice : {"True='", "False='"}) {
        const size_t start = attribute.find(choice);
        // A missing choice passes its npos on to end, so one check covers both a missing choice
        // and an unclosed quote. With "True='On', False='Off'" the loop returns On and Off.
        const size_t end = start == std::string::npos ? start : attribute.find('\'', start + std::strlen(choice));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the loop goes on.
        EXPECT_NE(end, std::string::npos) << attribute;
        if (end != std::string::npos) {
            texts.push_back(attribute.substr(start + std::strlen(choice), end - start - std::strlen(choice)));
        }
    }
    return texts;
}

TEST(TitrationTranslationTest, EveryTextHasItsGermanLine) {
    // The leading newline lets the first line of the translations match like the others.
    const std::string german = "\n" + File::ReadAllText(Folder + "Localizations/Engine_Titration_de_DE.txt");
    std::vector<std::string> untranslated;
    for (const std::string& path : {Document, Folder + "QuizBlocks/QuizBlocks_Titration.xml"}) {
        const XmlDocument document = XmlDocument::Parse(File::ReadAllText(path));
        for (const XmlElementPtr& element : document.GetRoot().GetDescendants()) {
            for (const char* name : {"Instructions", "Title", "Sentence", "Text", "Tooltip", "ContentsTooltip",
                                     "CorrectMessage", "WrongMessage"}) {
                const std::string* attribute = element->FindAttribute(name);
                for (const std::string& text : ShownTexts(attribute ? *attribute : "")) {
                    // The newline and the equals sign enclose the whole key, so "pH" is not found
                    // in a line for "pH curve". An equals sign inside a text is escaped in its
                    // key: "a=b" is sought as "a&#61;b=".
                    if (!Text::Contains(german, "\n" + Text::Replace(text, "=", "&#61;") + "=")) {
                        untranslated.push_back(text);
                    }
                }
            }
        }
    }
    EXPECT_THAT(untranslated, IsEmpty());
}

} // namespace
